/*
 * Turns the hand's descent into haptic pulses by sampling its height at a fixed interval. Starting
 * stores the current height and pulses at once; the routine then compares each new height with the
 * stored one until it is stopped.
 */
#include "gameplay/VibrationEffects.h"

#include <algorithm>

#include "data/The.h"
#include "gameplay/PlayerHand.h"

namespace {
float HandHeight() {
    PlayerHand* hand = The::hand.Get();
    return hand ? hand->height : 0.0f;
}
}  // namespace

void VibrationEffects::Awake() { The::vibrationEffects = this; }

HapticTypes VibrationEffects::HapticForIntensity(float intensity) const {
    if (intensity < lightAndroidHapticCutoff) return HapticTypes::LightImpact;
    if (intensity < mediumAndroidHapticCutoff) return HapticTypes::MediumImpact;
    return HapticTypes::HeavyImpact;
}

void VibrationEffects::StartBlendingVibrations() {
    if (blendingVibrationsRoutine.IsRunning()) return;
    previousHandPosition = HandHeight();
    blendingVibrationsRoutine.Run(BlendingVibrationsSequence());
    Vibration::Vibrate(HapticForIntensity(blendingVibrationIntensityCurve.Evaluate(blendingStartIntensity)), false);
}

engine::Sequence VibrationEffects::BlendingVibrationsSequence() {
    while (true) {
        co_yield engine::WaitForSeconds{blendingVibrationsFrequency};
        currentHandPosition = HandHeight();
        // A rising hand counts as 0 and a fast drop is capped: falling 0.5 with a limit of 0.3
        // gives 0.3, which the next step turns into 0.09.
        const float distance = std::max(0.0f, std::min(previousHandPosition - currentHandPosition, blendingMaxDistance));
        // Multiplied, so with the usual settings the curve is read between 0 and 0.09.
        const float intensity = blendingVibrationIntensityCurve.Evaluate(distance * blendingMaxDistance);
        Vibration::Vibrate(HapticForIntensity(intensity), false);
        previousHandPosition = currentHandPosition;
    }
}

void VibrationEffects::StopBlendingVibrations() {
    const bool wasRunning = blendingVibrationsRoutine.IsRunning();
    blendingVibrationsRoutine.Stop();
    // Cancels only when the pulses were running, so a needless stop does not cut off another
    // vibration.
    if (wasRunning) Vibration::Cancel();
}
