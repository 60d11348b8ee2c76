/*
 * Places a strip of elements by the saved overall level and animates the last move along it. Setup
 * must run first: it stores step and nextBlendable, marks the elements before step as completed
 * and leaves the bar one step behind. ShowProgressAnimation then reads that stored step, moves the
 * bar over the remaining stretch and only afterwards changes the statuses of the previous and
 * current elements. Show and Hide just switch the object and do not refresh anything from the
 * save.
 */
#include "progression/BlendableUnlockProgression.h"

#include <algorithm>
#include <string>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "data/Vegetable.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "progression/LevelRewardStage.h"
#include "ui/MetaScreenParts.h"

using engine::Animator;

const int BlendableUnlockUIElement::POP_TRIGGER = Animator::StringToHash("Pop");
const int BlendableUnlockUIElement::SIMPLE_POP_TRIGGER = Animator::StringToHash("SimplePop");
const int BlendableUnlockProgression::OPEN_TRIGGER = Animator::StringToHash("Open");

// SixLevelStep returns a remainder of SIX_LEVEL_CYCLE that is used here as an element index, so
// both lengths must change together.
static_assert(BlendableUnlockProgression::STEP_COUNT == LevelRewardStage::SIX_LEVEL_CYCLE);

void BlendableUnlockUIElement::SetStatus(Status newStatus, bool animate) {
    status = newStatus;
    if (completedObject) completedObject->SetActive(newStatus == Status::Completed);
    if (activeObject) activeObject->SetActive(newStatus == Status::Active);
    // The objects are switched before this exit, so the status shows correctly even without an
    // animator.
    if (!animate || !animator) return;
    if (newStatus == Status::Active) animator->SetTrigger(POP_TRIGGER);
    else if (newStatus == Status::Completed) animator->SetTrigger(SIMPLE_POP_TRIGGER);
}

void StageBlendableUnlockUIElement::SetLevel(int overallLevel) {
    if (levelText) levelText->text = std::to_string(overallLevel);
}

void MainBlendableUnlockUIElement::SetBlendable(const Vegetable* blendable) {
    metascreen::Show(blendableHolder, blendable != nullptr);
    if (icon) icon->sprite = blendable ? blendable->uiIcon : SpriteName{};
    if (nameText) nameText->text = blendable ? metascreen::Upper(blendable->name) : std::string();
}

float BlendableUnlockProgression::BarFill(int forStep) {
    // Six steps have five gaps, so step 2 gives 2 / 5 = 0.4. The clamp also covers step - 1 at
    // step 0, where -1 / 5 becomes 0.
    return std::clamp(static_cast<float>(forStep) / (STEP_COUNT - 1), 0.0f, 1.0f);
}

std::vector<BlendableUnlockUIElement*> BlendableUnlockProgression::Elements() const {
    std::vector<BlendableUnlockUIElement*> elements;
    // A skipped element moves the later ones down, so an index into this list equals the step only
    // when the stage elements are all set.
    for (const auto& element : stageElements)
        if (element) elements.push_back(element.Get());
    if (mainElement) elements.push_back(mainElement.Get());
    return elements;
}

void BlendableUnlockProgression::Setup() {
    const int level = Var::gameSaveData.levelPack.overallLevel;
    step = LevelRewardStage::SixLevelStep(level);
    const ResourceManager* resources = The::resources.Get();
    nextBlendable = resources ? resources->GetClosestVegetableToUnlock() : nullptr;

    const std::vector<BlendableUnlockUIElement*> elements = Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const int index = static_cast<int>(i);
        // Centres the row on 0: index 0 lands at -2.5 * 38 = -95 and index 5 at 95.
        if (auto* rect = elements[i]->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({(index - (STEP_COUNT - 1) * 0.5f) * ELEMENT_SPACING, 0});
        using Status = BlendableUnlockUIElement::Status;
        // The current step turns active in the animation; until then it still waits.
        elements[i]->SetStatus(index < step ? Status::Completed : Status::Uncompleted, false);
    }
    // Level 9 has step 2, so the elements show 7 to 11 and the current one shows 9.
    for (std::size_t i = 0; i < stageElements.size(); ++i)
        if (stageElements[i]) stageElements[i]->SetLevel(level - step + static_cast<int>(i));
    if (mainElement) mainElement->SetBlendable(nextBlendable.get());
    if (barFill) barFill->SetFillAmount(BarFill(step - 1));
}

void BlendableUnlockProgression::Show() {
    gameObject().SetActive(true);
    if (animator) animator->SetTrigger(OPEN_TRIGGER);
}

void BlendableUnlockProgression::Hide() { gameObject().SetActive(false); }

engine::Sequence BlendableUnlockProgression::ShowProgressAnimation() {
    co_yield engine::WaitForSeconds{FILL_DELAY};
    const float from = BarFill(step - 1);
    const float to = BarFill(step);
    float t = 0;
    while (t < 1) {
        t = std::min(1.0f, t + engine::Time::deltaTime() / FILL_TIME);
        if (barFill) barFill->SetFillAmount(engine::Mathf::Lerp(from, to, t));
        // No yield after the last fill, so the statuses change in the same frame as the bar
        // arrives.
        if (t < 1) co_yield nullptr;
    }
    const std::vector<BlendableUnlockUIElement*> elements = Elements();
    using Status = BlendableUnlockUIElement::Status;
    // Step 0 has no previous element. Otherwise Setup has already completed it, and this call adds
    // the light pop.
    if (step > 0 && step - 1 < static_cast<int>(elements.size())) elements[static_cast<std::size_t>(step - 1)]->SetStatus(Status::Completed, true);
    if (step < static_cast<int>(elements.size())) elements[static_cast<std::size_t>(step)]->SetStatus(Status::Active, true);
}
