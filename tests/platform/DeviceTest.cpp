// The simulated device: vibrator calls by API level, the system text, links and quitting.

#include <gtest/gtest.h>

#include "platform/AndroidDevice.h"
#include "platform/Files.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The device's state and its call record are static, so they are reset on both sides of a test.
// The quit flag is cleared as well, since it would otherwise stay set for the tests that follow.
class DeviceTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AndroidDevice::Reset();
    }
    void TearDown() override {
        AndroidDevice::Reset();
        Application::ClearQuit();
        EngineFixture::TearDown();
    }
};

TEST_F(DeviceTest, EffectsNeedApiLevel26) {
    struct Case {
        int level;
        bool refused;
    };
    // The levels sit just below the limit, on it and well above it. A refused call is still
    // recorded, with failed set, so both calls appear at each level.
    for (const Case c : {Case{25, true}, Case{26, false}, Case{33, false}}) {
        // The record and the log are emptied per level, so the counts below belong to this level
        // alone: two errors at 25, one for each refused call.
        AndroidDevice::ClearRecord();
        log->Clear();
        AndroidDevice::SetApiLevel(c.level);
        AndroidDevice::VibrateOneShot(30, 60);
        AndroidDevice::VibrateWaveform({0, 30, 30, 80}, {0, 60, 0, 255}, -1);
        const auto& calls = AndroidDevice::calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].name, "VibrateOneShot");
        EXPECT_EQ(calls[0].args, (std::vector<std::int64_t>{30}));
        EXPECT_EQ(calls[0].amplitudes, (std::vector<int>{60}));
        EXPECT_EQ(calls[1].name, "VibrateWaveform");
        EXPECT_EQ(calls[1].repeat, -1);
        EXPECT_EQ(calls[0].failed, c.refused) << "level " << c.level;
        EXPECT_EQ(calls[1].failed, c.refused) << "level " << c.level;
        EXPECT_EQ(log->Texts(LogLevel::Error).size(), c.refused ? 2u : 0u) << "level " << c.level;
        EXPECT_EQ(AndroidDevice::HasAmplitudeControl(), !c.refused);
    }
}

TEST_F(DeviceTest, PlainVibrationWorksOnEveryLevelAndIsRecorded) {
    AndroidDevice::SetApiLevel(21);
    AndroidDevice::Vibrate(40);
    // The overload taking a list is recorded under its own name, "VibratePattern", with the
    // timings as arguments.
    AndroidDevice::Vibrate({0, 40, 30, 40}, -1);
    AndroidDevice::Cancel();
    const auto& calls = AndroidDevice::calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "Vibrate");
    EXPECT_EQ(calls[0].args, (std::vector<std::int64_t>{40}));
    EXPECT_EQ(calls[1].name, "VibratePattern");
    EXPECT_EQ(calls[1].args, (std::vector<std::int64_t>{0, 40, 30, 40}));
    EXPECT_EQ(calls[2].name, "Cancel");
    for (const auto& c : calls) EXPECT_FALSE(c.failed);
}

// A reset device reports level 33, high enough for effects, so these refusals come from the
// arguments and not from the level.
TEST_F(DeviceTest, ArgumentsThePlatformRejectsAreRefused) {
    AndroidDevice::VibrateWaveform({0, 30}, {0}, -1);      // lengths differ
    AndroidDevice::VibrateWaveform({0, 30}, {0, 60}, 2);   // repeat past the end
    AndroidDevice::VibrateOneShot(30, 0);                  // amplitude 0 is not a vibration
    // The repeat index must lie inside the pattern. Index 5 is past its two entries.
    AndroidDevice::Vibrate({0, 30}, 5);
    for (const auto& c : AndroidDevice::calls()) EXPECT_TRUE(c.failed) << c.name;
    // Also guards the loop above, which would pass on an empty record.
    EXPECT_EQ(log->Texts(LogLevel::Error).size(), 4u);
}

TEST_F(DeviceTest, OperatingSystemTextCarriesTheLevel) {
    EXPECT_EQ(AndroidDevice::apiLevel(), 33);
    EXPECT_EQ(AndroidDevice::operatingSystem(), "Android OS 13 / API-33 (TQ3A.230901.001/10750268)");
    AndroidDevice::SetApiLevel(25);
    const std::string os = AndroidDevice::operatingSystem();
    // Takes three characters after the first hyphen of the text, so a two-digit level comes with
    // the space that follows it.
    EXPECT_EQ(os.substr(os.find('-') + 1, 3), "25 ");  // where the vibration facade reads it
    // Level 0 is ignored and the previous 25 stays.
    AndroidDevice::SetApiLevel(0);
    EXPECT_EQ(AndroidDevice::apiLevel(), 25);
}

TEST_F(DeviceTest, UrlsAreRecordedAndQuitEndsTheLoop) {
    const std::string url = "market://details?id=x; rm -rf ~";
    AndroidDevice::OpenURL(url);
    AndroidDevice::Quit();
    ASSERT_EQ(AndroidDevice::calls().size(), 2u);
    // The link is stored character for character, including the spaces and the semicolon.
    EXPECT_EQ(AndroidDevice::calls()[0].text, url);
    EXPECT_EQ(AndroidDevice::calls()[1].name, "Quit");
    // Quitting through the device raises the application's own quit flag.
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(AndroidDevice::applicationIdentifier(), Application::identifier());
}

}  // namespace
