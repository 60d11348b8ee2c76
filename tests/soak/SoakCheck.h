// What a soak run must show: the scripted player's transcript, its end, and the save it left.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace soak {

/// One "visit V: level L, grade G, stars S, money M, spent P" line.
struct VisitLine {
    int visit = 0;
    int level = 0;
    std::string grade;  ///< Yuck, Bad, Good, Great, Perfect, or failed for a game over.
    int stars = 0;
    double money = 0;   ///< The saved balance after the visit.
    double spent = 0;   ///< Money the visit paid at prices.
};

/// Reads a visit line; nullopt when it is not one, in every part well-formed.
std::optional<VisitLine> ParseVisitLine(const std::string& line);

/// The counts the end line appends: ", visits V, completed C, failed F, money M, grades Yuck Y Bad B
/// Good G Great R Perfect P".
struct EndCounts {
    int visits = 0;
    int completed = 0;
    int failed = 0;
    double money = 0;
    std::array<int, 5> grades{};  ///< Served visits per grade, Yuck to Perfect.
};

/// Reads the counts at the end of the program's end line ("pelmora: ran ..."); nullopt without them.
std::optional<EndCounts> ParseEndCounts(const std::string& line);

/// How the player's process ended and what it left.
struct RunResult {
    bool timedOut = false;              ///< Killed at the time bound.
    double timeLimitSeconds = 0;        ///< The bound, for the message.
    int exitStatus = 0;                 ///< Exit status when it exited.
    int signal = 0;                     ///< The signal that ended it, 0 when it exited.
    std::string out;                    ///< Standard output.
    std::string err;                    ///< Standard error.
    std::optional<std::string> saveText;  ///< SaveData.json afterwards; nullopt when there is none.
};

/// Everything wrong with a run of expectedVisits visits from a fresh folder, one sentence each;
/// empty when the run passed.
std::vector<std::string> CheckRun(const RunResult& run, int expectedVisits);

/// Everything wrong with the save a run left, given the last visit of a whole run (if any): it must
/// be read by the game's own save reader without a value ignored, at the current save version,
/// not a fresh record, with the reported money, and hold no null or non-finite number.
std::vector<std::string> CheckSave(const std::string& saveText, const std::optional<VisitLine>& lastVisit,
                                   bool anyCompleted);

}  // namespace soak
