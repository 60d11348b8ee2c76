// Small typed key-value settings kept in the data folder as PlayerPrefs.json.
#pragma once

#include <string>

namespace engine {

/// Static key-value store; loaded on first use, saved after every change.
class PlayerPrefs {
public:
    /// Stores an int under key (replacing any value of another type).
    static void SetInt(const std::string& key, int value);
    /// The int under key; defaultValue when absent or not an int.
    static int GetInt(const std::string& key, int defaultValue = 0);
    /// Stores a float under key.
    static void SetFloat(const std::string& key, float value);
    /// The float under key; defaultValue when absent or not a float.
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    /// Stores a string under key.
    static void SetString(const std::string& key, const std::string& value);
    /// The string under key; defaultValue when absent or not a string.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    /// True when key holds a value of any type.
    static bool HasKey(const std::string& key);
    /// Removes key and saves.
    static void DeleteKey(const std::string& key);
    /// Removes every key and saves.
    static void DeleteAll();
    /// Writes the store to the data folder; false (and an error in the log) when the write fails.
    static bool Save();
    /// Forgets the in-memory copy; the next call reads the file of the current data folder.
    static void Reload();
    /// Removes the unfinished copies that writes cut short by a kill left beside the store's
    /// file in the data folder; returns how many were removed.
    static int RemoveLeftoverTemporaries();
};

}  // namespace engine
