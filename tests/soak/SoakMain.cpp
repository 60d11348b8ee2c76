// pelmora_soak: plays the game for a few hundred visits on remote tuning and advert files drawn
// from a seed, then checks the transcript and the save. Exit status 0 when the run passed, 1 when
// it found a fault, 2 for a usage error.
//
//   pelmora_soak [--seed S] [--visits N] [--timeout SECONDS] [--pelmora PATH] [--keep]

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "soak/SoakCheck.h"
#include "soak/SoakInputs.h"

namespace fs = std::filesystem;

namespace {

// The game takes a seed that fits a signed 32-bit number.
constexpr uint64_t MAX_SEED = 2147483647;

// Values for one run. A field whose option is absent keeps its default here, and the usage text
// repeats the 300 visits and 900 seconds, so change both together.
struct Options {
    uint64_t seed = 0;
    // Tells a given seed 0 from no seed at all, since 0 is within the accepted range.
    bool seedGiven = false;
    int visits = 300;
    double timeoutSeconds = 900;
    std::string pelmora = PELMORA_SOAK_GAME;
    bool keep = false;
};

const char* const USAGE =
    "usage: pelmora_soak [--seed S] [--visits N] [--timeout SECONDS] [--pelmora PATH] [--keep]\n"
    "  --seed S           seed (0 to 2147483647) of the generated files and of the game (default: drawn)\n"
    "  --visits N         visits the player plays (default 300)\n"
    "  --timeout SECONDS  time bound of the run (default 900)\n"
    "  --pelmora PATH     the game program (default: this build's)\n"
    "  --keep             keep the run's folder also when it passed\n";

// Accepts the text only if the number uses all of it: for an int, "300" passes, while "300x" and
// "300.5" stop after 300 with characters left and are refused. Empty text and values too large for
// T set the fail bit.
template <class T>
bool ReadNumber(const std::string& text, T& out) {
    std::istringstream in(text);
    in >> out;
    return !in.fail() && in.eof();
}

// Returns nullopt once the error and usage are printed, so main only has to exit with 2. An option
// given twice takes its last value.
std::optional<Options> ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--keep") {
            o.keep = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << "pelmora_soak: " << name << " needs a value\n" << USAGE;
            return std::nullopt;
        }
        // The value is consumed here whatever it looks like, so one that starts with "--" is not
        // read as an option.
        const std::string value = argv[++i];
        bool ok = true;
        // The assignment at the end of the chain runs only when the number parsed and is in range,
        // so seedGiven is never set for a refused seed.
        if (name == "--seed") ok = ReadNumber(value, o.seed) && o.seed <= MAX_SEED && (o.seedGiven = true);
        else if (name == "--visits") ok = ReadNumber(value, o.visits) && o.visits > 0;
        else if (name == "--timeout") ok = ReadNumber(value, o.timeoutSeconds) && o.timeoutSeconds > 0;
        else if (name == "--pelmora") o.pelmora = value;
        else {
            std::cerr << "pelmora_soak: unknown option " << name << "\n" << USAGE;
            return std::nullopt;
        }
        if (!ok) {
            std::cerr << "pelmora_soak: bad value for " << name << ": " << value << "\n" << USAGE;
            return std::nullopt;
        }
    }
    return o;
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// A file that cannot be opened gives nullopt, while an empty file gives an empty string; main
// relies on this to tell a save that is absent from one that is blank.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the command with its output in two files; kills its process group at the time bound.
soak::RunResult Run(const std::vector<std::string>& command, const fs::path& outFile, const fs::path& errFile,
                    double timeoutSeconds) {
    soak::RunResult result;
    result.timeLimitSeconds = timeoutSeconds;
    const pid_t child = fork();
    if (child < 0) {
        result.exitStatus = 127;
        result.err = std::string("fork failed: ") + std::strerror(errno);
        return result;
    }
    // The child leaves only through execv or _exit. A plain exit would flush the stream buffers
    // copied from the parent and run its static destructors a second time.
    if (child == 0) {
        // Both sides set the group because either may run first after the fork; whichever call
        // comes first, the group exists before the parent may need to kill it.
        setpgid(0, 0);
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 127 is also the status for a failed fork and a failed execv, so every failure to start
        // the game looks alike to the checks.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
        std::vector<char*> args;
        for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
        // execv needs a null pointer after the last argument. It does not search PATH, so the
        // first element must be a usable path to the program.
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    setpgid(child, child);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    while (true) {
        // WNOHANG keeps the parent free to watch the clock. The child is polled before the
        // deadline is tested, so a game that has ended by the last poll counts as finished, not as
        // timed out.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            // The negative id addresses the whole process group, so helpers the game started in it
            // end too. The blocking wait that follows reaps the child.
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After a timeout the status only shows the SIGKILL sent above, so it is not recorded as a
    // signal of the game's own.
    if (!result.timedOut) {
        if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
        else if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    }
    // Read after a timeout as well, so the output written up to the kill still reaches the checks.
    result.out = ReadFile(outFile).value_or("");
    result.err = ReadFile(errFile).value_or("");
    return result;
}

// Joins the arguments with single spaces for display only; Run takes the list itself.
std::string Quoted(const std::vector<std::string>& command) {
    std::string text;
    for (const std::string& arg : command) text += (text.empty() ? "" : " ") + arg;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) return 2;
    // The modulus is 2147483648, so the result runs from 0 to 2147483647, the range that --seed
    // accepts, and a drawn seed can always be replayed.
    if (!options->seedGiven) options->seed = std::random_device{}() % (MAX_SEED + 1);

    // First the line a failure is replayed from.
    std::ostringstream timeout;
    timeout << options->timeoutSeconds;
    std::cout << "pelmora_soak: seed " << options->seed << "; replay: " << argv[0] << " --seed " << options->seed
              << " --visits " << options->visits << " --timeout " << timeout.str() << " --pelmora " << options->pelmora
              << std::endl;

    // mkdtemp overwrites the six X's in place, so the template must be a writable string, and it
    // holds the real folder name only after the call.
    std::string folderTemplate = (fs::temp_directory_path() / "pelmora-soak-XXXXXX").string();
    if (!mkdtemp(folderTemplate.data())) {
        std::cerr << "pelmora_soak: cannot make a folder under " << fs::temp_directory_path() << "\n";
        return 1;
    }
    const fs::path folder = folderTemplate;
    const fs::path dataDir = folder / "data";
    fs::create_directory(dataDir);

    const soak::SoakInputs inputs = soak::GenerateInputs(options->seed, soak::LoadNamePools(PELMORA_ASSETS_DIR));
    const fs::path remoteConfig = folder / "remote_config.json";
    const fs::path ads = folder / "ads.json";
    if (!WriteFile(remoteConfig, inputs.remoteConfigText) || !WriteFile(ads, inputs.adsText)) {
        std::cerr << "pelmora_soak: cannot write the input files in " << folder << "\n";
        return 1;
    }
    std::string drawn;
    for (const soak::Choice& choice : inputs.choices)
        if (choice.form == soak::Form::Broken) drawn += (drawn.empty() ? "" : ", ") + choice.key;
    std::cout << "pelmora_soak: broken values: " << (drawn.empty() ? "none" : drawn) << std::endl;

    // The game gets the same seed as the generated files, so one number replays both.
    const std::vector<std::string> command{options->pelmora, "--headless",        "--autoplay",
                                           std::to_string(options->visits), "--seed", std::to_string(options->seed),
                                           "--data-dir",     dataDir.string(),    "--remote-config",
                                           remoteConfig.string(), "--ads",      ads.string()};
    std::cout << "pelmora_soak: running " << Quoted(command) << std::endl;
    const auto start = std::chrono::steady_clock::now();
    const soak::RunResult run = Run(command, folder / "stdout.txt", folder / "stderr.txt", options->timeoutSeconds);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The save is added to a copy after the game has ended; saveText stays without a value if no
    // save can be opened.
    soak::RunResult checked = run;
    checked.saveText = ReadFile(dataDir / "SaveData.json");

    const std::vector<std::string> problems = soak::CheckRun(checked, options->visits);
    if (problems.empty()) {
        int failed = 0;
        std::istringstream out(run.out);
        // Failed visits are counted for the summary only and leave the exit status at 0. With 300
        // visits and 12 failed, the line reports 288 completed.
        for (std::string line; std::getline(out, line);)
            if (const auto visit = soak::ParseVisitLine(line); visit && visit->grade == "failed") ++failed;
        std::cout << "pelmora_soak: passed: " << options->visits << " visits (" << options->visits - failed
                  << " completed, " << failed << " failed) in " << static_cast<int>(seconds) << " s (seed "
                  << options->seed << ")" << std::endl;
        // Only a passed run without --keep loses its folder; a run with problems always keeps it.
        if (!options->keep) fs::remove_all(folder);
        else std::cout << "pelmora_soak: files kept in " << folder.string() << std::endl;
        return 0;
    }
    std::cout << "pelmora_soak: FAILED after " << static_cast<int>(seconds) << " s (seed " << options->seed << "):\n";
    // Limits both lists below: of 27 problems, 20 are printed, then "... and 7 more".
    constexpr size_t SHOWN = 20;
    for (size_t i = 0; i < problems.size() && i < SHOWN; ++i) std::cout << "  " << problems[i] << "\n";
    if (problems.size() > SHOWN) std::cout << "  ... and " << problems.size() - SHOWN << " more\n";
    // The end of standard error usually says why, without opening the kept folder.
    std::vector<std::string> errLines;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) errLines.push_back(line);
    // Index of the first line to show: 50 lines start at 30, while 5 start at 0. The comparison
    // keeps the unsigned subtraction from wrapping, and with no lines the heading is skipped too.
    const size_t from = errLines.size() > SHOWN ? errLines.size() - SHOWN : 0;
    if (from < errLines.size()) std::cout << "pelmora_soak: the end of pelmora's standard error:\n";
    for (size_t i = from; i < errLines.size(); ++i) std::cout << "  | " << errLines[i] << "\n";
    std::cout << "pelmora_soak: the inputs, output and data folder are kept in " << folder.string() << std::endl;
    return 1;
}
