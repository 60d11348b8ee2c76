// Haptic pulses while a blendable is being cut: stronger the faster the hand goes down.
#pragma once

#include "foundation/Vibration.h"
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/SequenceSlot.h"

class VibrationEffects : public engine::Component {
public:
    float blendingMaxDistance = 0.3f;
    /// Seconds between two pulses.
    float blendingVibrationsFrequency = 0.1f;
    float blendingStartIntensity = 0.5f;
    float lightAndroidHapticCutoff = 0.5f;
    float mediumAndroidHapticCutoff = 0.85f;
    engine::AnimationCurve blendingVibrationIntensityCurve;
    engine::SequenceSlot blendingVibrationsRoutine{*this};
    float previousHandPosition = 0;
    float currentHandPosition = 0;

    void Awake() override;

    /// Starts the pulses (one at once), unless they already run.
    void StartBlendingVibrations();
    /// Stops the pulses and cancels the vibrator.
    void StopBlendingVibrations();
    /// The haptic for an intensity: light, medium or heavy by the two cut-offs.
    HapticTypes HapticForIntensity(float intensity) const;

private:
    engine::Sequence BlendingVibrationsSequence();
};
