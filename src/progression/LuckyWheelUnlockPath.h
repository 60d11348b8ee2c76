// The authored orders in which the lucky wheel and the level-progression cycle hand out prizes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/IUnlockable.h"
#include "platform/Object.h"

class Skin;

/// Spin sequences of the normal lucky wheel, each an ordered list of prizes.
class LuckyWheelUnlockPath : public engine::Object {
public:
    /// One spin sequence: catalogue prizes, blendable definitions or skin templates, in order.
    /// The catalogue owns every entry.
    struct ObjectList {
        std::vector<IUnlockable*> list;
    };

    std::vector<ObjectList> mainWheelUnlockables;
    /// Prizes made while reading a remote path; owned here.
    std::vector<std::shared_ptr<IUnlockable>> ownedPrizes;

    /// The resolved spin sequences, in path order: the cache when it is built, else resolved now
    /// and kept.
    const std::vector<std::vector<IUnlockable*>>& GetMainWheelUnlockables();
    /// Forgets the cache and resolves every sequence again at once.
    void CacheData();
    /// The prizes of one sequence that a wheel can hand out: entries that are gone, have no type
    /// or are blendable skins (blendables enter through their definition) are left out. None for
    /// no list.
    static std::optional<std::vector<IUnlockable*>> GetUnlockablesGeneric(const std::vector<IUnlockable*>* objectList);
    /// The remote record of this path, written compactly (a designer's tool). Resolves the cache
    /// again first. Money and free-spin items carry only their type.
    std::string GenerateJSON();
    /// A remote record as a path of the current catalogue's objects (its cache not built yet);
    /// null for blank text or text that does not read as the record.
    static std::shared_ptr<LuckyWheelUnlockPath> FromJsonRemotesToLocals(const std::string& json);

private:
    std::vector<std::vector<IUnlockable*>> cachedMainWheelUnlockables;
    bool cached_ = false;
};

/// The candidates for the reward at the end of each level-progression cycle, in order.
class LevelProgressionUnlockPath : public engine::Object {
public:
    std::vector<engine::Ref<Skin>> unlockPath;

    /// The remote record of this path ({"Items": [...]}, compact), one item per skin still there.
    std::string GenerateJSON() const;
    /// A remote record as a path of the current catalogue's hand, blender and glass skins; null
    /// for blank text, an empty list or text that does not read as the record.
    static std::shared_ptr<LevelProgressionUnlockPath> FromJsonRemotesToLocals(const std::string& json);
};
