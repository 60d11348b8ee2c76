// The remote configuration file as the program takes it at start-up. Built twice over: without
// PELMORA_FUZZ_LIST the input is the whole file (--remote-config); with it, the input is that one
// list text of the tuning record, delivered as a string member of "game_settings".
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "RemoteRecord.h"

namespace {

const std::map<std::string, std::string>& Seeds() {
    static std::map<std::string, std::string> seeds;
    fuzz::ResetBetweenInputs();
#ifdef PELMORA_FUZZ_LIST
    seeds["carried.json"] = fuzz::CarriedListText(PELMORA_FUZZ_LIST);
    seeds["empty.json"] = R"({"Items": []})";
#else
    seeds["defaults.json"] = fuzz::DefaultRemoteConfig();
    seeds["empty.json"] = R"({"game_settings": {}})";
#endif
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(&Seeds, true); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetBetweenInputs();
#ifdef PELMORA_FUZZ_LIST
    fuzz::LoadRemoteConfigFile(fuzz::RemoteConfigWith(PELMORA_FUZZ_LIST, fuzz::Text(data, size)));
#else
    fuzz::LoadRemoteConfigFile(fuzz::Text(data, size));
#endif
    return 0;
}
