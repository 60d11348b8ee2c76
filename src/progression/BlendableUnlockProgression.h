// A six-step strip towards the next blendable the player does not own yet: one step per level of
// the six-level rhythm, the last step showing that blendable's icon and name, and a bar that
// fills up to the current step.
#pragma once

#include <memory>
#include <vector>

#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/UI.h"

class Vegetable;

/// One element of the strip.
class BlendableUnlockUIElement : public engine::Component {
public:
    enum class Status { Uncompleted = 0, Completed = 1, Active = 2 };
    static const int POP_TRIGGER;
    static const int SIMPLE_POP_TRIGGER;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> completedObject;  ///< shown once the step is passed
    engine::Ref<engine::SceneObject> activeObject;     ///< shown on the current step
    Status status = Status::Uncompleted;

    /// Shows the status; with `animate` the current step pops and a passed one pops lightly.
    void SetStatus(Status newStatus, bool animate);
};

/// A step of the strip that stands for one level, with that level's number.
class StageBlendableUnlockUIElement : public BlendableUnlockUIElement {
public:
    engine::Ref<engine::Text> levelText;

    /// Shows the overall level number this step stands for.
    void SetLevel(int overallLevel);
};

/// The last step: the blendable that the strip leads to.
class MainBlendableUnlockUIElement : public BlendableUnlockUIElement {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::SceneObject> blendableHolder;  ///< icon and name together

    /// Shows the blendable's icon and upper-case name; nothing to show hides them.
    void SetBlendable(const Vegetable* blendable);
};

class BlendableUnlockProgression : public engine::Component {
public:
    static constexpr int STEP_COUNT = 6;
    static constexpr float ELEMENT_SPACING = 38;
    static constexpr float FILL_DELAY = 0.35f;
    static constexpr float FILL_TIME = 0.3f;
    static const int OPEN_TRIGGER;

    /// The first five steps, in order; the main element is the sixth.
    std::vector<engine::Ref<StageBlendableUnlockUIElement>> stageElements;
    engine::Ref<MainBlendableUnlockUIElement> mainElement;
    engine::Ref<engine::Image> barFill;
    engine::Ref<engine::Animator> animator;

    /// The current step, 0 to 5.
    int step = 0;
    /// The blendable the strip leads to; none once every blendable is owned.
    std::shared_ptr<Vegetable> nextBlendable;

    /// The step from the saved level, the elements laid out 38 units apart with their statuses,
    /// the bar at the previous step and the main element showing the next blendable.
    void Setup();
    /// Activates the strip with its opening animation.
    void Show();
    /// Deactivates the strip at once.
    void Hide();
    /// After a short pause the bar fills to the current step and that step pops.
    engine::Sequence ShowProgressAnimation();
    /// The six elements in strip order (missing ones skipped).
    std::vector<BlendableUnlockUIElement*> Elements() const;
    /// The bar's fill when `step` is reached: 0 at the first step, 1 at the last.
    static float BarFill(int step);
};
