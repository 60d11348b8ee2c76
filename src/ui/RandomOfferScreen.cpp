/*
 * Runs the random offer page, from revealing its buttons in steps to leaving with the skin claimed
 * or declined. A claim goes through a rewarded advert first, except in the editor, and both
 * outcomes end in a sequence started on GameLogic. adPending_ and decided_ together let one choice
 * through: the first blocks taps while the advert is pending, the second after a choice is made,
 * and Open clears both. The sequences look up the world and the game logic again after their
 * waits, since either may be gone by then.
 */
#include "ui/RandomOfferScreen.h"

#include <memory>
#include <utility>
#include <vector>

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/Skin.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/Audio.h"
#include "gameplay/Blender.h"
#include "gameplay/Customer.h"
#include "gameplay/GameLogic.h"
#include "gameplay/World.h"
#include "platform/Files.h"
#include "platform/PelmoraSdk.h"
#include "platform/Rendering.h"
#include "ui/GameUI.h"
#include "ui/MetaScreenParts.h"
#include "ui/RewardScreen.h"

using metascreen::Feedback;
using metascreen::Show;

namespace {
constexpr const char* CLAIM_AD_PLACE = "ad_rewarded_claim_random_offer_reward";

// The plate skin's materials with the render queue each had before the claim lifted it, so that
// the liquid and fill materials of a glass go back to their own queues afterwards.
struct LiftedMaterial {
    engine::Ref<engine::Renderer> renderer;
    std::size_t slot = 0;
    int renderQueue = 2000;
};

// Records each material's queue before raising it and returns the list for RestoreQueues. A null
// plate gives an empty list, which makes the restore a no-op.
std::vector<LiftedMaterial> LiftPlateMaterials(Skin* plate) {
    std::vector<LiftedMaterial> lifted;
    if (!plate) return lifted;
    for (const auto& rendererRef : plate->renderers) {
        engine::Renderer* renderer = rendererRef.Get();
        if (!renderer) continue;
        const std::vector<engine::Material*> materials = renderer->materials();
        for (std::size_t slot = 0; slot < materials.size(); ++slot) {
            engine::Material* material = materials[slot];
            if (!material) continue;
            lifted.push_back({renderer, slot, material->renderQueue});
            material->renderQueue = RandomOfferScreen::PLATE_RENDER_QUEUE;
            material->EnableKeyword("SET_COLOR");
            material->SetFloat("_SetColorToggle", 1);
        }
    }
    return lifted;
}

void RestoreQueues(const std::vector<LiftedMaterial>& lifted) {
    for (const LiftedMaterial& entry : lifted) {
        engine::Renderer* renderer = entry.renderer.Get();
        if (!renderer) continue;
        // The materials are read again and the slot is checked, because the renderer's list may
        // have changed or shrunk during the wait.
        const std::vector<engine::Material*> materials = renderer->materials();
        if (entry.slot < materials.size() && materials[entry.slot]) materials[entry.slot]->renderQueue = entry.renderQueue;
    }
}

// The claim, on the game controller so that it outlives the closing page.
engine::Sequence OfferClaimSequence(engine::Ref<RandomOfferScreen> screen) {
    // The page closes at 0 s, the plate is raised and the blender hidden at 0.25 s, and the reward
    // opens at 1 s.
    if (RandomOfferScreen* page = screen.Get()) page->Close(true);
    World* world = The::world.Get();
    if (world) world->FadeIntoBackgroundColor(false);
    co_yield engine::WaitForSeconds{0.25f};
    world = The::world.Get();
    const std::vector<LiftedMaterial> lifted =
        LiftPlateMaterials(world ? world->randomOfferCustomersObjectOnPlate.Get() : nullptr);
    if (Blender* blender = The::blender.Get()) blender->gameObject().SetActive(false);
    co_yield engine::WaitForSeconds{0.75f};
    // Done before the early exit below, so the queues are restored even when there is no reward
    // screen to open.
    RestoreQueues(lifted);
    GameLogic* logic = The::gameLogic.Get();
    RewardScreen* reward = MenuScreen::FindMenuScreen<RewardScreen>();
    if (!reward || !logic) co_return;
    reward->randomOfferReward = true;
    Skin* skin = logic->randomOfferSkin.Get();
    // A non-owning handle: the offered skin is a catalogue template that lives with the scene.
    reward->unlockedItem = skin ? std::shared_ptr<IUnlockable>(std::shared_ptr<void>(), skin) : nullptr;
    reward->Open(true, true);
}

// The offer customer is sent away and the page closes at once, waitToAutoComeIn of the world's
// customer is cleared after 0.25 s, and the main menu state follows at 0.5 s.
engine::Sequence DeclineSequence(engine::Ref<RandomOfferScreen> screen) {
    if (World* world = The::world.Get(); world && world->randomOfferCustomer) world->randomOfferCustomer->GoAway(false);
    if (RandomOfferScreen* page = screen.Get()) page->Close(true);
    co_yield engine::WaitForSeconds{0.25f};
    if (World* world = The::world.Get(); world && world->customer) world->customer->waitToAutoComeIn = false;
    co_yield engine::WaitForSeconds{0.25f};
    if (GameLogic* logic = The::gameLogic.Get()) logic->SetGameState(GameState::MainMenu, true);
}
}  // namespace

void RandomOfferScreen::Open(bool useAnimation, bool setPreviousMenu) {
    // Stored before the page opens, so the level is on record even if the player quits without
    // choosing.
    Var::gameSaveData.previousRandomOfferLevel = Var::gameSaveData.levelPack.overallLevel;
    Var::gameSaveData.Save();
    Show(phraseContentObject, false);
    Show(claimAdButton, false);
    Show(noThanksButton, false);
    adPending_ = false;
    decided_ = false;
    MenuScreen::Open(useAnimation, setPreviousMenu);
}

void RandomOfferScreen::ShowRandomOfferButtons() { StartCoroutine(ButtonsSequence()); }

engine::Sequence RandomOfferScreen::ButtonsSequence() {
    Show(phraseContentObject, true);
    co_yield engine::WaitForSeconds{0.2f};
    Show(claimAdButton, true);
    // Started together with the claim button, so the no-thanks button comes 0.2 s plus the
    // configured delay after the phrase: 2.2 s for a delay of 2.
    noThanksDelayedCoroutine.Run(NoThanksDelay());
    co_yield engine::WaitForSeconds{0.2f};
    PlayCatalogueSound(&ResourceManager::Sounds::UiElementAppearSmall);
}

engine::Sequence RandomOfferScreen::NoThanksDelay() {
    co_yield engine::WaitForSeconds{PelmoraGameConfig::Current().randomOfferNoThanksDelay};
    Show(noThanksButton, true);
}

void RandomOfferScreen::ClaimAdButton() {
    if (adPending_ || decided_) return;
    Feedback();
    if (engine::Application::isEditor()) {
        OfferClaim();
        return;
    }
    // Set before the request, so neither a second tap nor the no-thanks button acts until the
    // callback clears it.
    adPending_ = true;
    engine::Ref<RandomOfferScreen> self = this;
    engine::Pelmora::showRewarded(CLAIM_AD_PLACE, [self](bool earned) {
        RandomOfferScreen* screen = self.Get();
        if (!screen) return;
        screen->adPending_ = false;
        if (earned) {
            screen->OfferClaim();
            return;
        }
        if (screen->claimAdButton) screen->claimAdButton->CheckAd(false);
        // After an unearned advert, a no-thanks button still on its way starts its full delay
        // again; one whose delay has run out is left alone.
        if (screen->noThanksDelayedCoroutine.IsRunning()) {
            Show(screen->noThanksButton, false);
            screen->noThanksDelayedCoroutine.Run(screen->NoThanksDelay());
        }
    });
}

void RandomOfferScreen::OfferClaim() {
    decided_ = true;
    Feedback();
    // Stopped before the button is hidden, as a running delay would show it again.
    noThanksDelayedCoroutine.Stop();
    Show(noThanksButton, false);
    PlayCatalogueSound(&ResourceManager::Sounds::wheelSpinClaimReward);
    if (GameLogic* logic = The::gameLogic.Get()) logic->StartCoroutine(OfferClaimSequence(engine::Ref<RandomOfferScreen>(this)));
}

void RandomOfferScreen::NoThanksButton() {
    if (adPending_ || decided_) return;
    decided_ = true;
    Feedback();
    GameLogic* logic = The::gameLogic.Get();
    if (!logic) return;
    logic->isRandomOffer = false;
    logic->StartCoroutine(DeclineSequence(engine::Ref<RandomOfferScreen>(this)));
}
