// Any text through TryParseOrdered against the library's own parser: both take it to the same
// tree (each value's type, the bits of each double, the order of each object's keys) or both
// refuse it with the same message. The refusals are those of TryParse, which runs the library's
// parser under the depth bound alone.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "platform/Files.h"
#include "platform/Json.h"

namespace {

using engine::Json;

const std::map<std::string, std::string>& Seeds() {
    static std::map<std::string, std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Application::dataPath()))
        if (entry.path().extension() == ".json")
            seeds[entry.path().filename().string()] = engine::File::ReadAllText(entry.path().string()).value_or("");
    seeds["numbers.json"] = "[0, -0, -0.0, 18446744073709551616, -9223372036854775809, 1e-400, 5e-324, 1.5E+3]";
    seeds["strings.json"] = R"({"a": "\"\\\/\b\f\n\r\t", "b": "\u00e9\ud83d\ude00", "a": 2})";
    return seeds;
}

bool SameTree(const Json& a, const Json& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    if (!a.is_structured()) return a == b;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if ((a.is_object() && i.key() != j.key()) || !SameTree(*i, *j)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(&Seeds, false); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    std::string error;
    const std::optional<Json> ours = engine::TryParseOrdered(text, &error);
    std::string boundedError;
    if (!engine::TryParse(text, &boundedError)) {
        if (ours) fuzz::Fail("a text the bounded library parse refuses was taken");
        if (error != boundedError) fuzz::Fail("refused with \"" + error + "\", the library says \"" + boundedError + "\"");
        return 0;
    }
    if (!ours) fuzz::Fail("a text the library takes was refused: " + error);
    const Json library = Json::parse(text);
    if (!SameTree(*ours, library)) fuzz::Fail("another tree than the library's:\n" + ours->dump() + "\n---\n" + library.dump());
    return 0;
}
