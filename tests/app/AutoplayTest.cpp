// The scripted player run through the program: visit lines, the end line, the same run for the
// same seed, and the stuck exit.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramOptions.h"
#include "app/Runner.h"
#include "app/autoplay/AutoPlayer.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/TempFolder.h"

namespace {

struct Outcome {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the program on a fresh data folder; `afterFrame` may meddle with the run.
Outcome Play(const std::vector<std::string>& extra, const std::function<void(long long)>& afterFrame = {}) {
    TempFolder data;
    std::vector<std::string> args = {"--data-dir", data.path(), "--headless", "--log-level", "none"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto parsed = app::ParseOptions(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    Outcome run;
    if (!parsed.options) return run;
    std::ostringstream out, err;
    run.status = app::RunGame(*parsed.options, out, err, afterFrame);
    run.out = out.str();
    run.err = err.str();
    engine::Input::SetDriver(nullptr);
    engine::Application::SetPersistentDataPath("");
    engine::Debug::SetStderrLevel(engine::LogLevel::Warning);
    engine::ProcessState::ResetAll();
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AutoplayTest, AFreshFolderPlaysTheAskedVisitsWithOneLinePerVisitAndTheSummary) {
    const Outcome first = Play({"--autoplay", "3", "--seed", "5"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<std::string> lines = Lines(first.out);
    ASSERT_EQ(lines.size(), 4u) << first.out;
    const std::regex visit(
        R"(visit ([0-9]+): level ([0-9]+), grade (Yuck|Bad|Good|Great|Perfect|failed), stars ([0-3]), money (-?[0-9.]+), spent ([0-9.]+))");
    int completed = 0;
    for (int i = 0; i < 3; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[static_cast<std::size_t>(i)], m, visit)) << lines[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::stoi(m[1]), i + 1);
        EXPECT_GE(std::stoi(m[2]), 1);
        if (m[3] == "failed") EXPECT_EQ(m[4], "0");
        else ++completed;
    }
    // The first customer of a fresh save is level 1.
    EXPECT_EQ(lines[0].rfind("visit 1: level 1,", 0), 0u) << lines[0];
    const std::regex end(
        R"(pelmora: ran [0-9]+ frames .*, visits 3, completed ([0-9]+), failed ([0-9]+), money (-?[0-9.]+), )"
        R"(grades Yuck ([0-9]+) Bad ([0-9]+) Good ([0-9]+) Great ([0-9]+) Perfect ([0-9]+))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[3], m, end)) << lines[3];
    EXPECT_EQ(std::stoi(m[1]), completed);
    EXPECT_EQ(std::stoi(m[2]), 3 - completed);
    // Each served visit counted under its grade.
    const char* const grades[] = {"Yuck", "Bad", "Good", "Great", "Perfect"};
    for (int g = 0; g < 5; ++g) {
        int seen = 0;
        for (int i = 0; i < 3; ++i)
            if (lines[static_cast<std::size_t>(i)].find(std::string("grade ") + grades[g] + ",") != std::string::npos) ++seen;
        EXPECT_EQ(std::stoi(m[4 + g]), seen) << grades[g];
    }

    // The same seed plays the same run; the failures asked for change it.
    EXPECT_EQ(Play({"--autoplay", "3", "--seed", "5"}).out, first.out);
}

TEST(AutoplayTest, AGameThatTakesNoInputIsReportedStuckWithExitThree) {
    // Input that never reaches the game: the player presses, nothing happens.
    const Outcome run = Play({"--autoplay", "2"}, [](long long) { engine::Input::SetDriver(nullptr); });
    EXPECT_EQ(run.status, 3);
    const std::vector<std::string> errors = Lines(run.err);
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_EQ(errors[0].rfind("pelmora: autoplay stuck: no progress for 60 s of game time in state BarUpgradeTutorial, "
                              "open screens: BarUpgradeScreen",
                              0),
              0u)
        << errors[0];
    EXPECT_NE(errors[0].find("last tried: pressed "), std::string::npos) << errors[0];
    EXPECT_NE(run.out.find(", visits 0, completed 0, failed 0, money 0, grades Yuck 0 Bad 0 Good 0 Great 0 Perfect 0\n"),
              std::string::npos)
        << run.out;
}

// Plays `visits` without deliberate failures on a remote tuning file and, when given, an ads
// file; the run must end by itself with every visit played.
void ExpectPlayedThrough(const std::string& remoteJson, const std::string& adsJson, int visits, int seed) {
    TempFolder files;
    const std::string remote = files.path() + "/remote.json";
    ASSERT_TRUE(engine::File::WriteAllText(remote, remoteJson));
    std::vector<std::string> args = {"--autoplay",      std::to_string(visits), "--autoplay-fail", "0",
                                     "--seed",          std::to_string(seed),   "--remote-config", remote};
    if (!adsJson.empty()) {
        const std::string ads = files.path() + "/ads.json";
        ASSERT_TRUE(engine::File::WriteAllText(ads, adsJson));
        args.insert(args.end(), {"--ads", ads});
    }
    const Outcome run = Play(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(", visits " + std::to_string(visits) + ", "), std::string::npos) << run.out;
}

// Tuning may let the mega wheel spin for adverts without end; the player takes a few spins, then
// waits for the way out, so the third customer's wheel ends its visit.
TEST(AutoplayTest, AMegaWheelWithoutEndIsLeftAfterAFewSpins) {
    ExpectPlayedThrough(R"({"game_settings": {"megaLuckyWheelSpinCount": 2147483647}})",
                        R"({"default": {"ready": true, "shown": true, "earned": true, "closeAfter": 0}})", 3, 41);
}

// Slow blends keep a level in play for minutes with nothing else changing on screen; each
// blendable blended counts as progress, so such a level is played out, not called stuck.
TEST(AutoplayTest, ALevelOfManySlowBlendsIsNotCalledStuck) {
    ExpectPlayedThrough(R"({"game_settings": {"blendTime": 20}})", "", 4, 3);
}

// Each failed advert on the random offer puts its no-thanks button off again; a player who
// retries every few seconds never sees it, so the pause after presses that did nothing grows.
TEST(AutoplayTest, AWayOutThatEachFailedAdvertPutsOffIsReached) {
    ExpectPlayedThrough(
        R"({"game_settings": {"randomOfferRhytmList": "{\"Items\":[1,2,3]}", "randomOfferNoThanksDelay": 6}})",
        R"({"default": {"ready": true, "shown": true, "earned": false, "closeAfter": 0}})", 3, 3);
}

// An advert may stay up far longer than the stuck watch's 60 s (the ads file allows an hour); the
// game is waiting on it, which is progress, not a stuck player.
TEST(AutoplayTest, AdvertsThatStayUpPastTheStuckWatchAreWaitedFor) {
    ExpectPlayedThrough("{}", R"({"default": {"closeAfter": 70}})", 1, 3);
}

TEST(AutoplayTest, MoneyPrintsWholeAmountsPlainAndOthersWithTwoDecimals) {
    struct Case {
        double amount;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{450, "450"}, Case{-20, "-20"}, Case{12.5, "12.50"}, Case{0.126, "0.13"}})
        EXPECT_EQ(app::autoplay::AutoPlayer::FormatMoney(c.amount), c.text) << c.amount;
}

}  // namespace
