/*
 * Hands unlockedItem to the player and then restarts the scene. Open fills the page and, if
 * GrantedAtOnce says so, claims and saves the item before anything is revealed. RevealSequence
 * plays one of two reveals and ends with either the plain claim button or the advert button, the
 * latter followed by a delayed no-thanks button. The flags claiming_, adPending_ and leaving_ are
 * shared by the handlers and keep one press from overlapping another. unlockedItem and
 * randomOfferReward must be set before Open, because the branches depend on both.
 */
#include "ui/RewardScreen.h"

#include <string>

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/Skin.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/Audio.h"
#include "gameplay/Blender.h"
#include "gameplay/GameLogic.h"
#include "gameplay/PlayerHand.h"
#include "gameplay/Templating.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PelmoraSdk.h"
#include "ui/GameUI.h"
#include "ui/MetaScreenParts.h"

const int RewardScreen::APPEAR_TRIGGER = engine::Animator::StringToHash("Appear");

using metascreen::Feedback;
using metascreen::Show;

namespace {
constexpr const char* CLAIM_AD_PLACE = "ad_rewarded_claim_progression_reward";

}  // namespace

// False just for a cycle reward with progressionRewardClaimForAd at 1. With 0, or with 1 and a
// random offer, it is true. Open uses it to grant and RevealSequence to choose the buttons, so a
// change here moves both together.
bool RewardScreen::GrantedAtOnce() const {
    return PelmoraGameConfig::Current().progressionRewardClaimForAd != 1 || randomOfferReward;
}

// Leaves the advert and no-thanks buttons alone; their handlers rely on the three flags instead.
void RewardScreen::SetClaimButtonsInteractable(bool interactable) {
    if (continueButton) continueButton->interactable = interactable;
    if (claimButton) claimButton->interactable = interactable;
}

void RewardScreen::Open(bool useAnimation, bool setPreviousMenu) {
    Show(saluteFx, false);
    if (PlayerHand* hand = The::hand.Get()) hand->gameObject().SetActive(false);
    if (Blender* blender = The::blender.Get()) blender->gameObject().SetActive(false);
    Show(glowHolder, false);
    if (headerText) headerText->text = "LEVEL " + std::to_string(Var::gameSaveData.levelPack.overallLevel);

    MenuScreen::Open(useAnimation, setPreviousMenu);
    // Undoes what an earlier visit left behind: a leaving_ that stayed true would make the button
    // handlers ignore their presses.
    SetClaimButtonsInteractable(true);
    adPending_ = false;
    claiming_ = false;
    leaving_ = false;

    Show(noThanksButton, false);
    Show(claimAdButton, false);
    Show(claimButton, false);
    Show(rewardCardHolder, false);

    IUnlockable* item = unlockedItem.get();
    if (!item) {
        // Nothing to hand over: the page still offers its way out.
        engine::Debug::LogError("The reward screen opened without an item; only Continue is offered");
        Show(continueButton, true);
        return;
    }
    if (rewardIcon) {
        rewardIcon->sprite = item->GetLuckyWheelPrizeSprite();
        rewardIcon->transform().SetLocalScale(item->GetProgressionRewardScale());
    }
    const bool money = IUnlockableExt::IsMoney(*item);
    Show(moneyText, money);
    if (moneyText && money) moneyText->text = std::to_string(item->GetUnlockablePrice());

    // Saved before the reveal starts, so a player who quits during the animation keeps the item.
    // In the other case the grant waits for ClaimSequence.
    if (GrantedAtOnce()) {
        Var::gameSaveData.ClaimUnlockable(*item);
        Var::gameSaveData.Save();
    }
    // Null for an item that is not a skin, such as money; the reward text is then cleared rather
    // than left from an earlier item.
    const auto* skin = dynamic_cast<const Skin*>(item);
    if (rewardText) rewardText->text = skin ? skin->rewardDisplayName : "";

    if (randomOfferReward && skin && rewardSkinPoint) {
        rewardSkin = InstantiateTemplate(skin, rewardSkinPoint->position(), rewardSkinPoint->rotation(), rewardSkinPoint);
        // Switching the root off keeps the copy unseen, although the copy itself is activated
        // below, until RevealSequence turns the root on again.
        if (rewardSkinPointRoot) rewardSkinPointRoot->gameObject().SetActive(false);
        if (Skin* copy = rewardSkin.Get()) {
            copy->gameObject().SetActive(true);
            copy->transform().SetLocalPosition(engine::Vector3::zero());
            copy->transform().SetLocalEulerAngles(engine::Vector3::zero());
        }
    }
    StartCoroutine(RevealSequence());
}

// Buttons come up after the reveal: 0.65 + 0.677 + 1.0 = 2.327 s for a random offer, 0.1 + 0.333 +
// 0.677 + 1.0 = 2.11 s for the card.
engine::Sequence RewardScreen::RevealSequence() {
    const auto* skin = dynamic_cast<const Skin*>(unlockedItem.get());
    if (randomOfferReward) {
        PlayCatalogueSound(&ResourceManager::Sounds::luckyBoxPresentPrize);
        Show(glowHolder, true);
        // The scale goes on the copy, while rotation and position go on its stand, so the copy
        // keeps the local zero pose that Open gave it.
        if (Skin* copy = rewardSkin.Get(); copy && skin) copy->transform().SetLocalScale(skin->rewardScreenScale);
        if (rewardSkinPoint && skin) {
            rewardSkinPoint->SetLocalEulerAngles(skin->rewardScreenRotation);
            rewardSkinPoint->SetLocalPosition(skin->rewardScreenPosition);
        }
        co_yield engine::WaitForSeconds{0.65f};
        if (rewardSkinPointRoot) rewardSkinPointRoot->gameObject().SetActive(true);
        if (Skin* copy = rewardSkin.Get()) copy->gameObject().SetActive(true);
        co_yield engine::WaitForSeconds{0.677f};
        co_yield engine::WaitForSeconds{1.0f};
    } else {
        co_yield engine::WaitForSeconds{0.1f};
        Show(rewardCardHolder, true);
        co_yield engine::WaitForSeconds{0.333f};
        if (rewardRaysAnimator) rewardRaysAnimator->SetTrigger(APPEAR_TRIGGER);
        co_yield engine::WaitForSeconds{0.677f};
        co_yield engine::WaitForSeconds{1.0f};
    }
    if (GrantedAtOnce()) {
        Show(claimButton, true);
    } else {
        // The way out follows the advert button by two seconds.
        noThanksDelayedCoroutine.Run(NoThanksDelay());
        Show(claimAdButton, true);
    }
}

// Runs in its own slot so that ClaimAdButton can stop it; otherwise the button could appear while
// the advert is showing.
engine::Sequence RewardScreen::NoThanksDelay() {
    co_yield engine::WaitForSeconds{2.0f};
    Show(noThanksButton, true);
}

void RewardScreen::ContinueButton() {
    if (leaving_) return;
    Feedback();
    CloseScreen();
}

// Serves the button of an item granted at opening. ClaimSequence then has nothing left to grant in
// most settings and mainly plays the sound and leaves.
void RewardScreen::ClaimRewardButton_OnClick() {
    if (claiming_ || adPending_ || leaving_) return;
    Feedback();
    StartCoroutine(ClaimSequence());
}

void RewardScreen::ClaimAdButton() {
    if (claiming_ || adPending_ || leaving_) return;
    Feedback();
    // Takes the way out off the page for the length of the advert, whether it is already up or
    // still waiting for its delay.
    noThanksDelayedCoroutine.Stop();
    Show(noThanksButton, false);
    if (engine::Application::isEditor()) {
        StartCoroutine(ClaimSequence());
        return;
    }
    adPending_ = true;
    engine::Ref<RewardScreen> self = this;
    // The answer can arrive after the page is destroyed, so the callback holds a Ref and stops
    // when it yields null.
    engine::Pelmora::showRewarded(CLAIM_AD_PLACE, [self](bool earned) {
        RewardScreen* screen = self.Get();
        if (!screen) return;
        screen->adPending_ = false;
        if (earned) {
            screen->StartCoroutine(screen->ClaimSequence());
            return;
        }
        if (screen->claimAdButton) screen->claimAdButton->CheckAd(false);
        // No reward was earned: both choices are open again, and the way out returns without a new
        // delay.
        Show(screen->noThanksButton, true);
    });
}

engine::Sequence RewardScreen::ClaimSequence() {
    // Set before the first wait, so further presses on the claim, advert and no-thanks buttons are
    // dropped from here on.
    claiming_ = true;
    SetClaimButtonsInteractable(false);
    if (PelmoraGameConfig::Current().progressionRewardClaimForAd == 1 && unlockedItem) {
        // A random-offer skin was claimed at opening already; claiming it again changes nothing.
        Var::gameSaveData.ClaimUnlockable(*unlockedItem);
        // Saved before the sequence first waits, so the grant does not depend on the page living
        // through the next frame.
        Var::gameSaveData.Save();
    }
    co_yield nullptr;
    PlayCatalogueSound(&ResourceManager::Sounds::perfectBlend);
    CloseScreen();
}

void RewardScreen::NoThanksButton() {
    if (claiming_ || adPending_ || leaving_) return;
    Feedback();
    SetClaimButtonsInteractable(false);
    if (unlockedItem) {
        auto& skipped = Var::gameSaveData.skippedProgressionRewards;
        // Records the declined item at most once: an equal entry already in the list is kept and
        // no second one is added.
        const Var::GameSaveData::SavedUnlockable entry(*unlockedItem, false, false);
        if (std::find(skipped.begin(), skipped.end(), entry) == skipped.end()) skipped.push_back(entry);
        Var::gameSaveData.Save();
    }
    CloseScreen();
}

void RewardScreen::CloseScreen() {
    if (leaving_) return;
    // Raised before the restart is requested, so a second way out pressed meanwhile returns at the
    // top.
    leaving_ = true;
    SetClaimButtonsInteractable(false);
    if (GameLogic* logic = The::gameLogic.Get()) logic->RestartScene(0.75f);
}
