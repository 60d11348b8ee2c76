/*
 * Runs one lucky box round, from laying out the chests to closing the panel. Show clears the
 * previous round, places a hidden copy of the template at each point, prepares the prize draw and
 * starts the sequence that reveals the chests one by one. PickLuckyBox then takes prizes from that
 * draw and decides which of the two exit buttons the player gets. The pick count, the earliest
 * time of the next pick and the left flag are shared by these steps, and AcceptsOpening combines
 * them into one answer.
 */
#include "ui/CustomerLuckyBox.h"

#include <algorithm>

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "gameplay/Templating.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "ui/MetaScreenParts.h"

namespace {
const int CLOSE_TRIGGER = engine::Animator::StringToHash("Close");
}  // namespace

void CustomerLuckyBox::Show(const UIChestBox* chestTemplate, int levelStars) {
    gameObject().SetActive(true);
    chestTemplate_ = const_cast<UIChestBox*>(chestTemplate);
    metascreen::Show(noThanksChestButton, false);
    metascreen::Show(continueChestButton, false);
    // Clearing the list only drops the references, so the chest objects of the last round have to
    // be destroyed first.
    for (const auto& chest : generatedLuckyBoxes)
        if (chest) engine::Destroy(&chest->gameObject());
    generatedLuckyBoxes.clear();
    left_ = false;
    chestPrizesPicked = 0;
    timeUntilNextLuckyBox = 0;

    const int n = static_cast<int>(customerLuckyBoxPoints.size());
    for (int i = 0; i < n && chestTemplate; ++i) {
        engine::Transform* point = customerLuckyBoxPoints[static_cast<std::size_t>(i)];
        if (!point) continue;
        UIChestBox* chest = InstantiateTemplate(chestTemplate, point->position(), point->rotation(), point);
        if (!chest) continue;
        chest->box = this;
        chest->backgroundColor = chestTemplate->backgroundColor;
        chest->uiShadowColor = chestTemplate->uiShadowColor;
        chest->SetOpenType(UIChestBox::UIChestOpenType::Free);
        // Spreads the setup value evenly from 10 to -10 over the points: with three points t is 0,
        // 0.5 and 1, giving 10, 0 and -10. A single point takes t = 0, which avoids a zero-width
        // range, and gets 10.
        const float t = n > 1 ? engine::Mathf::InverseLerp(0, static_cast<float>(n - 1), static_cast<float>(i)) : 0;
        chest->Setup(engine::Mathf::Lerp(10, -10, t));
        // Stays hidden until Appearance activates it in its turn.
        chest->gameObject().SetActive(false);
        generatedLuckyBoxes.emplace_back(chest);
    }

    // A fresh draw for every showing, built from the current tables and level, so picks from an
    // earlier round don't count in this one.
    draw_.emplace(LuckyBoxTables::Current(), Var::gameSaveData.levelPack.overallLevel, The::resources.Get());
    useChestPickOverride = draw_->UsesOverride();
    currentChestPickOverride = draw_->CurrentOverride();
    chestBestPrize = draw_->BestPrize();

    const bool money = chestBestPrize && IUnlockableExt::IsMoney(*chestBestPrize);
    metascreen::Show(luckyBoxBestMoneyText, money);
    if (luckyBoxBestMoneyText && money) luckyBoxBestMoneyText->text = std::to_string(chestBestPrize->GetUnlockablePrice());
    if (luckyBoxBestItemImage && chestBestPrize) luckyBoxBestItemImage->sprite = chestBestPrize->GetLuckyWheelPrizeSprite();
    if (chestTemplate) {
        if (luckyBoxBestItemBackgroundImage) luckyBoxBestItemBackgroundImage->color = chestTemplate->uiShadowColor;
        if (luckyBoxBackgroundImage) {
            luckyBoxBackgroundImage->sprite = chestTemplate->backgroundSprite;
            luckyBoxBackgroundImage->color = chestTemplate->backgroundColor;
        }
    }
    // With no stars the chests switch from free to ad at once, and the way out is offered after
    // the usual delay without waiting for a first pick.
    if (levelStars <= 0) {
        EnableAidsOnLuckyBoxes();
        StartChestBoxNoThanksAppearSequence();
    }
    appearSlot_.Run(Appearance());
}

engine::Sequence CustomerLuckyBox::Appearance() {
    for (const auto& chest : generatedLuckyBoxes) {
        if (!chest) continue;
        PlayCatalogueSound(&ResourceManager::Sounds::luckyBoxAppear);
        chest->gameObject().SetActive(true);
        chest->StartAnimation();
        co_yield engine::WaitForSeconds{0.2f};
    }
    co_yield engine::WaitForSeconds{0.5f};
    // Pulse the closed chests in turn; a pass whose last chest was open ends the loop.
    bool available = true;
    while (available) {
        for (const auto& chest : generatedLuckyBoxes) {
            if (!chest || chest->open) {
                available = false;
                continue;
            }
            if (chest->uiContent) chest->uiContent->Pulse();
            available = true;
            co_yield engine::WaitForSeconds{1.0f};
        }
    }
}

bool CustomerLuckyBox::AcceptsOpening() const {
    // The limit is exclusive: if the open amount is 3, a chest is accepted at 0, 1 or 2 picks and
    // refused at 3.
    return !left_ && engine::Time::time() >= timeUntilNextLuckyBox && chestPrizesPicked < LuckyBoxOpenAmount();
}

bool CustomerLuckyBox::ChestAdvertPending() const {
    return std::any_of(generatedLuckyBoxes.begin(), generatedLuckyBoxes.end(),
                       [](const auto& chest) { return chest && chest->AdPending(); });
}

void CustomerLuckyBox::SetChestButtonsInteractable(bool interactable) {
    // Once the player has left, a late request to enable the buttons is turned into a disable.
    if (left_) interactable = false;
    if (noThanksChestButton) noThanksChestButton->interactable = interactable;
    if (continueChestButton) continueChestButton->interactable = interactable;
}

std::shared_ptr<IUnlockable> CustomerLuckyBox::PickLuckyBox() {
    // Blocks the next opening for 0.2 seconds, so two quick taps can't take two prizes.
    timeUntilNextLuckyBox = engine::Time::time() + 0.2f;
    // Covers a pick made before Show has created the draw.
    if (!draw_) draw_.emplace(LuckyBoxTables::Current(), Var::gameSaveData.levelPack.overallLevel, The::resources.Get());
    std::shared_ptr<IUnlockable> prize = draw_->Pick();
    chestPrizesPicked = draw_->Picked();
    const int amount = LuckyBoxOpenAmount();
    if (chestPrizesPicked < amount) {
        StartChestBoxNoThanksAppearSequence();
        if (displayPhrase) displayPhrase("Another one?");
    } else {
        // Stops a delay still running from an earlier pick; otherwise it would bring the no-thanks
        // button back beside the continue button.
        noThanksSlot_.Stop();
        metascreen::Show(noThanksChestButton, false);
        for (const auto& chest : generatedLuckyBoxes)
            if (chest) chest->TurnOffAd();
        if (displayPhrase) displayPhrase("Well done!");
    }
    metascreen::Show(continueChestButton, chestPrizesPicked >= amount);
    return prize;
}

bool CustomerLuckyBox::Leave() {
    // Only the first call in a round returns true, so a caller can run its exit steps once even if
    // both buttons are pressed. Show resets the flag.
    if (left_) return false;
    left_ = true;
    SetChestButtonsInteractable(false);
    return true;
}

void CustomerLuckyBox::EnableAidsOnLuckyBoxes() {
    for (const auto& chest : generatedLuckyBoxes)
        if (chest && !chest->open) chest->SetOpenType(UIChestBox::UIChestOpenType::Ad);
}

void CustomerLuckyBox::StartChestBoxNoThanksAppearSequence() {
    metascreen::Show(noThanksChestButton, false);
    noThanksSlot_.Run(NoThanksAppear());
}

engine::Sequence CustomerLuckyBox::NoThanksAppear() {
    // The button was hidden before this wait began, so the player sees the chests alone for the
    // configured delay.
    co_yield engine::WaitForSeconds{PelmoraGameConfig::Current().luckyBoxChestNoThanksDelay};
    metascreen::Show(noThanksChestButton, true);
}

void CustomerLuckyBox::CloseLuckyBox() {
    // An already hidden panel has nothing to animate or switch off.
    if (!gameObject().activeInHierarchy()) return;
    if (luckyBoxContentAnimator) luckyBoxContentAnimator->SetTrigger(CLOSE_TRIGGER);
    StartCoroutine(CloseSequence());
}

engine::Sequence CustomerLuckyBox::CloseSequence() {
    // Leaves the close animation half a second to play, since deactivating the object at once
    // would cut it off.
    co_yield engine::WaitForSeconds{0.5f};
    gameObject().SetActive(false);
}
