// SaveData.json as the program reads it at start-up: the file in the data folder, the load with
// its migrations and the always-owned items, against the shipped catalogue. Whatever the file held,
// the record the game goes on with must be written and read back without a loss.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/Var.h"
#include "data/ZarnokInitializer.h"
#include "platform/Files.h"
#include "platform/Json.h"

namespace {

std::string Dumped() { return engine::Dump(engine::ToJson(Var::gameSaveData)); }

// Start-up before the save is read: the remote lists (the day rhythm the migration needs).
void StartUp() {
    fuzz::ResetBetweenInputs();
    ZarnokInitializer::GatherRemoteLists(PelmoraGameConfig{});
}

const std::map<std::string, std::string>& Seeds() {
    static std::map<std::string, std::string> seeds;
    StartUp();
    Var::gameSaveData.Reset();  // the fresh file of a first start
    seeds["fresh.json"] = engine::File::ReadAllText(Var::gameSaveData.savePath()).value_or("");
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(&Seeds, true); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartUp();
    const std::string path = Var::gameSaveData.savePath();
    fuzz::WriteFile(path, fuzz::Text(data, size));
    Var::gameSaveData.Load();
    if (!Var::gameSaveData.writable()) return 0;  // left untouched: nothing is written this run

    // What the next save writes must come back as the same record, with nothing ignored.
    Var::gameSaveData.Save();
    const std::string saved = Dumped();
    const std::string file = engine::File::ReadAllText(path).value_or("");
    StartUp();
    fuzz::WriteFile(path, file);
    Var::gameSaveData.Load();
    const std::string problems = fuzz::LoggedProblems();
    if (!problems.empty()) fuzz::Fail("the rewritten save does not read back cleanly:\n" + problems);
    if (Dumped() != saved) fuzz::Fail("the rewritten save reads back as another record:\n" + saved + "\n---\n" + Dumped());
    return 0;
}
