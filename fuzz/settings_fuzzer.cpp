// Settings.json as the scene "Game" reads it: the file in the data folder and the settings load.
// The record the game goes on with must be written and read back without a loss.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "data/Var.h"
#include "platform/Files.h"
#include "platform/Json.h"

namespace {

std::string Dumped() { return engine::Dump(engine::ToJson(Var::settingsSaveData)); }

const std::map<std::string, std::string>& Seeds() {
    static std::map<std::string, std::string> seeds;
    fuzz::ResetBetweenInputs();
    Var::settingsSaveData.Reset();
    seeds["fresh.json"] = engine::File::ReadAllText(Var::settingsSaveData.savePath()).value_or("");
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(&Seeds, false); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetBetweenInputs();
    fuzz::WriteFile(Var::settingsSaveData.savePath(), fuzz::Text(data, size));
    Var::settingsSaveData.Load();
    if (!Var::settingsSaveData.writable()) return 0;

    Var::settingsSaveData.Save();
    const std::string saved = Dumped();
    const std::string file = engine::File::ReadAllText(Var::settingsSaveData.savePath()).value_or("");
    fuzz::ResetBetweenInputs();
    fuzz::WriteFile(Var::settingsSaveData.savePath(), file);
    Var::settingsSaveData.Load();
    const std::string problems = fuzz::LoggedProblems();
    if (!problems.empty()) fuzz::Fail("the rewritten settings do not read back cleanly:\n" + problems);
    if (Dumped() != saved) fuzz::Fail("the rewritten settings read back as another record:\n" + saved + "\n---\n" + Dumped());
    return 0;
}
