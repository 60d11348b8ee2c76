/*
 * Drives the vibration calls against a fake Android device that records what reaches it, then
 * compares the record with the expected calls by position. The record, the cached API level and
 * the on/off switch are static state shared between scenarios, so a scenario begins with
 * UseDevice, acts, and then checks. Delayed vibrations also need frames ticked between the request
 * and the check.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Vibration.h"
#include "platform/AndroidDevice.h"
#include "support/EngineFixture.h"

using engine::AndroidDevice;
using engine::DeviceCall;

namespace {
struct Expected {
    std::string name;
    std::vector<std::int64_t> args;
    std::vector<int> amplitudes;
    int repeat = -1;
};

// The size check uses ASSERT because the loop indexes both lists. A failed ASSERT leaves just this
// helper, so the calling test carries on with its next scenario.
void ExpectCalls(const std::vector<Expected>& want, const std::string& label) {
    const auto& got = AndroidDevice::calls();
    ASSERT_EQ(got.size(), want.size()) << label;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].name, want[i].name) << label;
        EXPECT_EQ(got[i].args, want[i].args) << label;
        EXPECT_EQ(got[i].amplitudes, want[i].amplitudes) << label;
        // Repeat is not compared for a plain Vibrate. One-shot and Cancel records are still held
        // to the default of -1.
        if (want[i].name != "Vibrate") {
            EXPECT_EQ(got[i].repeat, want[i].repeat) << label;
        }
        EXPECT_FALSE(got[i].failed) << label;
    }
}

// ResetForTests is needed after the new level is set, since the manager keeps the level it read
// before. The switch is turned on again because a test may have left it off.
void UseDevice(int apiLevel) {
    AndroidDevice::Reset();
    AndroidDevice::SetApiLevel(apiLevel);
    VibrationManager::ResetForTests();
    Vibration::enabled = true;
}
}  // namespace

class Haptics : public testsupport::EngineFixture {};

TEST_F(Haptics, EachTypeOnOldAndNewDevices) {
    struct Case {
        HapticTypes type;
        std::vector<std::int64_t> timings;
        std::vector<int> amplitudes;
    };
    // Timings alternate wait and buzz in milliseconds, starting with a wait, and the amplitudes
    // line up with them. Success therefore starts at once, buzzes 30 ms at 60, pauses 30 ms, then
    // buzzes 80 ms at 255.
    const std::vector<Case> waveforms = {
        {HapticTypes::LightImpact, {0, 30}, {0, 60}},
        {HapticTypes::MediumImpact, {0, 40}, {0, 120}},
        {HapticTypes::HeavyImpact, {0, 80}, {0, 255}},
        {HapticTypes::Success, {0, 30, 30, 80}, {0, 60, 0, 255}},
        {HapticTypes::Warning, {0, 80, 30, 40}, {0, 255, 0, 120}},
        {HapticTypes::Failure, {0, 40, 30, 40, 30, 80, 30, 30}, {0, 120, 0, 120, 0, 255, 0, 60}},
    };
    // 25 and 26 are the two sides of the switch to vibration effects; 21 and 33 lie well away from
    // it.
    for (int level : {21, 25, 26, 33}) {
        const bool effects = level >= 26;
        const std::string label = "API " + std::to_string(level);
        for (const Case& c : waveforms) {
            UseDevice(level);
            Vibration::Vibrate(c.type);
            // Below 26 the same timings go out as a pattern with no amplitudes, so the strength is
            // lost and the rhythm stays.
            if (effects)
                ExpectCalls({{"VibrateWaveform", c.timings, c.amplitudes, -1}}, label);
            else
                ExpectCalls({{"VibratePattern", c.timings, {}, -1}}, label);
        }
        UseDevice(level);
        Vibration::Vibrate(HapticTypes::Selection);
        if (effects)
            ExpectCalls({{"VibrateOneShot", {30}, {60}}}, label + " selection");
        else
            ExpectCalls({{"Vibrate", {30}, {}}}, label + " selection");

        UseDevice(level);
        Vibration::Vibrate(HapticTypes::None);
        // A number with no haptic of its own must stay as silent as None.
        Vibration::Vibrate(static_cast<HapticTypes>(42));
        ExpectCalls({}, label + " none");

        UseDevice(level);
        Vibration::Vibrate();
        // The cast picks the overload that takes a duration. Plain calls stay "Vibrate" even from
        // level 26 on, with 40 ms as the length when none is given.
        Vibration::Vibrate(std::int64_t{15});
        ExpectCalls({{"Vibrate", {40}, {}}, {"Vibrate", {15}, {}}}, label + " plain");
    }
}

TEST_F(Haptics, ApiLevelComesFromTheDeviceAndIsKept) {
    UseDevice(25);
    EXPECT_EQ(VibrationManager::AndroidSDKVersion(), 25);
    // The second read still gives 25 because the level was cached by the first one; the reset
    // makes the next read ask the device again.
    AndroidDevice::SetApiLevel(30);
    EXPECT_EQ(VibrationManager::AndroidSDKVersion(), 25);
    VibrationManager::ResetForTests();
    EXPECT_EQ(VibrationManager::AndroidSDKVersion(), 30);
}

TEST_F(Haptics, ImpactNotificationAndSelectionMapToHapticTypes) {
    struct Case {
        void (*call)();
        std::vector<int> amplitudes;
    };
    const std::vector<Case> cases = {
        {[] { Vibration::Impact(ImpactFeedback::Light); }, {0, 60}},
        {[] { Vibration::Impact(ImpactFeedback::Medium); }, {0, 120}},
        {[] { Vibration::Impact(ImpactFeedback::Heavy); }, {0, 255}},
        {[] { Vibration::Notification(NotificationFeedback::Success); }, {0, 60, 0, 255}},
        {[] { Vibration::Notification(NotificationFeedback::Warning); }, {0, 255, 0, 120}},
        {[] { Vibration::Notification(NotificationFeedback::Error); }, {0, 120, 0, 120, 0, 255, 0, 60}},
        {[] { Vibration::SelectionUpdate(); }, {60}},
    };
    for (const Case& c : cases) {
        UseDevice(33);
        c.call();
        // Stops the test before the index below could read an empty record.
        ASSERT_EQ(AndroidDevice::calls().size(), 1u);
        EXPECT_EQ(AndroidDevice::calls()[0].amplitudes, c.amplitudes);
    }
    UseDevice(33);
    Vibration::Impact(static_cast<ImpactFeedback>(3));
    Vibration::Notification(static_cast<NotificationFeedback>(3));
    ExpectCalls({}, "out of range");
}

TEST_F(Haptics, SwitchOffSilencesAllButCancel) {
    UseDevice(33);
    Vibration::enabled = false;
    Vibration::Vibrate(HapticTypes::Success);
    Vibration::Vibrate();
    Vibration::Vibrate(std::int64_t{10});
    Vibration::Impact(ImpactFeedback::Heavy);
    // Cancel ignores the switch, so it is the one call left in the record.
    Vibration::Cancel();
    ExpectCalls({{"Cancel", {}, {}}}, "switched off");
}

TEST_F(Haptics, DelayedVibrationTestsTheSwitchWhenCalledAndWhenItFires) {
    auto* host = Make("host")->AddComponent<engine::Component>();
    struct Case {
        bool enabledAtCall;
        bool enabledAtFire;
        bool vibrates;
    };
    // The second case proves the check at firing time. The third proves the check at call time:
    // switching on afterwards does not bring back a request made while off.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        UseDevice(33);
        Vibration::enabled = c.enabledAtCall;
        Vibration::VibrateDelayed(HapticTypes::Warning, 0.5f, *host);
        Vibration::enabled = c.enabledAtFire;
        // A tick is 1/120 s, so 0.5 s is 60 ticks: nothing after 59, the vibration on the next.
        Tick(59);
        EXPECT_TRUE(AndroidDevice::calls().empty());
        Tick(1);
        EXPECT_EQ(AndroidDevice::calls().size(), c.vibrates ? 1u : 0u) << c.enabledAtCall << c.enabledAtFire;
    }
    UseDevice(33);
    Vibration::VibrateDelayed(0.25f, *host);
    Vibration::VibrateDelayed(std::int64_t{12}, 0.25f, *host);
    // Both delays of 0.25 s end on tick 30, and the calls must arrive in the order they were
    // requested.
    Tick(30);
    ExpectCalls({{"Vibrate", {40}, {}}, {"Vibrate", {12}, {}}}, "plain delayed");
}
