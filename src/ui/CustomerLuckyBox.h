#pragma once
// The lucky-box stage of the level-complete screen: the chests made from the served customer's
// chest template, the best-prize preview, the draws and the two ways out. The screen runs its own
// payout and phrase first, then hands over with Show().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"
#include "progression/LuckyBoxDraws.h"
#include "ui/UIChestBox.h"

class CustomerLuckyBox : public engine::Component {
public:
    // ---- scene references ----
    engine::Ref<engine::Animator> luckyBoxContentAnimator;  // "Close"
    std::vector<engine::Transform*> customerLuckyBoxPoints;  // one chest per point
    engine::Ref<engine::Button> noThanksChestButton;
    engine::Ref<engine::Button> continueChestButton;
    engine::Ref<engine::Image> luckyBoxBackgroundImage;
    engine::Ref<engine::Image> luckyBoxBestItemBackgroundImage;
    engine::Ref<engine::Image> luckyBoxBestItemImage;
    engine::Ref<engine::Text> luckyBoxBestMoneyText;
    /// What the screen gives the stage: its phrase bubble and its two button handlers.
    std::function<void(const std::string&)> displayPhrase;
    std::function<void()> noThanks;
    std::function<void()> continueOn;

    // ---- state of this level's box ----
    std::vector<engine::Ref<UIChestBox>> generatedLuckyBoxes;
    int chestPrizesPicked = 0;
    float timeUntilNextLuckyBox = 0;
    std::shared_ptr<IUnlockable> chestBestPrize;
    bool useChestPickOverride = false;
    std::optional<ChestPickOverride> currentChestPickOverride;

    /// Makes the chests from `chestTemplate` and shows them; `levelStars` 0 or less makes every
    /// chest an advert chest from the start.
    void Show(const UIChestBox* chestTemplate, int levelStars);
    /// The prize of the chest being opened.
    std::shared_ptr<IUnlockable> PickLuckyBox();
    /// Every chest not yet open becomes an advert chest.
    void EnableAidsOnLuckyBoxes();
    /// Hides the no-thanks button and shows it again after the tuned delay.
    void StartChestBoxNoThanksAppearSequence();
    /// "Close", then the stage is hidden half a second later.
    void CloseLuckyBox();
    /// True when a chest tap may open a chest now.
    bool AcceptsOpening() const;
    /// True while a chest waits for its advert's outcome: the page is not left then, so that a
    /// late reward still finds the chests it opens.
    bool ChestAdvertPending() const;
    /// Both chest buttons' interactable flag (never back on once the box was left).
    void SetChestButtonsInteractable(bool interactable);
    /// Leaves the box through one of its buttons: true the first time only. From then on no chest
    /// opens from a tap and neither button can be pressed again.
    bool Leave();
    /// The template the chests were made from.
    const UIChestBox* ChestTemplate() const { return chestTemplate_.Get(); }

private:
    engine::Sequence Appearance();
    engine::Sequence NoThanksAppear();
    engine::Sequence CloseSequence();
    engine::SequenceSlot noThanksSlot_{*this};
    engine::SequenceSlot appearSlot_{*this};
    std::optional<LuckyBoxDraw> draw_;
    engine::Ref<UIChestBox> chestTemplate_;
    bool left_ = false;
};
