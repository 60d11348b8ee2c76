// The soak's outside input: a remote tuning file and an advert settings file drawn from a seed,
// mixing right values with edge and broken ones for every tuning key and every remote list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace soak {

/// A generator of the soak's own (split-mix), so that one seed gives the same files with every
/// standard library.
class SoakRandom {
public:
    explicit SoakRandom(uint64_t seed) : state_(seed) {}
    /// The next 64 random bits.
    uint64_t Next();
    /// A value in [0, n); 0 when n is 0.
    size_t Below(size_t n);
    /// True with the given chance in percent.
    bool Chance(int percent) { return Below(100) < static_cast<size_t>(percent); }
    /// One element of a list that is not empty.
    template <class T>
    const T& Pick(const std::vector<T>& list) {
        return list[Below(list.size())];
    }

private:
    uint64_t state_;
};

/// How one value of a generated file was drawn.
enum class Form { Missing, Valid, Edge, Broken };
/// "missing", "valid", "edge" or "broken".
const char* FormName(Form form);

/// Names of the shipped content by kind ("vegetables", "glasses", "unlockables", ...), so that the
/// right values of a remote record name things the game has.
using NamePools = std::map<std::string, std::vector<std::string>>;
/// Reads the names from the content files in assetsDir; a file that cannot be read gives no names.
NamePools LoadNamePools(const std::string& assetsDir);

/// The form one key of the tuning record (or one advert setting, "ads.<where>") was drawn in.
struct Choice {
    std::string key;
    Form form = Form::Valid;
};

/// The two generated files and how each of their values was drawn.
struct SoakInputs {
    std::string remoteConfigText;  ///< The --remote-config file.
    std::string adsText;           ///< The --ads file.
    std::vector<Choice> choices;   ///< Every tuning key first (in the record's order), then the advert settings.
};

/// The tuning record's keys in its own field order.
std::vector<std::string> TuningKeys();
/// The tuning keys whose texts hold a JSON record: the remote lists.
std::vector<std::string> ListKeys();
/// The advert places the game shows adverts at.
const std::vector<std::string>& AdPlaces();

/// Both files for a seed; the same seed and names give the same files.
SoakInputs GenerateInputs(uint64_t seed, const NamePools& names);

}  // namespace soak
