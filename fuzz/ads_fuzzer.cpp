// The advert settings file (--ads) as the program reads it before the SDK starts; then the
// outcome of every place the game asks for must be one the SDK can act on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "platform/PelmoraSdk.h"

namespace {
const std::map<std::string, std::string>& Seeds() {
    static const std::map<std::string, std::string> seeds{
        {"readme.json", R"({"default": {"ready": true, "shown": true, "earned": true, "closeAfter": 1.0},
 "places": {"ad_rewarded_claim_level_reward": {"ready": false}}})"},
        {"none_ready.json", R"({"default": {"ready": false}})"},
        {"places.json", R"({"places": {"ad_interstitial_level_complete_continue": {"shown": false, "closeAfter": 0},
 "ad_rewarded_claim_random_offer_reward": {"earned": false, "closeAfter": 3600}}})"},
    };
    return seeds;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(&Seeds, false); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetBetweenInputs();
    const std::string path = fuzz::ScratchFolder() + "/ads.json";
    fuzz::WriteFile(path, fuzz::Text(data, size));
    engine::Pelmora::LoadAdSettings(path);
    for (const char* place : {"default", "ad_rewarded_claim_level_reward", "ad_interstitial_level_complete_continue"}) {
        const engine::PelmoraAdOutcome outcome = engine::Pelmora::AdOutcome(place);
        if (!std::isfinite(outcome.closeAfter) || outcome.closeAfter < 0 || outcome.closeAfter > 3600)
            fuzz::Fail("an advert closes after " + std::to_string(outcome.closeAfter) + " s");
    }
    return 0;
}
