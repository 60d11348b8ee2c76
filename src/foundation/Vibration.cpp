/*
 * Turns haptic requests into calls on the Android vibrator. The facade tests its switch and passes
 * plain durations or haptic types to the manager, which looks up a waveform and picks the old or
 * the effect call by the device's API level. Delayed requests run as sequences on a host component
 * and come back through the facade, so they meet the switch a second time. Curve sampling also
 * runs on a host but produces no vibration.
 */
#include "foundation/Vibration.h"

#include "platform/AndroidDevice.h"
#include "platform/ProcessState.h"
#include "platform/Time.h"

// -1 marks the level as not yet asked for; AndroidSDKVersion replaces it on first use.
int VibrationManager::_sdkVersion = -1;
bool Vibration::enabled = true;

namespace {
[[maybe_unused]] const bool STATE_REGISTERED = engine::ProcessState::Register([] {
    VibrationManager::ResetForTests();
    Vibration::enabled = true;
});
}  // namespace

namespace {
// The two lists of a pattern pair up slot by slot, so they need equal lengths, with amplitude 0 in
// the pauses. SUCCESS waits 0 ms, runs 30 ms at 60, pauses 30 ms, then runs 80 ms at 255: 140 ms
// in all.
const VibrationManager::Pattern LIGHT_IMPACT{{0, 30}, {0, 60}};
const VibrationManager::Pattern MEDIUM_IMPACT{{0, 40}, {0, 120}};
const VibrationManager::Pattern HEAVY_IMPACT{{0, 80}, {0, 255}};
const VibrationManager::Pattern SUCCESS{{0, 30, 30, 80}, {0, 60, 0, 255}};
const VibrationManager::Pattern WARNING{{0, 80, 30, 40}, {0, 255, 0, 120}};
const VibrationManager::Pattern FAILURE{{0, 40, 30, 40, 30, 80, 30, 30}, {0, 120, 0, 120, 0, 255, 0, 60}};

// Arguments are held by value because the sequence resumes after its caller has returned.
engine::Sequence Delayed(float delay, HapticTypes type, bool regular) {
    co_yield engine::WaitForSeconds{delay};
    Vibration::Vibrate(type, regular);
}

engine::Sequence DelayedPlain(float delay, std::int64_t milliseconds) {
    co_yield engine::WaitForSeconds{delay};
    Vibration::Vibrate(milliseconds);
}

// Continuous haptics exist only on other platforms; on Android the samples are taken and dropped.
engine::Sequence SampleCurves(float duration, engine::AnimationCurve intensity, engine::AnimationCurve sharpness,
                              float updateInterval) {
    float t = 0;
    // Starting at a full interval makes the first pass sample at t = 0.
    float sinceSample = updateInterval;
    while (t < duration) {
        if (sinceSample >= updateInterval) {
            // Time past the interval is dropped, so gaps are whole frames: an interval of 0.1 s
            // with 0.04 s frames samples at 0, 0.12 and 0.24.
            sinceSample = 0;
            const float at = duration > 0 ? t / duration : 1;
            (void)intensity.Evaluate(at);
            (void)sharpness.Evaluate(at);
        }
        // The yield comes first so that the delta added belongs to the frame just resumed in.
        co_yield nullptr;
        t += engine::Time::deltaTime();
        sinceSample += engine::Time::deltaTime();
    }
}
}  // namespace

const VibrationManager::Pattern* VibrationManager::PatternFor(HapticTypes type) {
    switch (type) {
        case HapticTypes::LightImpact: return &LIGHT_IMPACT;
        case HapticTypes::MediumImpact: return &MEDIUM_IMPACT;
        case HapticTypes::HeavyImpact: return &HEAVY_IMPACT;
        case HapticTypes::Success: return &SUCCESS;
        case HapticTypes::Warning: return &WARNING;
        case HapticTypes::Failure: return &FAILURE;
        default: return nullptr;
    }
}

void VibrationManager::Haptic(HapticTypes type) {
    // Selection has no entry in PatternFor and must be caught here; None and unknown values reach
    // the null test below and do nothing.
    if (type == HapticTypes::Selection) {
        OneShot(LightDuration, LightAmplitude);
        return;
    }
    if (const Pattern* pattern = PatternFor(type)) Waveform(pattern->timings, pattern->amplitudes, -1);
}

void VibrationManager::OneShot(std::int64_t milliseconds, int amplitude) {
    if (AndroidSDKVersion() < EFFECTS_API_LEVEL)
        engine::AndroidDevice::Vibrate(milliseconds);
    else
        engine::AndroidDevice::VibrateOneShot(milliseconds, amplitude);
}

void VibrationManager::Waveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes, int repeat) {
    if (AndroidSDKVersion() < EFFECTS_API_LEVEL)
        engine::AndroidDevice::Vibrate(timings, repeat);
    else
        engine::AndroidDevice::VibrateWaveform(timings, amplitudes, repeat);
}

void VibrationManager::RawVibrate(std::int64_t milliseconds) { engine::AndroidDevice::Vibrate(milliseconds); }

void VibrationManager::Cancel() { engine::AndroidDevice::Cancel(); }

int VibrationManager::AndroidSDKVersion() {
    if (_sdkVersion == -1) _sdkVersion = engine::AndroidDevice::apiLevel();
    return _sdkVersion;
}

void Vibration::Vibrate() { Vibrate(VibrationManager::MediumDuration); }

void Vibration::Vibrate(std::int64_t milliseconds) {
    if (enabled) VibrationManager::RawVibrate(milliseconds);
}

void Vibration::Vibrate(HapticTypes hapticType, bool) {
    if (enabled) VibrationManager::Haptic(hapticType);
}

// With the switch off no sequence starts, so turning it on during the delay does not bring the
// haptic back.
void Vibration::VibrateDelayed(HapticTypes hapticType, float delay, engine::Component& host, bool defaultToRegulariOSVibrate) {
    if (enabled) host.StartCoroutine(Delayed(delay, hapticType, defaultToRegulariOSVibrate));
}

void Vibration::VibrateDelayed(float delay, engine::Component& host) {
    VibrateDelayed(VibrationManager::MediumDuration, delay, host);
}

void Vibration::VibrateDelayed(std::int64_t milliseconds, float delay, engine::Component& host) {
    if (enabled) host.StartCoroutine(DelayedPlain(delay, milliseconds));
}

void Vibration::Impact(ImpactFeedback feedback) {
    switch (feedback) {
        case ImpactFeedback::Light: Vibrate(HapticTypes::LightImpact); break;
        case ImpactFeedback::Medium: Vibrate(HapticTypes::MediumImpact); break;
        case ImpactFeedback::Heavy: Vibrate(HapticTypes::HeavyImpact); break;
        default: break;
    }
}

void Vibration::Notification(NotificationFeedback feedback) {
    switch (feedback) {
        case NotificationFeedback::Success: Vibrate(HapticTypes::Success); break;
        case NotificationFeedback::Warning: Vibrate(HapticTypes::Warning); break;
        case NotificationFeedback::Error: Vibrate(HapticTypes::Failure); break;
        default: break;
    }
}

void Vibration::SelectionUpdate() { Vibrate(HapticTypes::Selection); }

// Bypasses the switch so that a vibration begun before switching off can still be stopped.
void Vibration::Cancel() { VibrationManager::Cancel(); }

void Vibration::ContinuousHpaticWithCurve(float duration, const engine::AnimationCurve& intensityCurve, float sharpness,
                                          engine::Component& host, float updateInterval, bool useAndroid) {
    // The constant curve spans 0 to 1 because SampleCurves evaluates at elapsed time divided by
    // duration. It is a temporary, but the sequence takes its curves by value and so keeps its own
    // copy.
    ContinuousHpaticWithCurve(duration, intensityCurve, engine::AnimationCurve::Constant(0, 1, sharpness), host,
                              updateInterval, useAndroid);
}

void Vibration::ContinuousHpaticWithCurve(float duration, float intensity, const engine::AnimationCurve& sharpnessCurve,
                                          engine::Component& host, float updateInterval, bool useAndroid) {
    ContinuousHpaticWithCurve(duration, engine::AnimationCurve::Constant(0, 1, intensity), sharpnessCurve, host,
                              updateInterval, useAndroid);
}

void Vibration::ContinuousHpaticWithCurve(float duration, const engine::AnimationCurve& intensityCurve,
                                          const engine::AnimationCurve& sharpnessCurve, engine::Component& host,
                                          float updateInterval, bool useAndroid) {
    // The switch counts only at the start; SampleCurves does not look at it again.
    if (enabled && useAndroid) host.StartCoroutine(SampleCurves(duration, intensityCurve, sharpnessCurve, updateInterval));
}
