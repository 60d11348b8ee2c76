/*
 * Keeps the settings as one JSON object in memory and mirrors it to a file. Getters and setters
 * reach the shared store through Prefs, which loads the file on first use; each change then writes
 * the whole object back through Save. Reload drops the memory copy, so the next access loads
 * again.
 */
#include "platform/PlayerPrefs.h"

#include <optional>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace engine {

namespace {
struct Store {
    // Fixed at load time, so a data folder that changes later does not redirect saves until
    // Reload.
    std::string path;  // the file the values came from and are saved to
    JsonTree values = JsonTree::object();
};

std::optional<Store>& Loaded() {
    static std::optional<Store> store;
    return store;
}

// Only ints, floats and strings are preferences; anything else in the file is dropped.
bool IsPreference(const JsonTree& value) {
    return value.is_number_integer() || value.is_number_float() || value.is_string();
}

std::string StorePath() { return Application::persistentDataPath() + "/PlayerPrefs.json"; }

Store& Prefs() {
    auto& loaded = Loaded();
    if (loaded) return *loaded;
    // From here the store exists with its path set, so any early return below leaves an empty but
    // usable store, and the file is not read again at the next call.
    loaded.emplace();
    loaded->path = StorePath();
    ReadResult read = File::ReadBounded(loaded->path, MAX_INPUT_FILE_BYTES);
    if (read.status != ReadResult::Status::Ok) {
        // A failed read that carries no error text is passed over silently.
        if (!read.error.empty()) Debug::LogWarning("PlayerPrefs: ignoring " + read.error);
        return *loaded;
    }
    std::string error;
    auto json = TryParse(read.text, &error);
    if (!json || !json->is_object()) {
        Debug::LogWarning("PlayerPrefs: ignoring unreadable " + loaded->path + (json ? ": not an object" : ": " + error));
        return *loaded;
    }
    // Entries are checked one by one, so a bad one does not cost the others. A dropped entry also
    // disappears from the file at the next save, which writes only these values.
    for (const auto& [key, value] : json->items()) {
        if (IsPreference(value)) loaded->values[key] = value;
        else Debug::LogWarning("PlayerPrefs: ignoring \"" + key + "\", which is not an int, float or string");
    }
    return *loaded;
}

void Put(const std::string& key, JsonTree value) {
    // Prefs loads the file first, so the other keys are still there when the whole object is
    // saved.
    Prefs().values[key] = std::move(value);
    PlayerPrefs::Save();
}

// The stored number, or defaultValue when it does not fit the type (a hand-edited file).
template <class T> T ValueOr(const JsonTree& value, T defaultValue) {
    // defaultValue is a local copy that the conversion writes into; the empty callback discards
    // its reports.
    FromJsonLenient(value, defaultValue, [](const std::string&, const std::string&) {});
    return defaultValue;
}

// The pointer leads into the store, so use it before the next change or Reload.
const JsonTree* Find(const std::string& key) {
    const JsonTree& values = Prefs().values;
    auto found = values.find(key);
    return found == values.end() ? nullptr : &*found;
}
}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, value); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const JsonTree* value = Find(key);
    // The stored type must match, without conversion between numbers: a stored 2.5 gives
    // defaultValue here, not 2.
    return value && value->is_number_integer() ? ValueOr(*value, defaultValue) : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, ToJson(value)); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const JsonTree* value = Find(key);
    return value && value->is_number_float() ? ValueOr(*value, defaultValue) : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const JsonTree* value = Find(key);
    return value && value->is_string() ? value->get<std::string>() : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) { return Find(key) != nullptr; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Prefs().values.erase(key);
    Save();
}

void PlayerPrefs::DeleteAll() {
    Prefs().values = JsonTree::object();
    Save();
}

bool PlayerPrefs::Save() {
    Store& store = Prefs();
    FileResult result = File::WriteAllText(store.path, Dump(store.values));
    // On failure the values stay in memory, and the next change tries to write them all again.
    if (!result) Debug::LogError("PlayerPrefs: " + result.error);
    return result.ok;
}

// Writes nothing first, so a change whose save failed is lost here.
void PlayerPrefs::Reload() { Loaded().reset(); }

// Uses the current data folder's path and does not load the store.
int PlayerPrefs::RemoveLeftoverTemporaries() { return File::RemoveLeftoverTemporaries(StorePath()); }

}  // namespace engine
