/*
 * Keeps the process-wide state that fuzz inputs run against and puts it back between them. The
 * scratch folder, the log capture and the catalogue are function-local statics, each made on first
 * use and then shared by all the functions here. Initialize comes first and may build the
 * catalogue or end the process after writing seeds; ResetBetweenInputs then belongs before each
 * input. Errors that leave nothing to test against end in an abort.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "content/ContentLoader.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

struct Scratch {
    std::string path;
    Scratch() {
        const char* base = fs::is_directory("/dev/shm") ? "/dev/shm" : nullptr;
        std::string pattern = (base ? std::string(base) : fs::temp_directory_path().string()) + "/pelmora-fuzz-XXXXXX";
        // mkdtemp replaces the six X characters in place, so after success pattern holds the real
        // folder name.
        if (!mkdtemp(pattern.data())) {
            std::perror("pelmora fuzz: cannot make a scratch folder");
            std::abort();
        }
        path = pattern;
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

std::shared_ptr<engine::CaptureLogSink>& Capture() {
    static auto sink = std::make_shared<engine::CaptureLogSink>();
    return sink;
}

// The engine and content are owned here, while resources is a plain pointer to what was built on
// the host object; null means not built yet. The two unlock paths are second references to the
// authored ones, kept so that a reset can put them back after an input has replaced them.
struct Catalogue {
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<const content::ContentSet> content;
    ResourceManager* resources = nullptr;
    std::shared_ptr<LuckyWheelUnlockPath> wheelPath;
    std::shared_ptr<LevelProgressionUnlockPath> progressionPath;
};

Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

}  // namespace

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here, because it sets the stream's fail state and the write then
    // does nothing.
    if (!file) Fail("cannot write the scratch file " + path);
}

int Initialize(const std::map<std::string, std::string>& (*seeds)(), bool withCatalogue) {
    engine::Debug::SetStderrLevel(engine::LogLevel::None);
    engine::Debug::AddSink(Capture());
    if (withCatalogue) ShippedCatalogue();
    const char* folder = std::getenv("PELMORA_FUZZ_SEEDS");
    if (!folder || !*folder) return 0;
    fs::create_directories(folder);
    for (const auto& [name, text] : seeds()) WriteFile(std::string(folder) + "/" + name, text);
    // A normal exit, unlike an abort, runs static destructors, so a scratch folder made by now is
    // removed.
    std::exit(0);
}

ResourceManager& ShippedCatalogue() {
    Catalogue& c = TheCatalogue();
    if (c.resources) return *c.resources;
    c.engine = std::make_unique<engine::Engine>();
    engine::SceneObject* host = engine::SceneObject::Create("Initializer");
    // The host must outlive scene loads, since the catalogue built on it serves the whole run.
    engine::SceneManager::DontDestroyOnLoad(host);
    try {
        c.content = content::LoadShippedContent();
        c.resources = &content::BuildResourceManager(*host, c.content);
    } catch (const std::exception& e) {
        Fail(std::string("the shipped content does not load: ") + e.what());
    }
    c.wheelPath = c.resources->luckyWheelUnlockPath;
    c.progressionPath = c.resources->levelProgressionUnlockPath;
    return *c.resources;
}

void ResetBetweenInputs() {
    engine::ProcessState::ResetAll();
    const std::string data = ScratchFolder() + "/data";
    std::error_code ignored;
    fs::remove_all(data, ignored);
    fs::create_directories(data);
    engine::Application::SetPersistentDataPath(data);
    // Comes after the data path is set, so the preferences are read from the emptied folder and
    // not from the last input's.
    engine::PlayerPrefs::Reload();
    Capture()->Clear();
    Catalogue& c = TheCatalogue();
    if (c.resources) {
        The::resources = c.resources;
        c.resources->luckyWheelUnlockPath = c.wheelPath;
        c.resources->levelProgressionUnlockPath = c.progressionPath;
    }
}

std::string LoggedProblems() {
    std::string lines;
    for (const auto& [level, text] : Capture()->entries)
        if (level == engine::LogLevel::Error || level == engine::LogLevel::Warning) lines += text + "\n";
    return lines;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "pelmora fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
