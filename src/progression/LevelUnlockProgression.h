// The twelve-level progression strip of the level-complete screen: one small glass per level of
// the cycle, lucky-wheel badges on the wheel levels and the cycle reward at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/UI.h"
#include "progression/ProgressionCycle.h"

class LevelUnlockProgression;

/// A wheel badge on a strip glass.
class ProgressionOnGlass : public engine::Component {
public:
    static const int UNLOCK_WHEEL_TRIGGER;
    engine::Ref<engine::SceneObject> wheel;
    engine::Ref<engine::Image> rays;
    engine::Ref<engine::Image> check;
    engine::Ref<engine::Image> wheelNormal;
    engine::Ref<engine::Image> wheelPlus;
    engine::Ref<engine::Animator> animator;

    /// The plus wheel for later wheels of the cycle, the check mark once passed; resting.
    void Setup(bool isPlus, bool completed);
    void PlayUnlockWheel();
};

/// One glass of the strip.
class UIProgressionGlass : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> glassFill;
    engine::Ref<engine::SceneObject> dueDrops;
    std::vector<engine::Ref<engine::RectTransform>> childRects;
    engine::Ref<LevelUnlockProgression> owner;
    engine::Ref<ProgressionOnGlass> progression;

    void Setup(LevelUnlockProgression* owner, float fill);
    void SetFill(float fill);
    void SetBig(bool big);
    /// Puts a wheel badge on the glass (made from the strip's template the first time).
    void SetWheel(bool isPlus, bool completed);
    bool HasWheel() const;
    /// Drops, the fill sound and a 0.6 s ease-in fill from empty to full.
    engine::Sequence PlayFullFill();
};

class LevelUnlockProgression : public engine::Component {
public:
    static constexpr int PROGRESSION_LENGTH = ProgressionCycle::PROGRESSION_LENGTH;
    static const int OPEN_TRIGGER;
    static const int CLOSE_TRIGGER;
    static const int APPEAR_TRIGGER;

    std::vector<engine::Ref<UIProgressionGlass>> glasses;
    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> rewardRaysAnimator;
    engine::Ref<engine::RectTransform> rewardPoint;
    /// Template name of the wheel badge.
    std::string progressionOnGlassTemplate;

    int progressionLevel = 0;
    std::vector<int> luckyWheelLevels;
    engine::Ref<UIProgressionGlass> progressionGlass;
    std::shared_ptr<IUnlockable> progressionItem;
    std::shared_ptr<IUnlockable> unlockedItem;

    /// The cycle position, the wheel positions and the reward, and the strip laid out for them.
    void Setup();
    void Show();
    void Hide(bool animate);
    engine::Sequence HideTransition();
    /// Fills the current glass, then its wheel badge or the reward rays.
    void ShowProgressionAnimation();
    bool IsRewardNow(bool levelCompleted) const;
    bool IsLuckyWheelNow(bool levelCompleted) const;
    bool IsFirstLuckyWheel() const;
    /// Pays the money reward of the cycle's end, clears the skipped rewards and reloads.
    engine::Sequence CollectMoneyAndRestartSceneSequence();

private:
    engine::Sequence ProgressionAnimationSequence();
};
