// One content file of assets/ (this target's PELMORA_FUZZ_CONTENT_FILE) in place of the shipped
// one, the others as shipped: the content load the program runs before anything starts (which may
// refuse the set with a ContentError only), then the catalogue built from an accepted set.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "content/ContentLoader.h"
#include "content/ContentSet.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace fs = std::filesystem;

namespace {

const std::string& AssetsCopy() {
    static const std::string folder = [] {
        const std::string copy = fuzz::ScratchFolder() + "/assets";
        fs::create_directories(copy);
        for (const auto& entry : fs::directory_iterator(engine::Application::dataPath()))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), copy + "/" + entry.path().filename().string());
        return copy;
    }();
    return folder;
}

const std::map<std::string, std::string>& Seeds() {
    static std::map<std::string, std::string> seeds{
        {PELMORA_FUZZ_CONTENT_FILE, engine::File::ReadAllText(engine::Application::dataPath() + "/" PELMORA_FUZZ_CONTENT_FILE)
                                        .value_or("")}};
    return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(&Seeds, false); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetBetweenInputs();
    fuzz::WriteFile(AssetsCopy() + "/" PELMORA_FUZZ_CONTENT_FILE, fuzz::Text(data, size));
    std::shared_ptr<const content::ContentSet> set;
    try {
        set = content::LoadContent(AssetsCopy());
    } catch (const content::ContentError&) {
        return 0;  // refused with a message naming the file: the program stops there
    }
    {
        engine::Engine engine;
        content::BuildResourceManager(*engine::SceneObject::Create("Initializer"), set);
        engine::Templates::Clear();
    }
    return 0;
}
