/*
 * Stands in for the device by keeping its settings and a log of calls in one shared state object,
 * which the static methods read and change. Each vibration, link or quit request is first built as
 * a record, then stored either as accepted or, when an argument or the API level rules it out, as
 * failed with an error logged. Queries and settings leave no record. Refusals are not reported to
 * the caller, so the record and the log are where they show.
 */
#include "platform/AndroidDevice.h"

#include "platform/Files.h"
#include "platform/Log.h"

namespace engine {

namespace {
constexpr int DEFAULT_API_LEVEL = 33;
constexpr int EFFECTS_API_LEVEL = 26;  // VibrationEffect arrived with Android 8.0

struct DeviceState {
    int apiLevel = DEFAULT_API_LEVEL;
    bool hasVibrator = true;
    std::vector<DeviceCall> calls;
};
// The state is built on first use, so a call made during another file's static initialisation
// still finds it ready. No lock guards later changes.
DeviceState& State() {
    static DeviceState s;
    return s;
}

DeviceCall Call(const char* name) {
    DeviceCall c;
    c.name = name;
    return c;
}

void Record(DeviceCall call) { State().calls.push_back(std::move(call)); }

// Records a call the platform refuses and logs why, as the real bridge would report the failure.
void Refuse(DeviceCall call, const std::string& why) {
    call.failed = true;
    Debug::LogError("AndroidDevice." + call.name + ": " + why);
    Record(std::move(call));
}

// Release names and build ids of the API levels, so the system text reads like a real device's.
struct Release {
    int level;
    const char* version;
    const char* build;
};
constexpr Release RELEASES[] = {
    {21, "5.0.2", "LRX22G/1649326"},       {22, "5.1.1", "LMY48B/2098545"},
    {23, "6.0.1", "MOB31K/2866591"},       {24, "7.0", "NRD90M/3189391"},
    {25, "7.1.2", "N2G47H/3783593"},       {26, "8.0.0", "OPR6.170623.013/4283548"},
    {27, "8.1.0", "OPM1.171019.011/4448085"}, {28, "9", "PQ3A.190801.002/5670241"},
    {29, "10", "QQ3A.200805.001/6578210"}, {30, "11", "RQ3A.211001.001/7641976"},
    {31, "12", "SQ3A.220705.003/8671607"}, {32, "12", "SQ3A.220705.004/8836240"},
    {33, "13", "TQ3A.230901.001/10750268"}, {34, "14", "UQ1A.240205.004/11269751"},
    {35, "15", "AP4A.250205.002/12954479"},
};

// -1 passes in both modes. Zero depends on the caller: a waveform may hold silent steps, while a
// one-shot of amplitude 0 is refused.
bool ValidAmplitude(int a, bool zeroAllowed) { return a == -1 || (a >= (zeroAllowed ? 0 : 1) && a <= 255); }
}  // namespace

int AndroidDevice::apiLevel() { return State().apiLevel; }

void AndroidDevice::SetApiLevel(int level) {
    // There is no upper bound: level 40 is accepted even though the release table ends at 35.
    if (level < 1) {
        Debug::LogError("AndroidDevice: API level " + std::to_string(level) + " is not a valid level; keeping " +
                        std::to_string(State().apiLevel));
        return;
    }
    State().apiLevel = level;
}

std::string AndroidDevice::operatingSystem() {
    const int level = State().apiLevel;
    // These defaults stay when the table has no row for the level, so level 40 gives "Android OS
    // 40 / API-40 (UNKNOWN/0)".
    std::string version = std::to_string(level);
    std::string build = "UNKNOWN/0";
    for (const Release& r : RELEASES)
        if (r.level == level) {
            version = r.version;
            build = r.build;
        }
    return "Android OS " + version + " / API-" + std::to_string(level) + " (" + build + ")";
}

std::string AndroidDevice::applicationIdentifier() { return Application::identifier(); }

void AndroidDevice::OpenURL(const std::string& url) {
    // The link is only recorded and logged: no shell, browser or other program ever sees it.
    DeviceCall c = Call("OpenURL");
    c.text = url;
    Record(std::move(c));
    Debug::Log("Open URL: " + url);
}

void AndroidDevice::Quit() {
    Record(Call("Quit"));
    Application::Quit();
}

// Neither the duration nor the vibrator setting is checked, so the call is recorded as accepted
// even with no vibrator.
void AndroidDevice::Vibrate(std::int64_t milliseconds) {
    DeviceCall c = Call("Vibrate");
    c.args = {milliseconds};
    Record(std::move(c));
}

void AndroidDevice::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    DeviceCall c = Call("VibratePattern");
    c.args = pattern;
    c.repeat = repeat;
    // The cast keeps the comparison signed; against an unsigned size, -1 would turn into a huge
    // number and be refused. A pattern of 3 entries takes -1 to 2, an empty one only -1.
    if (repeat < -1 || repeat >= static_cast<int>(pattern.size()))
        return Refuse(std::move(c), "repeat index " + std::to_string(repeat) + " is outside the pattern");
    Record(std::move(c));
}

void AndroidDevice::Cancel() { Record(Call("Cancel")); }

bool AndroidDevice::HasVibrator() { return State().hasVibrator; }
bool AndroidDevice::HasAmplitudeControl() { return State().hasVibrator && State().apiLevel >= EFFECTS_API_LEVEL; }
void AndroidDevice::SetHasVibrator(bool has) { State().hasVibrator = has; }

void AndroidDevice::VibrateOneShot(std::int64_t milliseconds, int amplitude) {
    DeviceCall c = Call("VibrateOneShot");
    c.args = {milliseconds};
    c.amplitudes = {amplitude};
    // The first failed check ends the call, so a zero duration on level 25 is logged as a level
    // problem.
    if (State().apiLevel < EFFECTS_API_LEVEL)
        return Refuse(std::move(c), "vibration effects need API level 26, the device has " +
                                        std::to_string(State().apiLevel));
    if (milliseconds <= 0) return Refuse(std::move(c), "the duration must be positive");
    if (!ValidAmplitude(amplitude, false)) return Refuse(std::move(c), "amplitude must be 1..255 or -1");
    Record(std::move(c));
}

void AndroidDevice::VibrateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                                    int repeat) {
    DeviceCall c = Call("VibrateWaveform");
    c.args = timings;
    c.amplitudes = amplitudes;
    c.repeat = repeat;
    if (State().apiLevel < EFFECTS_API_LEVEL)
        return Refuse(std::move(c), "vibration effects need API level 26, the device has " +
                                        std::to_string(State().apiLevel));
    // Equal lengths must be settled before the loop below, which uses one index for both lists.
    if (timings.size() != amplitudes.size())
        return Refuse(std::move(c), "timings and amplitudes differ in length");
    if (repeat < -1 || repeat >= static_cast<int>(timings.size()))
        return Refuse(std::move(c), "repeat index " + std::to_string(repeat) + " is outside the waveform");
    for (size_t i = 0; i < timings.size(); ++i) {
        // One bad entry refuses the whole waveform, leaving a single failed record that still
        // holds the full lists.
        if (timings[i] < 0) return Refuse(std::move(c), "timings must not be negative");
        if (!ValidAmplitude(amplitudes[i], true)) return Refuse(std::move(c), "amplitudes must be 0..255 or -1");
    }
    Record(std::move(c));
}

// This is a live reference, not a snapshot: later calls append to it and may invalidate iterators,
// and clearing or resetting empties it.
const std::vector<DeviceCall>& AndroidDevice::calls() { return State().calls; }
void AndroidDevice::ClearRecord() { State().calls.clear(); }
void AndroidDevice::Reset() { State() = DeviceState{}; }

}  // namespace engine
