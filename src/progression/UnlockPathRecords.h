// The remote JSON form of the lucky-wheel and level-progression unlock paths.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

/// One prize of a path: an unlockable type's enumeration name and an unlockable name. A null
/// value ("missing") is told apart from the empty text.
struct JsonUnlockPathItem {
    std::optional<std::string> typeName = "";
    std::optional<std::string> itemName = "";

    JsonUnlockPathItem() = default;
    JsonUnlockPathItem(std::optional<std::string> typeName, std::optional<std::string> itemName)
        : typeName(std::move(typeName)), itemName(std::move(itemName)) {}

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("typeName", s.typeName);
        io("itemName", s.itemName);
    }
};

/// One spin sequence of the lucky-wheel path; null items ("missing") yield no sequence.
struct JsonLuckyWheelSpinSequence {
    std::optional<std::vector<JsonUnlockPathItem>> items = std::vector<JsonUnlockPathItem>{};

    JsonLuckyWheelSpinSequence() = default;
    explicit JsonLuckyWheelSpinSequence(std::vector<JsonUnlockPathItem> items) : items(std::move(items)) {}

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("items", s.items);
    }
};

/// The lucky-wheel path: {"mainUnlockables": [{"items": [...]}, ...]}; null sequences
/// ("missing") give a path without sequences.
struct JsonLuckyWheelUnlockPath {
    std::optional<std::vector<JsonLuckyWheelSpinSequence>> mainUnlockables = std::vector<JsonLuckyWheelSpinSequence>{};

    JsonLuckyWheelUnlockPath() = default;
    explicit JsonLuckyWheelUnlockPath(std::vector<JsonLuckyWheelSpinSequence> mainUnlockables)
        : mainUnlockables(std::move(mainUnlockables)) {}

    template <class Self, class Io>
    static void Fields(Self& s, Io& io) {
        io("mainUnlockables", s.mainUnlockables);
    }
};

#include <memory>

class LevelProgressionUnlockPath;
class LuckyWheelUnlockPath;
class ResourceManager;

/// A remote lucky-wheel path record as a path of the catalogue's own objects: hand, blender,
/// blendable and glass items by unlockable name, money and free-spin items as new default prizes
/// owned by the path; other types, unknown names and items without a name are skipped. Null for
/// blank text or text that does not read as the record.
std::shared_ptr<LuckyWheelUnlockPath> LuckyWheelUnlockPathFromJson(const std::string& json,
                                                                   const ResourceManager& catalogue);

/// A remote level-progression path record ({"Items": [...]}) as a path of the catalogue's hand
/// skins, blender skins and glasses; other types and unknown names are skipped. Null for blank
/// text, an empty list or text that does not read as the record.
std::shared_ptr<LevelProgressionUnlockPath> LevelProgressionUnlockPathFromJson(const std::string& json,
                                                                               const ResourceManager& catalogue);
