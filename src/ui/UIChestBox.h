#pragma once
// A chest of the customer lucky box and its face. The first chest opened is free, every further
// one needs a rewarded advert; the stage (CustomerLuckyBox) draws what a chest holds.

#include <memory>
#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"
#include "platform/UI.h"

class CustomerLuckyBox;

/// The chest's face: the prize picture and texts, and the advert badge with its two looks.
class UIChestBoxContent : public engine::Component {
public:
    static constexpr const char* AD_PLACE = "ad_rewarded_open_customer_lucky_box";

    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::Image> prizeImage;
    engine::Ref<engine::Image> prizeBackgroundImage;
    engine::Ref<engine::Text> prizeMoneyText;
    engine::Ref<engine::Text> prizeContentText;
    engine::Ref<engine::Animator> openAnimator;  // "Pulse"
    engine::Ref<engine::SceneObject> openForAdContent;  // the advert badge
    engine::Ref<engine::SceneObject> loadADContent;     // the badge's loading look
    engine::Ref<engine::SceneObject> loadedADContent;   // the badge's ready look
    std::vector<engine::Ref<engine::Outline>> openTextOutlines;

    /// Loading look until a rewarded advert is ready for the chests, then the ready look. The
    /// wait runs on the game controller and ends once this face is gone.
    void CheckAd();
    void Pulse();
    bool AdAvailable() const;
};

class UIChestBox : public engine::Component {
public:
    enum class UIChestOpenType { Free = 0, Ad = 1 };
    static const int OPEN_TRIGGER;
    static const int JUMP_TRIGGER;

    engine::Ref<engine::Animator> animator;  // "Open", "Jump"
    engine::Ref<UIChestBoxContent> uiContent;
    std::string icon;  // sprite of the chest
    engine::Ref<engine::Renderer> shadowRenderer;
    std::shared_ptr<engine::Material> backgroundMaterial;
    std::string backgroundSprite;
    engine::Color backgroundColor = engine::Color::white();
    engine::Color uiShadowColor = engine::Color::white();
    bool open = false;
    std::shared_ptr<IUnlockable> prize;
    UIChestOpenType openType = UIChestOpenType::Free;
    /// The stage this chest belongs to; set when the chests are made.
    engine::Ref<CustomerLuckyBox> box;

    /// Bound to the chest: opens a free chest, or an advert chest once the advert is earned.
    void Click();
    /// Opens the chest and presents its prize; refused once enough chests are open.
    void Open();
    /// Turns the face by `yaw` and tints it with the chest's shadow colour.
    void Setup(float yaw);
    void SetOpenType(UIChestOpenType type);
    void TurnOffAd();
    /// Starts the jump loop.
    void StartAnimation();
    void StopAnimation() { jumpLoop_.Stop(); }
    bool AdPending() const { return adPending_; }

private:
    engine::Sequence JumpLoop();
    engine::Sequence OpenSequence();
    engine::SequenceSlot jumpLoop_{*this};
    bool adPending_ = false;
};
