/*
 * Checks the run checker against a hand-made run, without starting the game. Each case takes a
 * fresh copy of a run that passes, spoils it, and hands it to CheckRun, whose problems are joined
 * into one text and searched for the expected sentence. The transcript, the end line and the save
 * describe the same three visits, so a change to one of them has to be carried through the others
 * or unrelated cases begin to fail. CheckSave is reached through CheckRun.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/Var.h"
#include "platform/Json.h"
#include "soak/SoakCheck.h"

namespace {

using soak::RunResult;

// A save as the game writes it after the crafted run below: level 2, 100 dollars.
std::string SaveText(int overallLevel = 2, double money = 100) {
    // Goes through the game's own serializer, so the text follows the current save format. The
    // cases that damage the save search for exact pieces of it, such as "amount": 100.0, and so
    // depend on how Dump spaces and prints.
    Var::GameSaveData save;
    save.saveVersion = std::string(Var::SAVE_VERSION);
    save.levelPack.overallLevel = overallLevel;
    save.currency = {Var::Currency(Var::CurrencyType::Dollars, money)};
    return engine::Dump(engine::ToJson(save));
}

// The counts have to add up with GoodRun's lines: 3 visits are 2 completed and 1 failed, and the
// failed one appears under no grade, so the grades sum to 2.
const char* const END_LINE =
    "pelmora: ran 9000 frames (75 s of game time), scene 'Game', state MainMenu, overall level 2, visits 3, "
    "completed 2, failed 1, money 100, grades Yuck 0 Bad 0 Good 1 Great 0 Perfect 1";

// Three visits: a completed one, a game over that repeats the level, and one that paid 20 at a price.
RunResult GoodRun() {
    RunResult run;
    run.out = std::string("visit 1: level 1, grade Good, stars 2, money 40, spent 0\n") +
              "visit 2: level 2, grade failed, stars 0, money 40, spent 0\n" +
              "visit 3: level 2, grade Perfect, stars 3, money 100, spent 20\n" + END_LINE + "\n";
    // An ordinary warning on standard error, kept in the good run to show that only sanitizer
    // markers there count as a problem.
    run.err = "[warning] Remote tuning value \"blendTime\" ignored (expected a number), keeping the default\n";
    run.saveText = SaveText();
    return run;
}

// Changes the first occurrence only, so a pattern needs enough context to pick its line. A pattern
// that is not found fails the test, which keeps a case from going on with an unspoiled run; the
// assertion leaves this helper, not the whole test.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The last visit (which spent 20) ends with this balance, and the end line and the save agree.
void EndWithMoney(RunResult& run, const std::string& money) {
    // The ", spent 20" tail singles out visit 3 and "failed 1" below singles out the end line. All
    // three places change together so that the only thing left to judge is the fall from 40: a
    // balance of 20 is covered by the 20 spent, 10 is not.
    Replace(run.out, "money 100, spent 20", "money " + money + ", spent 20");
    Replace(run.out, "failed 1, money 100,", "failed 1, money " + money + ",");
    run.saveText = SaveText(2, std::stod(money));
}

struct RunCase {
    const char* name;
    std::function<void(RunResult&)> spoil;
    const char* expected;  // a problem that must be named; "" for a run that passes
    const char* unexpected = nullptr;  // a problem that must not be named
};

class SoakCheckTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(SoakCheckTest, NamesWhatIsWrongWithTheRun) {
    RunResult run = GoodRun();
    GetParam().spoil(run);
    // The expected count stays at 3 in every case, so removing a visit line also brings up the
    // missing-visit problem.
    const std::vector<std::string> problems = soak::CheckRun(run, 3);
    std::string all;
    for (const std::string& problem : problems) all += problem + "\n";
    // A passing case demands an empty list, while a failing one asks only that its sentence be
    // among the problems, because one defect often causes several.
    if (std::string(GetParam().expected).empty()) {
        EXPECT_TRUE(problems.empty()) << all;
    } else {
        EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
    }
    // Guards against a false follow-on complaint, which the search for the expected sentence alone
    // would not notice.
    if (GetParam().unexpected) {
        EXPECT_EQ(all.find(GetParam().unexpected), std::string::npos) << all;
    }
}

// Most cases make a single change and rely on the rest of the run being sound. The lambda at the
// end turns each case's name into its test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Transcripts, SoakCheckTest,
    ::testing::Values(
        RunCase{"Good", [](RunResult&) {}, ""},
        RunCase{"MissingVisit",
                [](RunResult& r) { Replace(r.out, "visit 2: level 2, grade failed, stars 0, money 40, spent 0\n", ""); },
                "visit 2 was expected"},
        RunCase{"TooFewVisits",
                [](RunResult& r) { Replace(r.out, "visit 3: level 2, grade Perfect, stars 3, money 100, spent 20\n", ""); },
                "2 of 3 visits were reported"},
        RunCase{"MoneyLost", [](RunResult& r) { Replace(r.out, "money 40, spent 0\nvisit 3", "money 39, spent 0\nvisit 3"); },
                "visit 2: money fell from 40 to 39 but the visit spent only 0"},
        RunCase{"MoneyLostBeyondPrices", [](RunResult& r) { EndWithMoney(r, "10"); },
                "visit 3: money fell from 40 to 10 but the visit spent only 20"},
        RunCase{"MoneyTakenByPrices", [](RunResult& r) { EndWithMoney(r, "20"); }, ""},
        RunCase{"LevelBackwards", [](RunResult& r) { Replace(r.out, "visit 3: level 2", "visit 3: level 1"); },
                "visit 3: the level went back from 2 to 1"},
        RunCase{"MalformedVisit", [](RunResult& r) { Replace(r.out, "stars 2, money 40", "stars 2, money nan"); },
                "a visit line is not well-formed: visit 1"},
        RunCase{"StarsOnAGameOver", [](RunResult& r) { Replace(r.out, "grade failed, stars 0", "grade failed, stars 1"); },
                "a visit line is not well-formed: visit 2"},
        RunCase{"EndCountsWrong", [](RunResult& r) { Replace(r.out, "completed 2, failed 1", "completed 3, failed 0"); },
                "the end line counts visits 3, completed 3, failed 0; the visit lines show 3, 2, 1"},
        RunCase{"EndGradesWrong", [](RunResult& r) { Replace(r.out, "Good 1 Great 0", "Good 0 Great 1"); },
                "the end line counts grades Yuck 0, Bad 0, Good 0, Great 1, Perfect 1; the visit lines show Yuck 0, "
                "Bad 0, Good 1, Great 0, Perfect 1"},
        RunCase{"NoEndLine", [](RunResult& r) { Replace(r.out, END_LINE, ""); }, "there is no end line"},
        RunCase{"NullInTheSave",
                [](RunResult& r) { Replace(*r.saveText, "\"amount\": 100.0", "\"amount\": null"); },
                "SaveData.json holds null at (top level).currency[0].amount"},
        RunCase{"InfiniteNumberInTheSave",
                [](RunResult& r) { Replace(*r.saveText, "\"amount\": 100.0", "\"amount\": 1e999"); },
                "SaveData.json is not JSON"},
        RunCase{"NaNTextInTheSave", [](RunResult& r) { Replace(*r.saveText, "\"amount\": 100.0", "\"amount\": NaN"); },
                "SaveData.json is not JSON"},
        RunCase{"IgnoredValueInTheSave",
                [](RunResult& r) { Replace(*r.saveText, "\"overallStage\": 0", "\"overallStage\": \"many\""); },
                "the game's save reader says: Save file"},
        RunCase{"FreshSave", [](RunResult& r) { r.saveText = SaveText(0, 100); },
                "SaveData.json is a fresh record (overall level 0) after completed visits"},
        RunCase{"SaveMoneyNotReported", [](RunResult& r) { r.saveText = SaveText(2, 60); },
                "SaveData.json holds money 60, the last visit reported 100"},
        RunCase{"NoSave", [](RunResult& r) { r.saveText.reset(); }, "there is no SaveData.json"},
        // Stuck in the third visit after its money was saved: the save is ahead of the last line.
        RunCase{"StuckExit",
                [](RunResult& r) {
                    // Leaves visit 2 with its 40 as the last one reported while the save still
                    // holds 100. With the visit and the end line gone the run does not count as
                    // whole, so that difference must not be reported; "holds money" is therefore
                    // the unexpected text.
                    Replace(r.out, "visit 3: level 2, grade Perfect, stars 3, money 100, spent 20\n", "");
                    Replace(r.out, END_LINE, "");
                    r.exitStatus = 3;
                    r.err += "pelmora: autoplay stuck: state LevelComplete, screens [LevelCompleteScreen], tried Continue\n";
                },
                "the player got stuck (exit status 3): pelmora: autoplay stuck: state LevelComplete", "holds money"},
        RunCase{"SanitizerReport",
                [](RunResult& r) {
                    // Status 1 gives a problem of its own, and the sanitizer line has to be quoted
                    // beside it.
                    r.exitStatus = 1;
                    r.err += "==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\n";
                },
                "sanitizer report on standard error: ==4242==ERROR: AddressSanitizer: heap-use-after-free"},
        RunCase{"UndefinedBehaviour",
                [](RunResult& r) { r.err += "src/ui/Wheel.cpp:12:5: runtime error: signed integer overflow\n"; },
                "sanitizer report on standard error: src/ui/Wheel.cpp:12:5: runtime error"},
        RunCase{"TimedOut",
                [](RunResult& r) {
                    // The transcript stays complete, so the time bound is the only problem found
                    // here. The limit is printed without decimals, as "240".
                    r.timedOut = true;
                    r.timeLimitSeconds = 240;
                },
                "the run did not end within its time bound of 240 s"},
        RunCase{"KilledBySignal", [](RunResult& r) { r.signal = 11; }, "pelmora was ended by signal 11"}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

}  // namespace
