// The simulated publisher SDK: advert callback timing, settings files, remote tuning, analytics.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/PelmoraSdk.h"
#include "platform/Time.h"
#include "support/CraftedInput.h"
#include "support/EngineFixture.h"
#include "support/ScratchMount.h"

using namespace engine;

namespace {

// Points the persistent data path at a temporary folder belonging to the test and resets Pelmora
// on both sides of it, because its settings, recorded calls and pending callbacks are reached
// through static functions and not through an object the fixture could recreate.
class SdkTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Application::SetPersistentDataPath(folder.path());
        Pelmora::ResetForTests();
    }
    void TearDown() override {
        // Tests pass callbacks that capture their own locals by reference, so callbacks still
        // pending are dropped here, before a later frame could run them.
        Pelmora::ResetForTests();
        Application::SetPersistentDataPath("");
        EngineFixture::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line loads it. An existing file of that name is replaced.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    TempFolder folder;
};

TEST_F(SdkTest, InterstitialClosesOnceInALaterFrameAfterItsRealTime) {
    int closed = 0;
    Tick();
    EXPECT_TRUE(Pelmora::showInterstitial("ad_interstitial_level_complete", [&] { ++closed; }));
    EXPECT_EQ(closed, 0);  // never inside the call
    Time::SetTimeScale(0);  // adverts run on real time
    // A default frame is 1/120 s. The advert is still open after 119 frames and closed after 121,
    // which puts its default length at about one real second even though the time scale is 0.
    Tick(119);
    EXPECT_EQ(closed, 0);
    Tick(2);
    EXPECT_EQ(closed, 1);
    // Two more seconds would show a callback that repeats.
    Tick(240);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Pelmora::pendingCallbacks(), 0);
}

TEST_F(SdkTest, ZeroCloseTimeStillWaitsForTheNextFrame) {
    // Only closeAfter is given, and the advert below still reports a reward: keys left out of the
    // settings keep their defaults.
    ASSERT_TRUE(Pelmora::SetAdSettings(Json::parse(R"({"default": {"closeAfter": 0}})")));
    bool earned = false;
    int calls = 0;
    Pelmora::showRewarded("ad_rewarded_bar_upgrade", [&](bool e) {
        earned = e;
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(earned);
}

TEST_F(SdkTest, PlacesFollowTheirSettings) {
    // A place entry names only what differs for that place; the rest comes from "default".
    ASSERT_TRUE(Pelmora::SetAdSettings(Json::parse(R"({
        "default": {"closeAfter": 0.5},
        "places": {"ad_rewarded_bar_upgrade": {"ready": false},
                   "ad_rewarded_bar_claim_x5": {"earned": false},
                   "ad_interstitial_settings_closed": {"shown": false}}})")));
    EXPECT_FALSE(Pelmora::isRewardedAvailable("ad_rewarded_bar_upgrade"));
    EXPECT_TRUE(Pelmora::isRewardedAvailable("ad_rewarded_bar_claim_x5"));

    int interstitialCalls = 0;
    // An advert that is not shown returns false and never calls back; the count is checked at the
    // end, after all the frames have run.
    EXPECT_FALSE(Pelmora::showInterstitial("ad_interstitial_settings_closed", [&] { ++interstitialCalls; }));

    std::vector<std::pair<std::string, bool>> closes;
    // place is captured by value because the loop variable changes before the callbacks run.
    for (const char* place : {"ad_rewarded_bar_upgrade", "ad_rewarded_bar_claim_x5", "ad_rewarded_spin_reward_lucky_wheel"})
        Pelmora::showRewarded(place, [&closes, place](bool e) { closes.push_back({place, e}); });
    Tick();  // the advert that was not ready reports at once, in the next frame
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0], (std::pair<std::string, bool>{"ad_rewarded_bar_upgrade", false}));
    // 60 frames of 0.01 s make 0.6 s: past the 0.5 s set under "default" but short of the built-in
    // second. The "earned" place sets no time of its own, so closing by now shows that it took the
    // default entry's.
    Tick(60, 0.01f);
    ASSERT_EQ(closes.size(), 3u);
    EXPECT_EQ(closes[1], (std::pair<std::string, bool>{"ad_rewarded_bar_claim_x5", false}));
    EXPECT_EQ(closes[2], (std::pair<std::string, bool>{"ad_rewarded_spin_reward_lucky_wheel", true}));
    EXPECT_EQ(interstitialCalls, 0);
}

TEST_F(SdkTest, BadAdvertFilesKeepThePreviousSettings) {
    // An advert is ready unless settings say otherwise, so ready: false here is a visible mark: if
    // a failed load reset the settings, isRewardedAvailable would turn true.
    ASSERT_TRUE(Pelmora::SetAdSettings(Json::parse(R"({"default": {"ready": false}})")));
    // Covers text that does not parse, a root or "places" of the wrong type, a value of the wrong
    // type, a negative time and very deep nesting, which has to end in an error and not in an
    // exhausted stack.
    const std::string bad[] = {"{not json", "[1, 2]", R"({"default": {"ready": "yes"}})",
                               R"({"places": {"x": {"closeAfter": -1}}})", R"({"places": []})",
                               R"({"places": {"x": )" + testsupport::NestedArrays(200000) + "}}"};
    for (const std::string& text : bad) {
        log->Clear();
        Write("ads.json", text);
        EXPECT_FALSE(Pelmora::LoadAdSettings(folder / "ads.json")) << text;
        const auto errors = log->Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find(folder / "ads.json"), std::string::npos) << errors[0];
        EXPECT_FALSE(Pelmora::isRewardedAvailable("any")) << text;
    }
    EXPECT_FALSE(Pelmora::LoadAdSettings(folder / "missing.json"));
    // Clears whatever the missing file logged, so that the single error counted below belongs to
    // the oversized file.
    log->Clear();
    // One byte over the limit is the smallest size that must be refused.
    testsupport::MakeSparseFile(folder / "ads.json", MAX_INPUT_FILE_BYTES + 1);
    EXPECT_FALSE(Pelmora::LoadAdSettings(folder / "ads.json"));
    EXPECT_EQ(log->Texts(LogLevel::Error).size(), 1u);
}

TEST_F(SdkTest, AnAdvertFileWithManyPlacesLoadsQuickly) {
    std::string text = R"({"places": {)";
    for (int i = 0; i < 100000; ++i) text += "\"place" + std::to_string(i) + "\": {\"ready\": false}, ";
    // Every entry from the loop ends in a comma, so this last one is needed to make the JSON
    // valid. It also differs from the others, which shows that entries at both ends of the file
    // are kept apart.
    text += R"("last": {"ready": true}}})";
    Write("ads.json", text);
    ASSERT_TRUE(Pelmora::LoadAdSettings(folder / "ads.json"));
    EXPECT_TRUE(Pelmora::isRewardedAvailable("last"));
    EXPECT_FALSE(Pelmora::isRewardedAvailable("place7"));
}

TEST_F(SdkTest, RemoteTuningComesFromGameSettings) {
    Write("remote_config.json", R"({"other": 1, "game_settings": {"bloodEnabled": 0}})");
    // init itself reads remote_config.json from the persistent data folder. Only the game_settings
    // object is kept; "other" is dropped.
    Pelmora::init({"abcdefg"});
    EXPECT_EQ(Pelmora::remoteGameSettings(), Json::parse(R"({"bloodEnabled": 0})"));

    Write("given.json", R"({"game_settings": {"tovPromoEnabled": 1}})");
    Pelmora::SetRemoteConfigPath(folder / "given.json");  // the program's --remote-config wins
    EXPECT_TRUE(Pelmora::LoadRemoteConfig());
    // The new settings replace the old ones and are not merged with them: bloodEnabled is gone.
    EXPECT_EQ(Pelmora::remoteGameSettings(), Json::parse(R"({"tovPromoEnabled": 1})"));
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
}

TEST_F(SdkTest, BadRemoteConfigurationGivesOneErrorAndTheDefaults) {
    const std::string deepObjects = testsupport::NestedObjects(200000);
    const std::string bad[] = {"{\"game_settings\": ", "[{\"game_settings\": {}}]", "\"text\"",
                               R"({"game_settings": [1]})", R"({"game_settings": "x"})",
                               R"({"game_settings": {"unknown": )" + testsupport::NestedArrays(200000) + "}}",
                               R"({"game_settings": {"unknown": )" + deepObjects + "}}", "(too large)"};
    const std::string path = folder / "remote.json";
    Pelmora::SetRemoteConfigPath(path);
    for (const std::string& text : bad) {
        // Puts in a value that a failed load has to clear. Unlike advert settings, which survive a
        // bad file, remote settings fall back to an empty object.
        Pelmora::SetRemoteGameSettings(Json::parse(R"({"kept": true})"));
        log->Clear();
        // "(too large)" is a marker and not file content: it selects a file one byte over the size
        // limit.
        if (text == "(too large)") testsupport::MakeSparseFile(path, MAX_INPUT_FILE_BYTES + 1);
        else Write("remote.json", text);
        EXPECT_FALSE(Pelmora::LoadRemoteConfig()) << text;
        const auto errors = log->Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_EQ(Pelmora::remoteGameSettings(), Json::object()) << text;
    }

    // No file at the default place is the ordinary case: defaults, no error.
    Pelmora::SetRemoteConfigPath("");
    log->Clear();
    EXPECT_TRUE(Pelmora::LoadRemoteConfig());
    EXPECT_TRUE(log->Texts(LogLevel::Error).empty());
    // A file named on the command line that is not there is worth an error.
    Pelmora::SetRemoteConfigPath(folder / "nowhere.json");
    EXPECT_FALSE(Pelmora::LoadRemoteConfig());
    EXPECT_EQ(log->Texts(LogLevel::Error).size(), 1u);
}

TEST_F(SdkTest, StartUpProgressRisesOverItsFrames) {
    EXPECT_FLOAT_EQ(Pelmora::initializedProgress(), 0);
    // With four start-up frames each Tick adds a quarter, and progress then stays at 1. Quarters
    // are exact in a float, so the list can be compared with plain equality.
    Pelmora::SetInitFrames(4);
    Pelmora::init({"abcdefg"});
    // The banner is requested before any start-up frame has run, and counts as shown at once.
    Pelmora::showBanner();
    EXPECT_TRUE(Pelmora::bannerShown());
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Tick();
        seen.push_back(Pelmora::initializedProgress());
    }
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 1, 1}));
    EXPECT_EQ(Pelmora::calls()[0], (PelmoraCall{"init", {"abcdefg"}}));
    EXPECT_EQ(Pelmora::calls()[1], (PelmoraCall{"showBanner", {}}));
}

TEST_F(SdkTest, AMalformedApplicationKeyIsRefusedWithOneError) {
    // The keys fail by length, by a capital, a digit or a space. In UTF-8 the é takes two bytes,
    // so the last key is seven bytes long and only a check of its characters refuses it.
    for (const char* key : {"", "abcdef", "abcdefgh", "Abcdefg", "abc1efg", "abc efg", "abcdéf"}) {
        Pelmora::ResetForTests();
        log->Clear();
        Pelmora::init({key});
        EXPECT_FALSE(Pelmora::isInitialized()) << '"' << key << '"';
        Tick(3);
        EXPECT_EQ(Pelmora::initializedProgress(), 0) << key;
        EXPECT_EQ(log->Texts(LogLevel::Error),
                  (std::vector<std::string>{
                      "Pelmora: the application key must be seven lower-case letters; the SDK is not started"}))
            << key;
    }
    Pelmora::ResetForTests();
    Pelmora::init({"zyxwvut"});
    EXPECT_TRUE(Pelmora::isInitialized());
}

TEST_F(SdkTest, LevelAnalyticsAreKeptAndAppendedAsJsonLines) {
    Pelmora::trackLevelStarted(3);
    Pelmora::trackLevelFailed(3, 0);
    Pelmora::trackLevelCompleted(4, 0);
    // The last field says whether the event has a score. It is what separates a started level,
    // whose line has no score, from a score of 0, which is written out.
    const std::vector<PelmoraAnalyticsEvent> expected{
        {"level_started", 3, 0, false}, {"level_failed", 3, 0, true}, {"level_completed", 4, 0, true}};
    EXPECT_EQ(Pelmora::analytics(), expected);
    EXPECT_EQ(File::ReadAllText(folder / "analytics.jsonl"),
              std::string("{\"event\":\"level_started\",\"level\":3}\n"
                          "{\"event\":\"level_failed\",\"level\":3,\"score\":0}\n"
                          "{\"event\":\"level_completed\",\"level\":4,\"score\":0}\n"));
}

// On a disk that fills up, lost lines are said once and the file never keeps a fragment of a line
// that a later line would run into.
TEST_F(SdkTest, AnAnalyticsLineThatDoesNotFitIsLeftOutWholeAndSaidOnce) {
    // The small file system is mounted over the test's own folder, so analytics.jsonl lands on it.
    // As a local it is destroyed before the fixture's folder is.
    testsupport::ScratchMount disk(folder.path(), 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs to fill: " << disk.error();
    // Counts the lines and checks that each parses as JSON. getline also returns a last line
    // without a newline, so a fragment at the end of the file is caught too.
    const auto wholeLines = [this] {
        std::istringstream text(File::ReadAllText(folder / "analytics.jsonl").value_or(""));
        int lines = 0;
        for (std::string line; std::getline(text, line); ++lines)
            EXPECT_TRUE(TryParse(line).has_value()) << "a torn line: " << line;
        return lines;
    };
    // The file ends a few bytes before a page boundary, so the next line fits only in part.
    ASSERT_TRUE(File::WriteAllText(folder / "analytics.jsonl", "{\"pad\":\"" + std::string(4096 - 32, 'x') + "\"}\n"));
    // The padding line is 8 + 4064 + 3 = 4075 bytes, which leaves 21 in its 4096-byte page. The
    // next event line needs 43, so part of it could still be written on the full disk.
    ASSERT_TRUE(disk.Fill()) << disk.error();

    Pelmora::trackLevelStarted(12345678);
    // A second line is lost here, yet the log below must hold only one warning.
    Pelmora::trackLevelCompleted(12345678, 0);
    EXPECT_EQ(wholeLines(), 1);
    const std::string analytics = folder / "analytics.jsonl";
    EXPECT_EQ(log->Texts(LogLevel::Warning),
              std::vector<std::string>{"Pelmora: cannot append analytics to " + analytics + " (cannot append to " +
                                       analytics + ": No space left on device)"});
    EXPECT_EQ(Pelmora::analytics().size(), 2u);  // kept in memory

    // With room again, appending resumes on a line of its own: the padding line and this event
    // make two. The two lost events are not written afterwards.
    disk.Empty();
    Pelmora::trackLevelFailed(3, 0);
    EXPECT_EQ(wholeLines(), 2);
}

TEST_F(SdkTest, ConsentRatingAndPromotionAreRecorded) {
    EXPECT_EQ(Pelmora::remoteConfig().runtime.status, 0);
    Pelmora::revokeGdprConsent();
    EXPECT_TRUE(Pelmora::showCustomRateAppPopup());
    auto* promo = Make("Promo")->AddComponent<PelmoraPromoPanel>();
    promo->Show();
    EXPECT_TRUE(promo->shown());
    promo->Hide();
    EXPECT_FALSE(promo->shown());
    // The list is compared whole, so it also shows that reading remoteConfig is not recorded as a
    // call, while the panel's calls join the same record under the "tovPromo." prefix.
    const std::vector<PelmoraCall> expected{
        {"revokeGdprConsent", {}}, {"showCustomRateAppPopup", {}}, {"tovPromo.Show", {}}, {"tovPromo.Hide", {}}};
    EXPECT_EQ(Pelmora::calls(), expected);
}

TEST_F(SdkTest, ResetDropsPendingCallbacks) {
    int closed = 0;
    Pelmora::showInterstitial("ad_interstitial_level_complete", [&] { ++closed; });
    Pelmora::ResetForTests();
    // 300 frames are 2.5 s, well past the advert's default second, so a callback that survived the
    // reset would have run.
    Tick(300);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(Pelmora::calls().empty());
}

}  // namespace
