#pragma once
// A screen's authored run of animator triggers with delays, which can be held between steps.

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

/// One step: after `delay` scaled seconds, activate the animator's object, fire `trigger` and
/// invoke `endAction`.
struct AnimationSequenceData {
    engine::Ref<engine::Animator> animator;
    std::string trigger;
    engine::Event<> endAction;
    float delay = 0;
};

/// The steps of a screen's appearance. The owner starts the sequence StartAnimation returns and
/// keeps this record alive while it runs.
struct AnimationSequence {
    bool turnOffObjectsAtStart = true;
    std::vector<AnimationSequenceData> sequenceDatas;
    bool isPaused = false;

    /// The step sequence: optionally switch every step's animator object off, then run the steps
    /// in order, holding after each one while paused.
    engine::Sequence StartAnimation();
    /// Holds the run after the current step.
    void Pause() { isPaused = true; }
    /// Lets the run go on.
    void Unpause() { isPaused = false; }
};
