// The program on data folders made to go wrong: files it cannot fully understand, files that are
// not files, leftovers of killed runs, and a second copy of the program on the same folder. Each
// case says what must hold: the exit status, the one line on standard error, the save's level and
// money afterwards and what is kept as .bad.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ChildProgram.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/TempFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct ProgramRun {
    int status = 0;
    std::vector<std::string> out;
    std::vector<std::string> err;
};

std::vector<std::string> FileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& errorPath) {
    apptest::ChildProgram child(args, errorPath);
    ProgramRun run;
    run.status = child.Wait();
    run.out = child.lines();
    run.err = FileLines(errorPath);
    return run;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string SaveText(const std::string& version, int level, const std::string& amount) {
    return R"({"saveVersion": ")" + version + R"(", "levelPack": {"overallLevel": )" + std::to_string(level) +
           R"(}, "currency": [{"currencyType": 0, "amount": )" + amount + "}]}";
}

// The level and money the save holds; nullopt when it holds no readable record.
struct Saved {
    int level = 0;
    double money = 0;
};
std::optional<Saved> ReadSaved(const std::string& path) {
    const auto text = engine::File::ReadAllText(path);
    if (!text) return std::nullopt;
    const auto json = engine::TryParse(*text);
    if (!json || !json->is_object()) return std::nullopt;
    Saved saved;
    saved.level = json->value(engine::JsonTree::json_pointer("/levelPack/overallLevel"), 0);
    saved.money = json->value(engine::JsonTree::json_pointer("/currency/0/amount"), 0.0);
    return saved;
}

TEST(CraftedDataFolder, EachCaseGivesItsStatusItsOneLineAndKeepsWhatItMust) {
    const std::string good = SaveText("0.4", 14, "500");
    struct Case {
        const char* name;
        std::function<void(const fs::path& data)> make;
        std::string saveText;             // written as SaveData.json first, unless empty
        std::vector<std::string> inLine;  // the one line on standard error holds each of these; none: no line
        std::optional<Saved> after;       // the save afterwards; nullopt: not a readable record
        bool keptAsBad;                   // SaveData.json.bad holds the save's original bytes
        bool notSaved = false;            // the end line says the progress was not saved
    };
    const auto fifo = [](const char* name) {
        return [name](const fs::path& data) { ASSERT_EQ(::mkfifo((data / name).c_str(), 0644), 0); };
    };
    const auto nothing = [](const fs::path&) {};
    const std::vector<Case> cases = {
        {"a number beyond the double range", nothing, SaveText("0.4", 14, "1e400"),
         {"SaveData.json", "currency[0].amount ignored", "a number too large"}, Saved{14, 0}, true},
        {"a save of a later version", nothing, SaveText("9.9", 14, "500"),
         {"SaveData.json", "\"9.9\"", "kept as ", "SaveData.json.bad"}, Saved{14, 500}, true},
        {"a save that is not JSON", nothing, "{\"levelPack\": {\"overallLevel\": 14",
         {"The save file in ", "SaveData.json was invalid! (", "kept as ", "SaveData.json.bad"}, Saved{0, 0}, true},
        {"a version that does not parse", nothing, SaveText("0.x", 14, "500"),
         {"Invalid Save Version, cannot parse", "SaveData.json", "\"0.x\"", "SaveData.json.bad"}, Saved{0, 0}, true},
        {"a FIFO for the save", fifo("SaveData.json"), "", {"SaveData.json", "not a regular file"}, std::nullopt,
         false, true},
        {"a FIFO for the log", fifo("pelmora.log"), good, {"pelmora.log", "not a regular file"}, Saved{14, 500}, false},
        {"a folder for the settings",
         [](const fs::path& data) { fs::create_directory(data / "Settings.json"); }, good,
         {"The settings file could not be read", "Settings.json", "it is a folder"}, Saved{14, 500}, false},
        {"leftovers of runs killed while they wrote",
         [](const fs::path& data) {
             for (const char* name : {".SaveData.json.bad.tmp-Ab12Cd", ".Settings.json.bad.tmp-Ab12Cd",
                                      ".PlayerPrefs.json.tmp-Ab12Cd", ".SaveData.json.tmp-Ab12Cd"})
                 ASSERT_TRUE(engine::File::WriteAllText(data / name, "half"));
         },
         good, {}, Saved{14, 500}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder side, data;
        const std::string save = data / "SaveData.json";
        if (!c.saveText.empty()) {
            ASSERT_TRUE(engine::File::WriteAllText(save, c.saveText));
        }
        c.make(data.path());

        const ProgramRun run =
            RunProgram({"--headless", "--frames", "600", "--data-dir", data.path()}, side / "stderr.txt");

        EXPECT_EQ(run.status, 0) << Joined(run.err);
        ASSERT_EQ(run.err.size(), c.inLine.empty() ? 0u : 1u) << Joined(run.err);
        for (const std::string& part : c.inLine) EXPECT_NE(run.err[0].find(part), std::string::npos) << part;
        if (!c.inLine.empty()) {
            EXPECT_NE(run.err[0].find(data.path()), std::string::npos) << "names the file";
        }
        ASSERT_FALSE(run.out.empty());
        EXPECT_EQ(run.out.back().find("(progress not saved)") != std::string::npos, c.notSaved) << run.out.back();

        const auto saved = ReadSaved(save);
        ASSERT_EQ(saved.has_value(), c.after.has_value());
        if (saved) {
            EXPECT_EQ(saved->level, c.after->level);
            EXPECT_EQ(saved->money, c.after->money);
            EXPECT_NE(run.out.back().find(", overall level " + std::to_string(c.after->level)), std::string::npos);
        }
        EXPECT_EQ(engine::File::ReadAllText(save + ".bad"),
                  c.keptAsBad ? std::optional(c.saveText) : std::nullopt);
        for (const auto& entry : fs::directory_iterator(data.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
        }
    }
}

TEST(CraftedDataFolder, ADataFolderThatCannotBeMadeIsOneLineWithTheReasonAndStatusOne) {
    TempFolder side;
    ASSERT_TRUE(engine::File::WriteAllText(side / "file", "a file, not a folder"));
    const std::string data = side / "file/data";
    const ProgramRun run = RunProgram({"--headless", "--frames", "10", "--data-dir", data}, side / "stderr.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::vector<std::string>{"pelmora: cannot use the data folder " + data + ": Not a directory"});
}

// Two copies on one folder would each save over the other's progress: the second is turned away
// before it reads anything, and the first plays on and saves as if alone.
TEST(CraftedDataFolder, ASecondProgramOnTheSameFolderExitsWithTwoAndTheFirstsSaveStays) {
    TempFolder side, data;
    const std::string save = data / "SaveData.json";
    // Enough visits that the first is still playing when the second starts, even on a slow build.
    constexpr int FIRST_VISITS = 12;
    apptest::ChildProgram first(
        {"--headless", "--autoplay", std::to_string(FIRST_VISITS), "--seed", "6", "--data-dir", data.path()},
        side / "first.txt");
    ASSERT_TRUE(first.started());
    while (first.lines().empty() && first.ReadFor(100ms)) {
    }
    ASSERT_FALSE(first.lines().empty()) << "the first visit ends";

    const ProgramRun second =
        RunProgram({"--headless", "--autoplay", "3", "--seed", "7", "--data-dir", data.path()}, side / "second.txt");
    EXPECT_EQ(second.status, 2);
    ASSERT_EQ(second.err.size(), 1u) << Joined(second.err);
    EXPECT_EQ(second.err[0], "pelmora: the data folder " + data.path() + " is in use by another running pelmora");
    EXPECT_TRUE(second.out.empty()) << Joined(second.out);

    EXPECT_EQ(first.Wait(), 0) << Joined(FileLines(side / "first.txt"));
    const std::vector<std::string>& lines = first.lines();
    ASSERT_EQ(lines.size(), FIRST_VISITS + 1u) << Joined(lines);
    const auto saved = ReadSaved(save);
    ASSERT_TRUE(saved);
    EXPECT_NE(lines.back().find(", overall level " + std::to_string(saved->level) + ","), std::string::npos)
        << lines.back();
    const auto money = lines.back().rfind(", money ");
    ASSERT_NE(money, std::string::npos);
    EXPECT_EQ(std::stod(lines.back().substr(money + 8)), saved->money);

    // The lock goes with the process: the folder is free again.
    const ProgramRun later = RunProgram({"--headless", "--frames", "10", "--data-dir", data.path()}, side / "later.txt");
    EXPECT_EQ(later.status, 0) << Joined(later.err);
}

}  // namespace
