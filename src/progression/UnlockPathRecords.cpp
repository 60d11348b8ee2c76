/*
 * Turns remote JSON records into path objects that point at the catalogue's own prizes, matched by
 * type and exact unlockable name. Both readers go through the same stages: reject blank text,
 * parse, then resolve item by item, skipping those that cannot be resolved and keeping the order
 * of the rest. Anything thrown as a std::exception on the way ends in null, so callers get either
 * a complete result or none.
 */
#include "progression/UnlockPathRecords.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "data/JsonCollectionHelper.h"
#include "data/ResourceManager.h"
#include "data/Unlockables.h"
#include "platform/Json.h"
#include "progression/LuckyWheelUnlockPath.h"

namespace {

bool IsBlank(const std::string& text) {
    // Empty text also counts as blank, since all_of holds for an empty range. The unsigned char
    // parameter matters because isspace is undefined for negative char values, which UTF-8 bytes
    // can give.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The first entry whose unlockable name is `name`, or null; entries that are gone are passed over.
template <class List>
auto FindByUnlockableName(const List& list, const std::string& name) -> decltype(&*list.front()) {
    // List order decides between duplicates: the earlier entry wins. The result is a plain pointer
    // that shares no ownership.
    for (const auto& entry : list)
        if (entry && entry->GetNameOfUnlockable() == name) return &*entry;
    return nullptr;
}

// The item's type when both its texts are given and the type name is an exact enumeration name.
bool ReadItem(const JsonUnlockPathItem& item, UnlockableType& type) {
    // The two presence checks must come first, as they guard the dereference of typeName here and
    // of itemName in the callers. When either fails, `type` is left unwritten, so it may be read
    // only after a true result.
    return item.typeName && item.itemName && TryParseUnlockableType(*item.typeName, type);
}

// A hand, blender or glass skin of the catalogue by unlockable name; null for other types.
Skin* FindSkin(const ResourceManager& catalogue, UnlockableType type, const std::string& name) {
    switch (type) {
        case UnlockableType::Hand: return FindByUnlockableName(catalogue.handSkins, name);
        case UnlockableType::Blender: return FindByUnlockableName(catalogue.blenderSkins, name);
        case UnlockableType::Glass: return FindByUnlockableName(catalogue.juiceGlasses, name);
        default: return nullptr;
    }
}

}  // namespace

std::shared_ptr<LuckyWheelUnlockPath> LuckyWheelUnlockPathFromJson(const std::string& json,
                                                                   const ResourceManager& catalogue) {
    if (IsBlank(json)) return nullptr;
    try {
        JsonLuckyWheelUnlockPath record;
        engine::FromJson(engine::Parse(json), record);

        auto path = std::make_shared<LuckyWheelUnlockPath>();
        // Null sequences give a valid path with no entries, which callers can tell apart from the
        // null of unreadable text.
        if (!record.mainUnlockables) return path;
        for (const JsonLuckyWheelSpinSequence& sequence : *record.mainUnlockables) {
            // Sequences without items add no entry, so later ones move up: item counts of 2, 0 and
            // 3 give two lists, at indexes 0 and 1. A sequence whose items all fail to resolve
            // still keeps its entry, with an empty list.
            if (!sequence.items || sequence.items->empty()) continue;
            LuckyWheelUnlockPath::ObjectList& prizes = path->mainWheelUnlockables.emplace_back();
            for (const JsonUnlockPathItem& item : *sequence.items) {
                UnlockableType type;
                if (!ReadItem(item, type)) continue;
                IUnlockable* found = nullptr;
                switch (type) {
                    case UnlockableType::Blendable: found = FindByUnlockableName(catalogue.vegetables, *item.itemName); break;
                    case UnlockableType::Money:
                        // The path's shared pointer keeps the new prize alive while the sequence
                        // holds only the raw pointer. Growth of ownedPrizes moves the shared
                        // pointers, not the prizes, so earlier raw pointers stay valid as long as
                        // the path lives.
                        found = path->ownedPrizes.emplace_back(std::make_shared<MoneyUnlockable>()).get();
                        break;
                    case UnlockableType::FreeSpin:
                        found = path->ownedPrizes.emplace_back(std::make_shared<FreeSpinUnlockable>()).get();
                        break;
                    default: found = FindSkin(catalogue, type, *item.itemName); break;
                }
                if (found) prizes.list.push_back(found);
            }
        }
        return path;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<LevelProgressionUnlockPath> LevelProgressionUnlockPathFromJson(const std::string& json,
                                                                               const ResourceManager& catalogue) {
    if (IsBlank(json)) return nullptr;
    try {
        std::vector<JsonUnlockPathItem> items = JsonCollectionHelper::FromJson<JsonUnlockPathItem>(json);
        // Only a list that is empty as read gives null; if it has items but none resolves, the
        // result is a path with an empty unlockPath.
        if (items.empty()) return nullptr;

        auto path = std::make_shared<LevelProgressionUnlockPath>();
        for (const JsonUnlockPathItem& item : items) {
            UnlockableType type;
            if (!ReadItem(item, type)) continue;
            if (Skin* found = FindSkin(catalogue, type, *item.itemName)) path->unlockPath.emplace_back(found);
        }
        return path;
    } catch (const std::exception&) {
        return nullptr;
    }
}
