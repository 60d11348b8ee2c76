#pragma once
// The simulated Android device: its API level and system text, the application identifier,
// opening links, quitting and the vibrator service. Every call is recorded for tests.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One recorded device call.
struct DeviceCall {
    std::string name{};                 ///< "Vibrate", "VibratePattern", "Cancel", "VibrateOneShot",
                                      ///< "VibrateWaveform", "OpenURL" or "Quit".
    std::vector<std::int64_t> args{};   ///< Milliseconds, or the pattern / timings.
    std::vector<int> amplitudes{};      ///< Amplitudes of one-shot and waveform effects.
    int repeat = -1;                  ///< Repeat index of patterns and waveforms (-1: once).
    std::string text{};                 ///< The URL of OpenURL.
    bool failed = false;              ///< The platform refused the call (an error was logged).
};

/// Static facade of the device (simulated and configurable).
class AndroidDevice {
public:
    /// The device's Android API level (a setting, default 33).
    static int apiLevel();
    /// Changes the API level; values below 1 are refused with an error and change nothing.
    static void SetApiLevel(int level);
    /// The operating-system text as the engine reports it, e.g.
    /// "Android OS 13 / API-33 (TQ3A.230901.001/10750268)".
    static std::string operatingSystem();
    /// The application identifier (Application::identifier()).
    static std::string applicationIdentifier();

    /// Opens a link in the browser: recorded and logged, never run through a shell.
    static void OpenURL(const std::string& url);
    /// Quits the application: recorded, then the frame loop ends after the current frame.
    static void Quit();

    /// Vibrates for a time (any API level).
    static void Vibrate(std::int64_t milliseconds);
    /// Vibrates a pattern of off/on times; repeat is the index to loop from, -1 plays once.
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    /// Stops any vibration.
    static void Cancel();
    /// True when the device has a vibrator (a setting, default true).
    static bool HasVibrator();
    /// True when the vibrator can vary its strength (API level 26 and later, with a vibrator).
    static bool HasAmplitudeControl();
    /// Sets whether the device has a vibrator (tests).
    static void SetHasVibrator(bool has);
    /// A one-shot effect (API level 26+): amplitude 1..255, or -1 for the device default.
    static void VibrateOneShot(std::int64_t milliseconds, int amplitude);
    /// A waveform effect (API level 26+): timings and amplitudes (0..255 or -1) of equal length.
    static void VibrateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                                int repeat);

    /// Every call since the last clear, oldest first.
    static const std::vector<DeviceCall>& calls();
    /// Forgets the record.
    static void ClearRecord();
    /// Back to the default settings with an empty record (tests).
    static void Reset();
};

}  // namespace engine
