#include "data/PelmoraGameConfig.h"

#include "platform/Log.h"
#include "platform/PelmoraSdk.h"

namespace {

// Reads each present key on its own, so one wrongly typed value keeps only its own default.
struct RemoteFieldReader {
    const engine::JsonTree* settings;

    template <class V>
    void operator()(const char* key, V& field) {
        auto found = settings->find(key);
        if (found == settings->end()) return;
        V value = field;
        try {
            engine::FromJson(*found, value);
        } catch (const engine::JsonError& error) {
            std::string problem = error.what();
            const std::string topLevel = "(top level): ";
            if (problem.rfind(topLevel, 0) == 0) problem.erase(0, topLevel.size());
            engine::Debug::LogWarning(std::string("Remote tuning value \"") + key + "\" ignored (" + problem +
                                      "), keeping the default");
            return;
        }
        field = std::move(value);
    }
};

}  // namespace

PelmoraGameConfig PelmoraGameConfig::FromGameSettings(const engine::JsonTree& gameSettings) {
    PelmoraGameConfig config;
    if (!gameSettings.is_object()) return config;
    RemoteFieldReader reader{&gameSettings};
    Fields(config, reader);
    return config;
}

const PelmoraGameConfig& PelmoraGameConfig::Current() {
    // Built once per distinct remote record, so a wrongly typed value is reported once and not
    // on every read of a tunable.
    static engine::JsonTree source;
    static PelmoraGameConfig current;
    static bool built = false;
    const engine::JsonTree& settings = Pelmora::remoteGameSettings();
    if (!built || settings != source) {
        current = FromGameSettings(settings);
        source = settings;
        built = true;
    }
    return current;
}
