/*
 * Runs a lucky-box chest from the look of its face to the reveal of its prize. Click either opens
 * the chest directly or plays a rewarded advert first, and both ways lead to Open, which draws the
 * prize from the chest's CustomerLuckyBox, claims and saves it, and fills in the face. Open then
 * starts OpenSequence on that stage for the sounds, vibration and flying coins, so a cut-short
 * reveal costs the player nothing. The flag `open` is set once and blocks a second opening, while
 * adPending_ blocks presses until the advert's result arrives.
 */
#include "ui/UIChestBox.h"

#include <algorithm>
#include <string>

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Unlockables.h"
#include "data/Var.h"
#include "foundation/Audio.h"
#include "foundation/Vibration.h"
#include "gameplay/GameLogic.h"
#include "platform/Files.h"
#include "platform/PelmoraSdk.h"
#include "platform/Random.h"
#include "progression/LuckyBoxDraws.h"
#include "ui/CurrencyUI.h"
#include "ui/CustomerLuckyBox.h"
#include "ui/GameUI.h"
#include "ui/MetaScreenParts.h"

const int UIChestBox::OPEN_TRIGGER = engine::Animator::StringToHash("Open");
const int UIChestBox::JUMP_TRIGGER = engine::Animator::StringToHash("Jump");

namespace {
const int PULSE_TRIGGER = engine::Animator::StringToHash("Pulse");

// The kind label a chest's face shows under an item; empty for money and the rest.
const char* KindLabel(UnlockableType type) {
    // A kind without its own case gets an empty label, and Open hides the text for it.
    switch (type) {
        case UnlockableType::Blender: return "BLENDER";
        case UnlockableType::Hand: return "HAND";
        case UnlockableType::Glass: return "GLASS";
        case UnlockableType::Blendable: return "INGREDIENT";
        case UnlockableType::DecorStraw:
        case UnlockableType::DecorUmbrella:
        case UnlockableType::DecorSlice: return "DECORATION";
        default: return "";
    }
}

// Shows the loading content until an advert is there, then swaps it for the loaded one. It runs on
// the game logic and can outlast the face, so the Ref is tested every frame and again after the
// loop.
engine::Sequence WaitForChestAdvert(engine::Ref<UIChestBoxContent> face) {
    if (UIChestBoxContent* f = face.Get()) {
        metascreen::Show(f->loadADContent, true);
        metascreen::Show(f->loadedADContent, false);
    }
    while (face && !face->AdAvailable()) co_yield nullptr;
    if (UIChestBoxContent* f = face.Get()) {
        metascreen::Show(f->loadedADContent, true);
        metascreen::Show(f->loadADContent, false);
    }
}
}  // namespace

// ---- face ----

void UIChestBoxContent::CheckAd() {
    if (GameLogic* logic = The::gameLogic.Get()) logic->StartCoroutine(WaitForChestAdvert(this));
}

void UIChestBoxContent::Pulse() {
    if (openAnimator) openAnimator->SetTrigger(PULSE_TRIGGER);
}

// The editor always counts as having an advert, which matches Click opening there without showing
// one.
bool UIChestBoxContent::AdAvailable() const {
    return engine::Application::isEditor() || engine::Pelmora::isRewardedAvailable(AD_PLACE);
}

// ---- chest ----

void UIChestBox::Setup(float yaw) {
    // The face takes the negated yaw both as its turn and as its sideways shift: a yaw of 20 gives
    // a local Y angle of -20 and an anchored x of -20.
    if (UIChestBoxContent* face = uiContent.Get()) {
        face->transform().SetLocalEulerAngles({0, -yaw, 0});
        if (face->rect) face->rect->SetAnchoredPosition({-yaw, 0});
        if (face->prizeBackgroundImage) face->prizeBackgroundImage->color = uiShadowColor;
        for (const auto& outline : face->openTextOutlines)
            if (outline) outline->effectColor = uiShadowColor;
    }
    if (shadowRenderer) {
        if (engine::Material* material = shadowRenderer->material()) material->SetColor("_Color", uiShadowColor);
    }
}

void UIChestBox::SetOpenType(UIChestOpenType type) {
    // An opened chest keeps its type; otherwise a later call could bring back the advert content
    // that Open has hidden.
    if (open) return;
    openType = type;
    UIChestBoxContent* face = uiContent.Get();
    if (!face) return;
    metascreen::Show(face->openForAdContent, type == UIChestOpenType::Ad);
    if (type == UIChestOpenType::Ad) face->CheckAd();
}

void UIChestBox::TurnOffAd() {
    if (UIChestBoxContent* face = uiContent.Get()) metascreen::Show(face->openForAdContent, false);
}

void UIChestBox::StartAnimation() { jumpLoop_.Run(JumpLoop()); }

// Never ends by itself; Open stops it through jumpLoop_. The pause is rolled anew each round, so
// chests started together drift apart.
engine::Sequence UIChestBox::JumpLoop() {
    while (true) {
        co_yield engine::WaitForSeconds{engine::Random::Range(1.5f, 2.5f)};
        if (animator) animator->SetTrigger(JUMP_TRIGGER);
    }
}

void UIChestBox::Click() {
    CustomerLuckyBox* stage = box.Get();
    if (open || adPending_ || !stage || !stage->AcceptsOpening()) return;
    metascreen::Feedback();
    if (openType == UIChestOpenType::Free) {
        Open();
        return;
    }
    if (engine::Application::isEditor()) {
        Open();
        return;
    }
    // Set before the advert is requested: set afterwards, it would stay true if the callback came
    // at once, and the chest would take no more presses.
    adPending_ = true;
    engine::Ref<UIChestBox> self = this;
    engine::Pelmora::showRewarded(UIChestBoxContent::AD_PLACE, [self](bool earned) {
        UIChestBox* chest = self.Get();
        if (!chest) return;
        // Cleared whether or not the reward was earned, so a chest whose advert was broken off can
        // be pressed again.
        chest->adPending_ = false;
        if (earned) chest->Open();
    });
}

void UIChestBox::Open() {
    CustomerLuckyBox* stage = box.Get();
    // Checked again here because an advert's reward comes later than the press that Click tested.
    // With an open amount of 3, a count of 2 still opens and a count of 3 does not.
    if (open || !stage || stage->chestPrizesPicked >= LuckyBoxOpenAmount()) return;
    jumpLoop_.Stop();
    // Set before the stage is called, so a SetOpenType that reaches this chest from there changes
    // nothing.
    open = true;
    if (animator) animator->SetTrigger(OPEN_TRIGGER);
    TurnOffAd();
    stage->EnableAidsOnLuckyBoxes();
    prize = stage->PickLuckyBox();
    // A drawn prize is the player's: paid and saved now, whatever becomes of the presentation
    // below (the page may close before it starts, as after an advert's late reward).
    if (prize) {
        Var::gameSaveData.ClaimUnlockable(*prize);
        Var::gameSaveData.Save();
    }
    if (UIChestBoxContent* face = uiContent.Get(); face && prize) {
        if (face->prizeImage) {
            // A prize without a picture makes the image fully transparent instead of leaving a
            // blank rectangle.
            face->prizeImage->sprite = prize->GetLuckyWheelPrizeSprite();
            face->prizeImage->color.a = face->prizeImage->sprite.empty() ? 0.0f : 1.0f;
        }
        const bool money = IUnlockableExt::IsMoney(*prize);
        if (face->prizeMoneyText) {
            face->prizeMoneyText->SetEnabled(money);
            if (money) face->prizeMoneyText->text = std::to_string(prize->GetUnlockablePrice());
        }
        const std::string label = KindLabel(prize->GetTypeOfUnlockable());
        metascreen::Show(face->prizeContentText, !label.empty());
        if (face->prizeContentText) face->prizeContentText->text = label;
    }
    // The presentation runs on the stage, which stays active while the chests are shown; a stage
    // already closed has nothing to present on (the prize is paid above).
    if (stage->gameObject().activeInHierarchy()) stage->StartCoroutine(OpenSequence());
}

engine::Sequence UIChestBox::OpenSequence() {
    engine::Ref<UIChestBox> self = this;
    // Copied into a local so that the last step, after the waits, does not have to read a member
    // of a chest that may be gone.
    engine::Ref<CustomerLuckyBox> stage = box;
    if (stage) stage->SetChestButtonsInteractable(false);
    TurnOffAd();
    PlayCatalogueSound(&ResourceManager::Sounds::luckyBoxOpen);
    Vibration::Vibrate(HapticTypes::MediumImpact);
    co_yield engine::WaitForSeconds{0.3f};
    if (!self || !prize) co_return;
    if (IUnlockableExt::IsMoney(*prize)) {
        PlayCatalogueSound(&ResourceManager::Sounds::luckyBoxPresentCash);
        const int amount = prize->GetUnlockablePrice();
        GameUI* ui = The::gameUI.Get();
        CurrencyUI* currency = ui ? ui->currency.Get() : nullptr;
        // The coins start at the prize picture, or at the chest itself when there is none.
        engine::Transform* from = uiContent && uiContent->prizeImage ? &uiContent->prizeImage->transform() : &transform();
        // The money is in the save already (Open); the coins only bring the counter up to it.
        if (currency) currency->PlayCurrencyAnimation(Var::CurrencyType::Dollars, amount, from, false, 40, 0, false);
        // Keeps the buttons locked while the coins fly, 0.035 seconds per unit and at most 40
        // units: 10 waits 0.35 seconds, 500 waits 1.4.
        co_yield engine::WaitForSeconds{static_cast<float>(std::clamp(amount, 0, 40)) * 0.035f};
    } else {
        PlayCatalogueSound(&ResourceManager::Sounds::luckyBoxPresentPrize);
        Vibration::Vibrate(HapticTypes::Success);
    }
    if (stage) stage->SetChestButtonsInteractable(true);
}
