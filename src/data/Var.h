// The player's progress and settings: the static holder Var, its two records and their files
// "/SaveData.json" and "/Settings.json" in the persistent data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/IUnlockable.h"
#include "gameplay/DecorationCollection.h"

class Vegetable;

/// Static holder of the two save records for the whole process. Any code may change a record's
/// fields and then call its Save(), which writes the whole file at once.
class Var {
public:
    /// Layout version written by every save of the progress record.
    static constexpr std::string_view SAVE_VERSION = "0.4";

    /// Kinds of money; only dollars exist.
    enum class CurrencyType { Dollars = 0 };

    /// An amount of money of one kind.
    struct Currency {
        CurrencyType currencyType = CurrencyType::Dollars;
        double amount = 0;

        Currency() = default;
        Currency(CurrencyType currencyType, double amount) : currencyType(currencyType), amount(amount) {}

        template <class Self, class Io>
        static void Fields(Self& s, Io& io) {
            io("currencyType", s.currencyType);
            io("amount", s.amount);
        }
    };

    /// The level counters inside the progress record.
    struct LevelPack {
        int overallLevel = 0;   ///< Levels completed so far; the level being played is this + 1.
        int overallStage = 0;   ///< Stages completed so far.
        int tutorialLevel = 0;  ///< Tutorial levels played.
        bool allTutorialsFinished = false;
        int basicLevel = 0;     ///< Levels completed after the tutorials.
        int lostInARow = 0;
        std::vector<std::string> levelBuffer;
        int completedLevels = 0;
        int completedStages = 0;

        template <class Self, class Io>
        static void Fields(Self& s, Io& io) {
            io("overallLevel", s.overallLevel);
            io("overallStage", s.overallStage);
            io("tutorialLevel", s.tutorialLevel);
            io("allTutorialsFinished", s.allTutorialsFinished);
            io("basicLevel", s.basicLevel);
            io("lostInARow", s.lostInARow);
            io("levelBuffer", s.levelBuffer);
            io("completedLevels", s.completedLevels);
            io("completedStages", s.completedStages);
        }
    };

    /// Base of both records: a JSON file in the persistent data folder.
    class SaveData {
    public:
        virtual ~SaveData() = default;

        /// Full path of the record's file: the persistent data folder followed by the file name.
        std::string savePath() const;

        /// Writes the whole record to savePath at once (through a temporary file, through a symbolic
        /// link to its target). A failed write leaves the file as it was and is logged at error level
        /// with the path, once until a write of that file succeeds again; the record in memory stays.
        /// Does nothing for a file this run must leave untouched. During a frame the write of Var's
        /// records waits for the frame's end, so saving several times in one frame writes once; it
        /// still lands before any other file is touched or any line is logged.
        virtual void Save();
        /// Reads the file when it exists (at most engine::MAX_INPUT_FILE_BYTES, nested at most
        /// engine::MAX_JSON_DEPTH deep) and stores the parsed record in Var. A file's bytes are
        /// replaced only once they are kept: an invalid file is renamed to "<file>.bad" and replaced
        /// by a fresh record (Reset); a file from which a field was ignored is first copied to
        /// "<file>.bad". When the file cannot be read at all, or cannot be kept, the run goes on with
        /// a fresh (or the leniently read) record in memory, logs one error, and never writes it.
        /// Temporary copies that earlier runs, killed while they saved, left beside it are removed.
        virtual void Load();
        /// False once Load found that this run must not write the file.
        bool writable() const;
        /// True when the file holds the record as last saved: it may be written and its last
        /// write (if any) went through.
        bool upToDate() const;
        /// Replaces the record in Var by one with the defaults and saves it.
        virtual void Reset() = 0;
        /// Parses the text into a new record and stores it in Var; throws when the text holds none.
        virtual void ApplyDataString(const std::string& dataString) = 0;

    protected:
        SaveData(const char* fileName, const char* kind) : fileName_(fileName), kind_(kind) {}
        SaveData(const SaveData&) = default;
        SaveData& operator=(const SaveData&) = default;
        /// The record as pretty-printed JSON text.
        virtual std::string ToDataString() const = 0;
        /// Renames an invalid file to "<file>.bad" (replacing an older one) so that it can be
        /// replaced, logging `why` with where the file went in one error line; when that fails the
        /// file is left untouched and no longer written this run.
        void MoveAside(const std::string& why) const;
        /// Copies the file's bytes to "<file>.bad" before a rewrite drops part of them; when that
        /// fails the file is left untouched (`why` and the failure in one error line). The path of
        /// the copy, or empty.
        std::string KeepCopy(const std::string& text, const std::string& why) const;
        /// "save file" or "settings file", for messages.
        const char* kind() const { return kind_; }

    private:
        // Save's write of `text` (the record as it was saved), now.
        void Write(const std::string& text);
        const char* fileName_;
        const char* kind_;
    };

    class GameSaveData;
    class SettingsSaveData;

    /// The game progress record; replaced whenever the file is read or the record is reset, so
    /// fetch it through Var each time.
    static GameSaveData gameSaveData;
    /// The settings record; replaced like gameSaveData.
    static SettingsSaveData settingsSaveData;

    /// Adds the visit's stage count to the stage counter, then advances the level.
    static void AdvanceLevel(int stageCount);
    /// One level completed: counts it as a tutorial or a basic level, clears the losing streak
    /// and saves.
    static void AdvanceLevel();
    /// Whether the rate-us prompt is due: not shown yet and enough levels played.
    static bool ShouldShowRateUs();
    /// Applies the settings record to the sound and vibration switches.
    static void RefreshSettingsValues();

    /// Both records back to fresh defaults, nothing read or written (tests).
    static void ResetForTests();
};

/// The game progress record in "/SaveData.json".
class Var::GameSaveData : public Var::SaveData {
public:
    /// A saved unlock; equal to another (or to an unlockable) by name and type, flags aside.
    struct SavedUnlockable {
        std::string name;
        UnlockableType skinType = UnlockableType::None;
        bool isSkipped = false;
        bool isCollected = false;

        SavedUnlockable() = default;
        /// Takes the name and type from the unlockable.
        SavedUnlockable(const IUnlockable& unlockable, bool isSkipped, bool isCollected);
        SavedUnlockable(std::string name, UnlockableType skinType, bool isSkipped, bool isCollected);

        /// Same name (exact) and same type.
        bool Equals(const SavedUnlockable& other) const { return skinType == other.skinType && name == other.name; }
        /// The unlockable's name and type are this entry's.
        bool Equals(const IUnlockable& unlockable) const;
        friend bool operator==(const SavedUnlockable& a, const SavedUnlockable& b) { return a.Equals(b); }
        /// Combines the name and the type only.
        std::size_t GetHashCode() const;

        template <class Self, class Io>
        static void Fields(Self& s, Io& io) {
            io("name", s.name);
            io("skinType", s.skinType);
            io("isSkipped", s.isSkipped);
            io("isCollected", s.isCollected);
        }
    };

    /// A saved bar fixture.
    struct SavedUpgradable {
        int level = 0;
        int64_t lastCollected = 0;  ///< UTC date-time ticks of the last collection.

        template <class Self, class Io>
        static void Fields(Self& s, Io& io) {
            io("level", s.level);
            io("lastCollected", s.lastCollected);
        }
    };

    /// The bar fixtures by scene-object name, in insertion order; saved as the two parallel
    /// arrays "m_keys" and "m_values".
    class SavedUpgradableDictionary {
    public:
        /// Number of fixtures.
        int Count() const { return static_cast<int>(m_keys.size()); }
        /// True when a fixture of that name is saved.
        bool ContainsKey(const std::string& name) const { return Find(name) != nullptr; }
        /// The saved fixture of that name, or null.
        const SavedUpgradable* Find(const std::string& name) const;
        SavedUpgradable* Find(const std::string& name);
        /// Copies the fixture of that name into value; false (value untouched) when there is none.
        bool TryGetValue(const std::string& name, SavedUpgradable& value) const;
        /// The fixture of that name, added with the defaults when absent.
        SavedUpgradable& operator[](const std::string& name);
        /// Removes every fixture.
        void Clear();
        /// The names, in enumeration order.
        const std::vector<std::string>& Keys() const { return m_keys; }
        /// The fixtures, index for index with Keys().
        const std::vector<SavedUpgradable>& Values() const { return m_values; }

        template <class Self, class Io>
        static void Fields(Self& s, Io& io) {
            if constexpr (std::is_const_v<Self>) {
                io("m_keys", s.m_keys);
                io("m_values", s.m_values);
            } else {
                // Filled pair by pair only when both arrays are there and of the same length.
                std::optional<std::vector<std::string>> keys;
                std::optional<std::vector<SavedUpgradable>> values;
                io("m_keys", keys);
                io("m_values", values);
                s.Assign(keys, values);
            }
        }

    private:
        void Assign(const std::optional<std::vector<std::string>>& keys,
                    const std::optional<std::vector<SavedUpgradable>>& values);
        std::vector<std::string> m_keys;
        std::vector<SavedUpgradable> m_values;
    };

    /// The saved hanging offset of one blendable.
    struct BlendableOffset {
        std::string name;    ///< The blendable's object name.
        int offsetPerc = 0;  ///< 0 to 100.

        BlendableOffset() = default;
        BlendableOffset(std::string name, int offsetPerc) : name(std::move(name)), offsetPerc(offsetPerc) {}

        template <class Self, class Io>
        static void Fields(Self& s, Io& io) {
            io("name", s.name);
            io("offsetPerc", s.offsetPerc);
        }
    };

    GameSaveData();
    GameSaveData(const GameSaveData&) = default;
    GameSaveData& operator=(const GameSaveData&) = default;

    // Texts that are null in memory are written as "" and come back as "", so the empty text
    // stands for "none" throughout.
    std::string saveVersion;
    LevelPack levelPack;
    std::string currentSkinName = "DefaultSkin";
    bool showedRateUs = false;
    bool barTutorial = true;
    bool barFirstUpgradeMade = false;
    std::vector<Currency> currency{Currency(CurrencyType::Dollars, 0)};
    std::vector<SavedUnlockable> unlockedJuiceGlasses;
    std::vector<SavedUnlockable> unlockedSkinsAll;
    std::vector<SavedUnlockable> unlockedSkinsForInventory;
    std::vector<std::string> unlockedBlendables;
    std::vector<SavedUnlockable> skippedProgressionRewards;
    std::vector<BlendableOffset> blendableOffsets;
    SavedUpgradableDictionary savedUpgradableDictionary;
    int unlockingSkinProgress = 0;
    std::string unlockingSkinName;
    UnlockableType unlockingSkinType = UnlockableType::None;
    std::string blenderSkinName;
    std::string handSkinName;
    int speedUpgradeLevel = 1;
    int flipRewardUpgradeLevel = 1;
    int keyCount = 0;
    int previousRandomOfferLevel = 0;
    int64_t lastUpgradeAdWatched = 0;  ///< UTC date-time ticks.
    int lastLevelBlendableUnlocked = 0;
    std::string lastUnlockedBlendableName;

    /// Stamps the layout version, then writes the file.
    void Save() override;
    /// Reads the file, migrates it to the current version and enters the always-owned items.
    void Load() override;
    /// A fresh record with the defaults and the always-owned items becomes Var::gameSaveData and
    /// is saved.
    void Reset() override;
    void ApplyDataString(const std::string& dataString) override;

    /// Brings an older layout up to date and saves; nothing happens at the current version.
    /// Throws std::runtime_error("Invalid Save Version, cannot parse") for a version that does
    /// not parse.
    void ProcessSaveVersion();
    /// Before a save of a later version than this one is rewritten (which drops what this version
    /// does not know), copies its bytes to "<file>.bad" and says so; when that copy fails the file
    /// is left untouched. Throws like ProcessSaveVersion for a version that does not parse.
    void KeepNewerVersion() const;
    /// The parts of a version text split at '.'; null or empty text is "0". Throws like
    /// ProcessSaveVersion for a part that is not a decimal integer.
    static std::vector<int> ParseSaveVersion(const std::string& version);
    /// Whether version v is older than version c, part by part.
    static bool IsVersionSmaller(const std::vector<int>& v, const std::vector<int>& c);

    /// The saved amount of that money, in float precision rounded down; adds an empty entry when
    /// there is none. Does not save.
    double GetCurrency(CurrencyType type);
    /// Adds (or with a negative amount spends) money; returns the new stored amount. Does not save.
    double AddCurrency(CurrencyType type, double amount);

    /// Moves the blendable's hanging offset by change, kept within 0..100. Does not save.
    void UpdateBlendableOffset(const Vegetable& vegetable, int offsetChange);
    /// The blendable's hanging offset, 0 to 100; 0 when none is saved.
    int GetBlendableOffset(const Vegetable& vegetable) const;

    // unlock operations: GameSaveDataUnlocks.cpp
    /// Grants a prize or purchase: money is added to the balance (and the displayed balance
    /// refreshed), skins and items are entered in the unlock list once; a won blender or hand is
    /// selected at once. Free spins and None do nothing here. Does not save.
    void ClaimUnlockable(const IUnlockable& unlockable);
    /// Adds progress to the unlocking skin (capped at 100); true when it is complete, and also
    /// when there is no unlocking skin. Does not save.
    bool UpdateUnlockingSkinProgress(int addProgress);
    /// Records the unlocking skin as owned (selecting a blender) and chooses the next one.
    void SetUnlockingAsCollected();
    /// Chooses the next unlocking skin among the next free blender and glass, resets its
    /// progress and saves.
    void SetNextUnlockingSkin();
    /// Enters every item of the catalogue that is owned from the start in the unlock list.
    void ValidateAlwaysUnlockedUnlockables();
    /// Spends the unlockable's price when the balance covers it; the item is not entered here.
    bool TryPayForUnlockable(const IUnlockable& unlockable);
    /// True when the unlock list holds the decoration of that kind and name.
    bool IsDecorationUnlocked(DecorationCollection::DecorType decorType, const std::string& name) const;
    /// Spends the price of the named decoration when the balance covers it.
    bool TryPayForDecoration(DecorationCollection::DecorType decorType, const std::string& name);

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("saveVersion", s.saveVersion);
        io("levelPack", s.levelPack);
        io("currentSkinName", s.currentSkinName);
        io("showedRateUs", s.showedRateUs);
        io("barTutorial", s.barTutorial);
        io("barFirstUpgradeMade", s.barFirstUpgradeMade);
        io("currency", s.currency);
        io("unlockedJuiceGlasses", s.unlockedJuiceGlasses);
        io("unlockedSkinsAll", s.unlockedSkinsAll);
        io("unlockedSkinsForInventory", s.unlockedSkinsForInventory);
        io("unlockedBlendables", s.unlockedBlendables);
        io("skippedProgressionRewards", s.skippedProgressionRewards);
        io("blendableOffsets", s.blendableOffsets);
        io("savedUpgradableDictionary", s.savedUpgradableDictionary);
        io("unlockingSkinProgress", s.unlockingSkinProgress);
        io("unlockingSkinName", s.unlockingSkinName);
        io("unlockingSkinType", s.unlockingSkinType);
        io("blenderSkinName", s.blenderSkinName);
        io("handSkinName", s.handSkinName);
        io("speedUpgradeLevel", s.speedUpgradeLevel);
        io("flipRewardUpgradeLevel", s.flipRewardUpgradeLevel);
        io("keyCount", s.keyCount);
        io("previousRandomOfferLevel", s.previousRandomOfferLevel);
        io("lastUpgradeAdWatched", s.lastUpgradeAdWatched);
        io("lastLevelBlendableUnlocked", s.lastLevelBlendableUnlocked);
        io("lastUnlockedBlendableName", s.lastUnlockedBlendableName);
    }

protected:
    std::string ToDataString() const override;
};

/// The settings record in "/Settings.json".
class Var::SettingsSaveData : public Var::SaveData {
public:
    SettingsSaveData();
    SettingsSaveData(const SettingsSaveData&) = default;
    SettingsSaveData& operator=(const SettingsSaveData&) = default;

    bool audioEnabled = true;
    bool vibrationsEnabled = false;
    bool musicEnabled = true;

    /// Writes the file, then applies the settings.
    void Save() override;
    /// Reads the file (a missing file keeps the current record), then applies the settings.
    void Load() override;
    /// Empties the key-value preferences, stores fresh defaults in Var and saves them.
    void Reset() override;
    void ApplyDataString(const std::string& dataString) override;

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("audioEnabled", s.audioEnabled);
        io("vibrationsEnabled", s.vibrationsEnabled);
        io("musicEnabled", s.musicEnabled);
    }

protected:
    std::string ToDataString() const override;
};

template <>
struct std::hash<Var::GameSaveData::SavedUnlockable> {
    std::size_t operator()(const Var::GameSaveData::SavedUnlockable& s) const { return s.GetHashCode(); }
};
