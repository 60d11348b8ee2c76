/*
 * Runs authored animator steps one after another as a coroutine, waiting out each delay first and
 * checking for a pause only after a step has fired.
 */
#include "foundation/AnimationSequence.h"

#include "platform/SceneObject.h"

engine::Sequence AnimationSequence::StartAnimation() {
    if (turnOffObjectsAtStart)
        for (auto& step : sequenceDatas)
            if (engine::Animator* animator = step.animator.Get()) animator->gameObject().SetActive(false);
    for (size_t i = 0; i < sequenceDatas.size(); ++i) {
        co_yield engine::WaitForSeconds{sequenceDatas[i].delay};
        // Fetched after the wait, so no reference is held across it.
        AnimationSequenceData& step = sequenceDatas[i];
        if (engine::Animator* animator = step.animator.Get()) {
            animator->gameObject().SetActive(true);
            animator->SetTrigger(step.trigger);
        }
        step.endAction.Invoke();
        while (isPaused) co_yield nullptr;
    }
}
