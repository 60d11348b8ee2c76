#pragma once
// Haptic feedback: the switchable facade and the device layer that turns haptic types into
// one-shot vibrations or fixed waveforms on the Android vibrator.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Sequence.h"

enum class HapticTypes { Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4, MediumImpact = 5, HeavyImpact = 6, None = 7 };
enum class ImpactFeedback { Light = 0, Medium = 1, Heavy = 2 };
enum class NotificationFeedback { Success = 0, Warning = 1, Error = 2 };

/// The device side: durations, amplitudes and the waveform of each haptic type. API level 25
/// and lower gets the old vibrate calls, 26 and later the vibration-effect calls.
class VibrationManager {
public:
    static constexpr std::int64_t LightDuration = 30;
    static constexpr std::int64_t MediumDuration = 40;
    static constexpr std::int64_t HeavyDuration = 80;
    static constexpr int LightAmplitude = 60;
    static constexpr int MediumAmplitude = 120;
    static constexpr int HeavyAmplitude = 255;
    /// The first API level with vibration effects and amplitudes.
    static constexpr int EFFECTS_API_LEVEL = 26;

    /// Timings (ms, alternating off and on, starting with off) and amplitudes of a waveform.
    struct Pattern {
        std::vector<std::int64_t> timings;
        std::vector<int> amplitudes;
    };
    /// The waveform of a haptic type; null for Selection, None and unknown values.
    static const Pattern* PatternFor(HapticTypes type);

    /// Plays a haptic: Selection as a light one-shot, the others as their waveform played once.
    static void Haptic(HapticTypes type);
    /// One vibration of `milliseconds` at `amplitude` (the amplitude is dropped below level 26).
    static void OneShot(std::int64_t milliseconds, int amplitude);
    /// A waveform (amplitudes dropped below level 26); repeat -1 plays it once.
    static void Waveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes, int repeat);
    /// The plain vibrate call of every API level.
    static void RawVibrate(std::int64_t milliseconds);
    /// Stops any vibration.
    static void Cancel();
    /// The device's Android API level, asked of the device once and kept.
    static int AndroidSDKVersion();
    /// Forgets the kept API level (tests change the device between cases).
    static void ResetForTests() { _sdkVersion = -1; }

private:
    static int _sdkVersion;
};

/// The static haptics facade. Everything but Cancel does nothing while `enabled` is false.
class Vibration {
public:
    /// The vibration switch (the settings record sets it).
    static bool enabled;

    /// One vibration of MediumDuration.
    static void Vibrate();
    /// One vibration of `milliseconds`.
    static void Vibrate(std::int64_t milliseconds);
    /// A haptic type (the flag only matters on other platforms).
    static void Vibrate(HapticTypes hapticType, bool defaultToRegulariOSVibrate = false);
    /// After `delay` scaled seconds on `host`, the haptic; the switch is tested when called and
    /// again when it fires.
    static void VibrateDelayed(HapticTypes hapticType, float delay, engine::Component& host,
                               bool defaultToRegulariOSVibrate = false);
    /// After `delay` scaled seconds, Vibrate().
    static void VibrateDelayed(float delay, engine::Component& host);
    /// After `delay` scaled seconds, Vibrate(milliseconds).
    static void VibrateDelayed(std::int64_t milliseconds, float delay, engine::Component& host);
    /// Light, Medium and Heavy to the impact haptics; other values nothing.
    static void Impact(ImpactFeedback feedback);
    /// Success, Warning and Error to the notification haptics; other values nothing.
    static void Notification(NotificationFeedback feedback);
    /// The Selection haptic.
    static void SelectionUpdate();
    /// Stops any vibration, also while switched off.
    static void Cancel();

    /// Samples an intensity curve (and a constant sharpness) every `updateInterval` seconds over
    /// `duration` scaled seconds on `host`; Android has no continuous haptics, so it does not vibrate.
    static void ContinuousHpaticWithCurve(float duration, const engine::AnimationCurve& intensityCurve, float sharpness,
                                          engine::Component& host, float updateInterval, bool useAndroid);
    /// The same with a constant intensity and a sharpness curve.
    static void ContinuousHpaticWithCurve(float duration, float intensity, const engine::AnimationCurve& sharpnessCurve,
                                          engine::Component& host, float updateInterval, bool useAndroid);
    /// The same with both curves.
    static void ContinuousHpaticWithCurve(float duration, const engine::AnimationCurve& intensityCurve,
                                          const engine::AnimationCurve& sharpnessCurve, engine::Component& host,
                                          float updateInterval, bool useAndroid);
};
