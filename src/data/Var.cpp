#include "data/Var.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>
#include <stdexcept>

#include "data/DayRhythm.h"
#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Vegetable.h"
#include "data/ZarnokInitializer.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

// The sound and vibration switches come with the foundation library's facades.
#include "foundation/Audio.h"
#include "foundation/Vibration.h"
#include "platform/ProcessState.h"

Var::GameSaveData Var::gameSaveData;
Var::SettingsSaveData Var::settingsSaveData;

namespace {

constexpr const char* INVALID_SAVE_VERSION = "Invalid Save Version, cannot parse";

// Fields the last ParseRecord ignored (wrong type or out of range); such a file is kept before
// it is rewritten.
int ignoredFields = 0;

// Save files this run must not write: their bytes could neither be read nor kept aside.
std::set<std::string>& UntouchablePaths() {
    static std::set<std::string> paths;
    return paths;
}

// Save files whose last write failed and was reported: a full disk or a read-only folder fails
// every save, and saying so once is enough until a write goes through again.
std::set<std::string>& FailingPaths() {
    static std::set<std::string> paths;
    return paths;
}

// Where a save's bytes are kept before they are replaced: beside the file itself, through a link.
std::string BadCopyPath(const std::string& path) { return engine::File::ResolveLinks(path).value_or(path) + ".bad"; }

// Parses a save file's text into a fresh record (its defaults first). Throws when the text is not
// JSON (or nested too deep) or holds no record at all, or when versionKey names a member that is
// not a string; a value of the wrong type keeps its default and is reported.
template <class Record>
Record ParseRecord(const std::string& text, const std::string& label, const char* versionKey = nullptr) {
    std::string error;
    std::optional<engine::JsonTree> json = engine::TryParseKeepingHugeNumbers(text, &error);
    if (!json) throw std::runtime_error(error);
    if (!json->is_object()) throw std::runtime_error("the text holds no record");
    if (versionKey) {
        auto version = json->find(versionKey);
        if (version != json->end() && !version->is_string() && !version->is_null())
            throw std::runtime_error(INVALID_SAVE_VERSION);
    }
    Record record;
    engine::FromJsonLenient(*json, record, [&](const std::string& keyPath, const std::string& problem) {
        ++ignoredFields;
        engine::Debug::LogWarning(label + ": value " + keyPath + " ignored (" + problem + ")");
    });
    return record;
}

// Leaves the file alone for the rest of the run, saying so once.
void LeaveUntouched(const std::string& path, const std::string& why) {
    UntouchablePaths().insert(path);
    engine::Debug::LogError(why + "; the file " + path +
                            " is left untouched and this run keeps its record in memory only");
}

int TutorialLevelCount() {
    if (ResourceManager* resources = The::resources.Get()) return static_cast<int>(resources->tutorialLevels.size());
    engine::Debug::LogError("No catalogue is registered; counting no tutorial levels");
    return 0;
}

bool ParseVersionPart(std::string_view part, int& out) {
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    if (part.empty()) return false;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return ec == std::errc() && end == part.data() + part.size();
}

}  // namespace

// ------------------------------------------------------------------------------------ SaveData

std::string Var::SaveData::savePath() const { return engine::Application::persistentDataPath() + fileName_; }

bool Var::SaveData::writable() const { return !UntouchablePaths().contains(savePath()); }

bool Var::SaveData::upToDate() const {
    engine::File::RunHeldWrites();  // a save asked for earlier in the frame counts once it went through
    return writable() && !FailingPaths().contains(savePath());
}

void Var::SaveData::Save() {
    if (!writable()) return;
    // The text is taken now: what the file gets is the record as it was saved, never a change
    // made later in the frame without a save.
    std::string text = ToDataString();
    // Saved again later in the frame, the record is written once, at the frame's end. Only Var's
    // own records are held: they outlive the frame.
    if (this == &Var::gameSaveData || this == &Var::settingsSaveData) {
        SaveData* record = this;
        if (engine::File::HoldUntilFrameEnd(record, [record, text] { record->Write(text); })) return;
    }
    Write(text);
}

void Var::SaveData::Write(const std::string& text) {
    const std::string path = savePath();
    if (!writable()) return;
    engine::FileResult result = engine::File::WriteAllTextUnlessSame(path, text);
    if (result) {
        FailingPaths().erase(path);
        return;
    }
    // The file on disk keeps its last complete record; the run goes on from the one in memory.
    if (FailingPaths().insert(path).second)
        engine::Debug::LogError(std::string("Could not write the ") + kind() + " " + path + ": " + result.error +
                                "; the game goes on with its record in memory");
}

void Var::SaveData::Load() {
    using Status = engine::ReadResult::Status;
    const std::string path = savePath();
    // The settings are read at every scene start. A file this run cannot read or write no longer
    // holds the player's choices: the record in memory does, and it stays.
    if (!upToDate()) return;
    // A run killed while it saved leaves its unfinished copy behind; each such run would add one.
    engine::File::RemoveLeftoverTemporaries(path);
    engine::File::RemoveLeftoverTemporaries(BadCopyPath(path));
    engine::ReadResult read = engine::File::ReadBounded(path, engine::MAX_INPUT_FILE_BYTES);
    if (read.status == Status::Missing) return;
    if (read.status == Status::Unreadable) {
        LeaveUntouched(path, std::string("The ") + kind() + " could not be read (" + read.error + ")");
        Reset();
        return;
    }
    std::string problem = read.error;
    if (read.status == Status::Ok) {
        ignoredFields = 0;
        try {
            ApplyDataString(read.text);
        } catch (const std::exception& e) {
            problem = e.what();
        }
        if (problem.empty()) {
            // The next save drops what was ignored, so the file as it was is kept first.
            if (ignoredFields > 0)
                KeepCopy(read.text, "Could not keep the " + std::string(kind()) + " with ignored values");
            return;
        }
    }
    MoveAside("The save file in " + path + " was invalid! (" + problem + ")");
    Reset();
}

std::string Var::SaveData::KeepCopy(const std::string& text, const std::string& why) const {
    const std::string path = savePath();
    const std::string kept = BadCopyPath(path);
    engine::FileResult copy = engine::File::WriteAllText(kept, text);
    if (copy) return kept;
    LeaveUntouched(path, why + " as " + kept + ": " + copy.error);
    return "";
}

void Var::SaveData::MoveAside(const std::string& why) const {
    const std::string path = savePath();
    // Through a symbolic link the target is moved, beside itself; the link then names a fresh file.
    const std::string target = engine::File::ResolveLinks(path).value_or(path);
    engine::FileResult result = engine::File::Rename(target, target + ".bad");
    if (result) engine::Debug::LogError(why + "; it is kept as " + target + ".bad and a fresh one is written");
    else LeaveUntouched(path, why + ", and it could not be moved aside (" + result.error + ")");
}

// ------------------------------------------------------------------------------------ Var

namespace {
// Counters of a save at the very end of the int range stay there instead of wrapping negative.
int SaturatedAdd(int value, int amount) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void Var::AdvanceLevel(int stageCount) {
    gameSaveData.levelPack.overallStage = SaturatedAdd(gameSaveData.levelPack.overallStage, stageCount);
    AdvanceLevel();
}

void Var::AdvanceLevel() {
    LevelPack& pack = gameSaveData.levelPack;
    pack.overallLevel = SaturatedAdd(pack.overallLevel, 1);
    if (pack.allTutorialsFinished) {
        pack.basicLevel = SaturatedAdd(pack.basicLevel, 1);
    } else {
        pack.tutorialLevel = SaturatedAdd(pack.tutorialLevel, 1);
        if (pack.tutorialLevel >= TutorialLevelCount()) pack.allTutorialsFinished = true;
    }
    pack.lostInARow = 0;
    gameSaveData.Save();
}

bool Var::ShouldShowRateUs() {
    if (gameSaveData.showedRateUs) return false;
    return gameSaveData.levelPack.overallLevel >= PelmoraGameConfig::Current().rate_us_after_level;
}

void Var::RefreshSettingsValues() {
    Audio::SetEnabled(settingsSaveData.audioEnabled);
    Vibration::enabled = settingsSaveData.vibrationsEnabled;
}

void Var::ResetForTests() {
    gameSaveData = GameSaveData();
    settingsSaveData = SettingsSaveData();
    UntouchablePaths().clear();
    FailingPaths().clear();
}

namespace {
[[maybe_unused]] const bool STATE_REGISTERED = engine::ProcessState::Register(&Var::ResetForTests);
}  // namespace

// ------------------------------------------------------------------------------------ GameSaveData

Var::GameSaveData::GameSaveData() : SaveData("/SaveData.json", "save file") {}

Var::GameSaveData::SavedUnlockable::SavedUnlockable(const IUnlockable& unlockable, bool isSkipped, bool isCollected)
    : name(unlockable.GetNameOfUnlockable()),
      skinType(unlockable.GetTypeOfUnlockable()),
      isSkipped(isSkipped),
      isCollected(isCollected) {}

Var::GameSaveData::SavedUnlockable::SavedUnlockable(std::string name, UnlockableType skinType, bool isSkipped,
                                                    bool isCollected)
    : name(std::move(name)), skinType(skinType), isSkipped(isSkipped), isCollected(isCollected) {}

bool Var::GameSaveData::SavedUnlockable::Equals(const IUnlockable& unlockable) const {
    return skinType == unlockable.GetTypeOfUnlockable() && name == unlockable.GetNameOfUnlockable();
}

std::size_t Var::GameSaveData::SavedUnlockable::GetHashCode() const {
    std::size_t h = std::hash<std::string>{}(name);
    return h ^ (std::hash<int>{}(static_cast<int>(skinType)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

const Var::GameSaveData::SavedUpgradable* Var::GameSaveData::SavedUpgradableDictionary::Find(
    const std::string& name) const {
    auto it = std::find(m_keys.begin(), m_keys.end(), name);
    return it == m_keys.end() ? nullptr : &m_values[static_cast<size_t>(it - m_keys.begin())];
}

Var::GameSaveData::SavedUpgradable* Var::GameSaveData::SavedUpgradableDictionary::Find(const std::string& name) {
    return const_cast<SavedUpgradable*>(std::as_const(*this).Find(name));
}

bool Var::GameSaveData::SavedUpgradableDictionary::TryGetValue(const std::string& name, SavedUpgradable& value) const {
    const SavedUpgradable* found = Find(name);
    if (found) value = *found;
    return found != nullptr;
}

Var::GameSaveData::SavedUpgradable& Var::GameSaveData::SavedUpgradableDictionary::operator[](const std::string& name) {
    if (SavedUpgradable* found = Find(name)) return *found;
    m_keys.push_back(name);
    m_values.emplace_back();
    return m_values.back();
}

void Var::GameSaveData::SavedUpgradableDictionary::Clear() {
    m_keys.clear();
    m_values.clear();
}

void Var::GameSaveData::SavedUpgradableDictionary::Assign(const std::optional<std::vector<std::string>>& keys,
                                                         const std::optional<std::vector<SavedUpgradable>>& values) {
    Clear();
    if (!keys || !values || keys->size() != values->size()) return;
    // A repeated name keeps its first place and its last value, as adding pair by pair would; the
    // index keeps a long list from costing a scan per pair.
    std::unordered_map<std::string, size_t> index;
    for (size_t i = 0; i < keys->size(); ++i) {
        auto [at, added] = index.try_emplace((*keys)[i], m_keys.size());
        if (added) {
            m_keys.push_back((*keys)[i]);
            m_values.push_back((*values)[i]);
        } else {
            m_values[at->second] = (*values)[i];
        }
    }
}

void Var::GameSaveData::Save() {
    saveVersion = std::string(SAVE_VERSION);
    SaveData::Save();
}

void Var::GameSaveData::Load() {
    SaveData::Load();
    GameSaveData& save = Var::gameSaveData;
    try {
        save.KeepNewerVersion();
        save.ProcessSaveVersion();
    } catch (const std::runtime_error& e) {
        // A version that does not parse is treated like an unreadable file.
        save.MoveAside(std::string(e.what()) + ": the save file " + savePath() + " has saveVersion \"" +
                       save.saveVersion + "\"");
        Var::gameSaveData.Reset();
        return;
    }
    Var::gameSaveData.ValidateAlwaysUnlockedUnlockables();
}

void Var::GameSaveData::KeepNewerVersion() const {
    if (saveVersion == SAVE_VERSION || !writable()) return;
    const std::vector<int> version = ParseSaveVersion(saveVersion);
    if (IsVersionSmaller(version, ParseSaveVersion(std::string(SAVE_VERSION)))) return;
    // A later version's fields would be dropped by the rewrite at this one: its bytes go first.
    const std::string path = savePath();
    const engine::ReadResult read = engine::File::ReadBounded(path, engine::MAX_INPUT_FILE_BYTES);
    if (read.status != engine::ReadResult::Status::Ok) return;
    const std::string why = "The save file " + path + " has save version \"" + saveVersion + "\", newer than " +
                            std::string(SAVE_VERSION);
    const std::string kept = KeepCopy(read.text, "Could not keep " + path + " of save version \"" + saveVersion + "\"");
    if (!kept.empty())
        engine::Debug::LogWarning(why + "; it is read as " + std::string(SAVE_VERSION) +
                                  ", what that version does not know is dropped, and the file as it was is kept as " + kept);
}

void Var::GameSaveData::Reset() {
    Var::gameSaveData = GameSaveData();
    Var::gameSaveData.ValidateAlwaysUnlockedUnlockables();
    Var::gameSaveData.Save();
}

void Var::GameSaveData::ApplyDataString(const std::string& dataString) {
    Var::gameSaveData = ParseRecord<GameSaveData>(dataString, "Save file " + savePath(), "saveVersion");
}

std::string Var::GameSaveData::ToDataString() const { return engine::Dump(engine::ToJson(*this)); }

std::vector<int> Var::GameSaveData::ParseSaveVersion(const std::string& version) {
    std::string_view text = version.empty() ? std::string_view("0") : std::string_view(version);
    std::vector<int> parts;
    while (true) {
        size_t dot = text.find('.');
        int part = 0;
        if (!ParseVersionPart(text.substr(0, dot), part)) throw std::runtime_error(INVALID_SAVE_VERSION);
        parts.push_back(part);
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return parts;
}

bool Var::GameSaveData::IsVersionSmaller(const std::vector<int>& v, const std::vector<int>& c) {
    for (size_t i = 0; i < c.size(); ++i) {
        if (i >= v.size()) return true;
        if (v[i] != c[i]) return v[i] < c[i];
    }
    return false;
}

void Var::GameSaveData::ProcessSaveVersion() {
    if (saveVersion == SAVE_VERSION) return;
    const std::vector<int> version = ParseSaveVersion(saveVersion);

    if (IsVersionSmaller(version, {0, 1})) {
        levelPack = LevelPack();
        const int tutorials = TutorialLevelCount();
        if (levelPack.overallLevel >= tutorials) {
            levelPack.allTutorialsFinished = true;
            levelPack.tutorialLevel = tutorials - 1;
        } else {
            levelPack.tutorialLevel = levelPack.overallLevel;
        }
    }

    if (IsVersionSmaller(version, {0, 4})) {
        if (levelPack.overallLevel >= 2 && !barFirstUpgradeMade) barFirstUpgradeMade = true;
        // Players past the first two in-game days have seen the bar already.
        if (auto place = DayRhythm::Locate(levelPack.overallLevel, ZarnokInitializer::dayCustomerRhythm)) {
            if (place->day >= 2) barTutorial = false;
        } else {
            engine::Debug::LogWarning("The day rhythm is empty or has no customers; the bar tutorial flag is kept");
        }
    }

    Save();
}

double Var::GameSaveData::GetCurrency(CurrencyType type) {
    for (const Currency& entry : currency) {
        if (entry.currencyType != type) continue;
        // A saved amount beyond the float range reads as an infinity, as the float conversion
        // would give, without converting an out-of-range value.
        if (std::fabs(entry.amount) > std::numeric_limits<float>::max())
            return std::copysign(std::numeric_limits<double>::infinity(), entry.amount);
        return static_cast<double>(std::floor(static_cast<float>(entry.amount)));
    }
    currency.emplace_back(type, 0);
    return 0;
}

double Var::GameSaveData::AddCurrency(CurrencyType type, double amount) {
    for (Currency& entry : currency) {
        if (entry.currencyType == type) {
            entry.amount += amount;
            return entry.amount;
        }
    }
    currency.emplace_back(type, amount);
    return amount;
}

void Var::GameSaveData::UpdateBlendableOffset(const Vegetable& vegetable, int offsetChange) {
    const std::string& name = vegetable.name;
    auto it = std::find_if(blendableOffsets.begin(), blendableOffsets.end(),
                           [&](const BlendableOffset& entry) { return entry.name == name; });
    const int previous = it == blendableOffsets.end() ? 0 : it->offsetPerc;
    const int64_t moved = static_cast<int64_t>(previous) + offsetChange;
    const int next = static_cast<int>(std::clamp<int64_t>(moved, 0, 100));
    if (it == blendableOffsets.end()) blendableOffsets.emplace_back(name, next);
    else *it = BlendableOffset(name, next);
}

int Var::GameSaveData::GetBlendableOffset(const Vegetable& vegetable) const {
    for (const BlendableOffset& entry : blendableOffsets)
        if (entry.name == vegetable.name) return std::clamp(entry.offsetPerc, 0, 100);
    return 0;
}

// ------------------------------------------------------------------------------------ SettingsSaveData

Var::SettingsSaveData::SettingsSaveData() : SaveData("/Settings.json", "settings file") {}

void Var::SettingsSaveData::Save() {
    SaveData::Save();
    Var::RefreshSettingsValues();
}

void Var::SettingsSaveData::Load() {
    SaveData::Load();
    Var::RefreshSettingsValues();
}

void Var::SettingsSaveData::Reset() {
    // The preferences go with the settings file, but only when that file is replaced.
    if (writable()) engine::PlayerPrefs::DeleteAll();
    Var::settingsSaveData = SettingsSaveData();
    Var::settingsSaveData.Save();
}

void Var::SettingsSaveData::ApplyDataString(const std::string& dataString) {
    Var::settingsSaveData = ParseRecord<SettingsSaveData>(dataString, "Settings file " + savePath());
}

std::string Var::SettingsSaveData::ToDataString() const { return engine::Dump(engine::ToJson(*this)); }
