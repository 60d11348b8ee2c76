/*
 * Judges a finished run from its captured output, its exit state and its save, and gives back one
 * sentence per problem. CheckRun first looks at how the process ended, then walks standard output
 * once, tallying the visit lines it can parse and holding each against the one before. The tallies
 * are then compared with the end line, and the save text goes to CheckSave. Checking goes on after
 * most problems, so one run can yield several. CheckSave loads the text into the global
 * Var::gameSaveData, so whatever that held before is replaced.
 */
#include "soak/SoakCheck.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>

#include "data/Var.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace soak {

namespace {

// A decimal number as the player prints it (never NaN or infinity).
const std::string NUMBER = R"((-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?))";

// The grades of served visits, in the order the end line counts them.
const std::array<const char*, 5> GRADES = {"Yuck", "Bad", "Good", "Great", "Perfect"};

// Money compared across lines printed with a few decimals.
constexpr double MONEY_TOLERANCE = 0.01;

// Default stream formatting keeps six significant digits: 100.0 prints as "100", 1234567 as
// "1.23457e+06". It serves messages only; comparisons use the unrounded doubles.
std::string Money(double amount) {
    std::ostringstream text;
    text << amount;
    return text.str();
}

// A final newline adds no empty last line. The carriage return is cut because the line patterns
// must match up to the very end and would refuse a line that still carried one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The first line of standard error that a sanitizer wrote, if any.
std::optional<std::string> SanitizerReport(const std::string& err) {
    // Lines form the outer loop, so the earliest matching line is returned, whichever marker it
    // holds.
    for (const std::string& line : Lines(err))
        for (const char* marker : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:"})
            if (line.find(marker) != std::string::npos) return line;
    return std::nullopt;
}

// The writer turns a NaN or infinite number into null, and the reader refuses numbers out of range,
// so a null is what an unsound number leaves in the file.
void FindNulls(const engine::JsonTree& json, const std::string& path, std::vector<std::string>& problems) {
    // Walks the whole tree and goes on after a find, so every null is named with its place, such
    // as "(top level).currency[0].amount".
    if (json.is_null()) {
        problems.push_back("SaveData.json holds null at " + path);
    } else if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it) FindNulls(it.value(), path + "." + it.key(), problems);
    } else if (json.is_array()) {
        for (size_t i = 0; i < json.size(); ++i) FindNulls(json[i], path + "[" + std::to_string(i) + "]", problems);
    }
}

// Reads the save with the game's reader, its log caught and kept off standard error.
std::vector<std::string> ReadWithGameReader(const std::string& saveText) {
    std::vector<std::string> problems;
    auto capture = std::make_shared<engine::CaptureLogSink>();
    // The level is remembered before it is silenced, so that the caller's setting can be put back
    // afterwards.
    const engine::LogLevel stderrLevel = engine::Debug::StderrLevel();
    engine::Debug::SetStderrLevel(engine::LogLevel::None);
    engine::Debug::AddSink(capture);
    try {
        // Fills the global save as a side effect, and CheckSave reads its values from there. An
        // exception becomes a problem here, which also lets the lines below take the sink out and
        // restore the level.
        Var::gameSaveData.ApplyDataString(saveText);
    } catch (const std::exception& error) {
        problems.push_back(std::string("the game's save reader refuses SaveData.json: ") + error.what());
    }
    engine::Debug::RemoveSink(capture);
    engine::Debug::SetStderrLevel(stderrLevel);
    // Anything logged above plain information counts as a problem, since the reader may ignore a
    // bad value with a warning and carry on without throwing.
    for (const auto& [level, text] : capture->entries)
        if (level != engine::LogLevel::Info) problems.push_back("the game's save reader says: " + text);
    return problems;
}

}  // namespace

std::optional<VisitLine> ParseVisitLine(const std::string& line) {
    // Compiled once, on first use. NUMBER brings exactly one capturing group of its own, so money
    // is group 5 and spent group 6; another capturing group inside NUMBER would shift the indices
    // used below.
    static const std::regex FORM("^visit (\\d+): level (\\d+), grade (Yuck|Bad|Good|Great|Perfect|failed), stars ([0-3]), money " +
                                 NUMBER + ", spent " + NUMBER + "$");
    std::smatch match;
    if (!std::regex_match(line, match, FORM)) return std::nullopt;
    VisitLine visit;
    // The pattern guarantees digits but not their range: a visit number of 99999999999 matches and
    // makes stoi throw. Stars can stay outside the try because the pattern allows a single digit
    // from 0 to 3.
    try {
        visit.visit = std::stoi(match[1]);
        visit.level = std::stoi(match[2]);
    } catch (const std::exception&) {
        return std::nullopt;  // out of int range
    }
    visit.grade = match[3];
    visit.stars = std::stoi(match[4]);
    visit.money = std::strtod(match[5].str().c_str(), nullptr);
    visit.spent = std::strtod(match[6].str().c_str(), nullptr);
    // Text such as 1e999 fits NUMBER yet overflows to infinity in strtod, so finiteness is tested
    // after the conversion. A negative balance passes, for CheckRun to report as a problem of its
    // own, while a negative spent makes the line malformed.
    if (!std::isfinite(visit.money) || !std::isfinite(visit.spent) || visit.spent < 0) return std::nullopt;
    if (visit.grade == "failed" && visit.stars != 0) return std::nullopt;
    return visit;
}

std::optional<EndCounts> ParseEndCounts(const std::string& line) {
    // The loose ".*" takes in the frame count, scene and state, so only the part from the visit
    // counts on is held to a fixed form. Money is group 4 and the grades are groups 5 to 9, in the
    // order of GRADES.
    static const std::regex FORM("^pelmora: ran .*, visits (\\d+), completed (\\d+), failed (\\d+), money " + NUMBER +
                                 ", grades Yuck (\\d+) Bad (\\d+) Good (\\d+) Great (\\d+) Perfect (\\d+)$");
    std::smatch match;
    if (!std::regex_match(line, match, FORM)) return std::nullopt;
    EndCounts counts;
    try {
        counts.visits = std::stoi(match[1]);
        counts.completed = std::stoi(match[2]);
        counts.failed = std::stoi(match[3]);
        for (std::size_t i = 0; i < counts.grades.size(); ++i) counts.grades[i] = std::stoi(match[5 + i]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    counts.money = std::strtod(match[4].str().c_str(), nullptr);
    if (!std::isfinite(counts.money)) return std::nullopt;
    return counts;
}

std::vector<std::string> CheckRun(const RunResult& run, int expectedVisits) {
    std::vector<std::string> problems;
    // One verdict at most comes from this chain. The time-out is tested first so that a run killed
    // at its bound is not also reported for the signal or status the kill left behind.
    if (run.timedOut) {
        problems.push_back("the run did not end within its time bound of " + Money(run.timeLimitSeconds) +
                           " s and was killed");
    } else if (run.signal != 0) {
        problems.push_back("pelmora was ended by signal " + std::to_string(run.signal));
    } else if (run.exitStatus == 3) {
        std::string stuck = "no stuck line on standard error";
        // Each match overwrites the one before, so the last stuck line is quoted, or the fallback
        // text if there is none.
        for (const std::string& line : Lines(run.err))
            if (line.rfind("pelmora: autoplay stuck:", 0) == 0) stuck = line;
        problems.push_back("the player got stuck (exit status 3): " + stuck);
    } else if (run.exitStatus != 0) {
        problems.push_back("pelmora exited with status " + std::to_string(run.exitStatus));
    }
    // Stands outside the chain above, so a report is quoted beside an exit status or signal, and
    // is found even when the process exited with 0.
    if (auto report = SanitizerReport(run.err)) problems.push_back("sanitizer report on standard error: " + *report);

    // The visits, in order, each one sound against the one before.
    std::optional<VisitLine> last;
    int reported = 0, completed = 0, failed = 0;
    std::array<int, 5> grades{};
    // After one gap every later number is off as well, so only the first mismatch is reported.
    bool orderReported = false;
    std::optional<EndCounts> end;
    for (const std::string& line : Lines(run.out)) {
        if (line.rfind("pelmora: ran ", 0) == 0) {
            // A later end line replaces an earlier one. A malformed one leaves end empty, so the
            // missing end line is reported too unless the run timed out.
            end = ParseEndCounts(line);
            if (!end) problems.push_back("the end line has no well-formed visit counts: " + line);
            continue;
        }
        // The prefix is deliberately short: a damaged line that still begins with "visit" is
        // reported as malformed instead of being skipped as other output.
        if (line.rfind("visit", 0) != 0) continue;
        const std::optional<VisitLine> visit = ParseVisitLine(line);
        if (!visit) {
            problems.push_back("a visit line is not well-formed: " + line);
            continue;
        }
        // Counts well-formed lines only, and is also the number the next visit should carry. If
        // the line of visit 2 is missing, visit 3 arrives as the second and the message says that
        // visit 2 was expected.
        ++reported;
        (visit->grade == "failed" ? failed : completed) += 1;
        for (std::size_t i = 0; i < GRADES.size(); ++i)
            if (visit->grade == GRADES[i]) ++grades[i];
        if (visit->visit != reported && !orderReported) {
            problems.push_back("visit " + std::to_string(reported) + " was expected, the player reported: " + line);
            orderReported = true;
        }
        const std::string which = "visit " + std::to_string(visit->visit) + ": ";
        const int previousLevel = last ? last->level : 0;
        const double previousMoney = last ? last->money : 0;  // a fresh folder starts with no money
        // An equal level is accepted, since a failed visit repeats its level.
        if (visit->level < previousLevel)
            problems.push_back(which + "the level went back from " + std::to_string(previousLevel) + " to " +
                               std::to_string(visit->level));
        if (visit->money < 0) problems.push_back(which + "the saved money is below zero (" + Money(visit->money) + ")");
        // The balance may rise freely but fall only by what was spent. From 40 with 20 spent the
        // floor is 19.99 after the tolerance: 20 passes and 10 is reported.
        if (visit->money < previousMoney - visit->spent - MONEY_TOLERANCE)
            problems.push_back(which + "money fell from " + Money(previousMoney) + " to " + Money(visit->money) +
                               " but the visit spent only " + Money(visit->spent));
        last = visit;
    }
    if (reported != expectedVisits)
        problems.push_back(std::to_string(reported) + " of " + std::to_string(expectedVisits) + " visits were reported");
    if (!end && !run.timedOut) problems.push_back("there is no end line (\"pelmora: ran ...\") on standard output");
    if (end) {
        if (end->visits != reported || end->completed != completed || end->failed != failed)
            problems.push_back("the end line counts visits " + std::to_string(end->visits) + ", completed " +
                               std::to_string(end->completed) + ", failed " + std::to_string(end->failed) +
                               "; the visit lines show " + std::to_string(reported) + ", " + std::to_string(completed) +
                               ", " + std::to_string(failed));
        if (end->grades != grades) {
            std::string told, seen;
            for (std::size_t i = 0; i < GRADES.size(); ++i) {
                told += std::string(i ? ", " : "") + GRADES[i] + " " + std::to_string(end->grades[i]);
                seen += std::string(i ? ", " : "") + GRADES[i] + " " + std::to_string(grades[i]);
            }
            problems.push_back("the end line counts grades " + told + "; the visit lines show " + seen);
        }
        // Needs a parsed visit to compare with; without one the visit count above already tells of
        // the trouble.
        if (last && std::abs(end->money - last->money) > MONEY_TOLERANCE)
            problems.push_back("the end line's money " + Money(end->money) + " is not the last visit's " +
                               Money(last->money));
    }

    if (!run.saveText) {
        problems.push_back("there is no SaveData.json in the data folder");
    } else {
        // A run cut short may have saved part of a visit it never reported, so the money is
        // compared only when every visit was reported.
        const bool whole = reported == expectedVisits && end.has_value();
        // Without a last visit CheckSave skips the money comparison but still checks form, version
        // and level. The flag lets a save at level 0 pass when no visit was completed.
        for (std::string& problem : CheckSave(*run.saveText, whole ? last : std::nullopt, completed > 0))
            problems.push_back(std::move(problem));
    }
    return problems;
}

std::vector<std::string> CheckSave(const std::string& saveText, const std::optional<VisitLine>& lastVisit,
                                   bool anyCompleted) {
    std::vector<std::string> problems;
    std::string parseError;
    const std::optional<engine::JsonTree> json = engine::TryParse(saveText, &parseError);
    // Nothing further can be checked in text that does not parse, so this is the only problem
    // returned.
    if (!json) return {"SaveData.json is not JSON: " + parseError};
    FindNulls(*json, "(top level)", problems);

    const std::vector<std::string> readerProblems = ReadWithGameReader(saveText);
    problems.insert(problems.end(), readerProblems.begin(), readerProblems.end());
    // The global save may be only partly filled after a complaint, so its fields are not judged.
    // Nulls found before this point stay in the list.
    if (!readerProblems.empty()) return problems;
    Var::GameSaveData& save = Var::gameSaveData;
    if (save.saveVersion != Var::SAVE_VERSION)
        problems.push_back("SaveData.json has the save version \"" + save.saveVersion + "\", not \"" +
                           std::string(Var::SAVE_VERSION) + "\"");
    if (anyCompleted && save.levelPack.overallLevel <= 0)
        problems.push_back("SaveData.json is a fresh record (overall level " + std::to_string(save.levelPack.overallLevel) +
                           ") after completed visits");
    if (lastVisit) {
        // The allowance is one dollar up to a million and a millionth of the balance beyond that,
        // for example 5 at 5,000,000. A fixed cent would be finer than float can hold for large
        // sums.
        const double money = save.GetCurrency(Var::CurrencyType::Dollars);
        // The saved amount is read back in float precision.
        if (std::abs(money - lastVisit->money) > std::max(1.0, std::abs(lastVisit->money) * 1e-6))
            problems.push_back("SaveData.json holds money " + Money(money) + ", the last visit reported " +
                               Money(lastVisit->money));
    }
    return problems;
}

}  // namespace soak
