/*
 * Resolves the authored spin sequences into lists of usable prizes and converts both unlock paths
 * to and from their remote JSON. The resolved lists are built on first request and then served
 * from a cache, so a later change to mainWheelUnlockables shows only after CacheData. Writing the
 * wheel path goes through that same cache, while the level path is written straight from its
 * skins. Reading needs the current catalogue and yields null without one.
 */
#include "progression/LuckyWheelUnlockPath.h"

#include "data/JsonCollectionHelper.h"
#include "data/ResourceManager.h"
#include "data/Skin.h"
#include "data/The.h"
#include "gameplay/BlendableSkin.h"
#include "platform/Json.h"
#include "progression/UnlockPathRecords.h"

namespace {
JsonUnlockPathItem RecordOf(const IUnlockable& unlockable) {
    return JsonUnlockPathItem(UnlockableTypeName(unlockable.GetTypeOfUnlockable()), unlockable.GetNameOfUnlockable());
}
}  // namespace

const std::vector<std::vector<IUnlockable*>>& LuckyWheelUnlockPath::GetMainWheelUnlockables() {
    if (cached_) return cachedMainWheelUnlockables;
    cachedMainWheelUnlockables.clear();
    // One result is pushed per authored sequence, even when filtering leaves it empty, so index i
    // here matches index i of mainWheelUnlockables.
    for (const ObjectList& objectList : mainWheelUnlockables)
        cachedMainWheelUnlockables.push_back(GetUnlockablesGeneric(&objectList.list).value_or(std::vector<IUnlockable*>{}));
    cached_ = true;
    return cachedMainWheelUnlockables;
}

void LuckyWheelUnlockPath::CacheData() {
    // Clearing the flag forces the rebuild, which replaces the inner lists; iterators or
    // references into them from an earlier call are no longer valid.
    cached_ = false;
    GetMainWheelUnlockables();
}

std::optional<std::vector<IUnlockable*>> LuckyWheelUnlockPath::GetUnlockablesGeneric(
    const std::vector<IUnlockable*>* objectList) {
    if (!objectList) return std::nullopt;
    std::vector<IUnlockable*> result;
    for (IUnlockable* unlockable : *objectList) {
        if (!unlockable || unlockable->GetTypeOfUnlockable() == UnlockableType::None) continue;
        if (dynamic_cast<BlendableSkin*>(unlockable)) continue;
        result.push_back(unlockable);
    }
    return result;
}

std::string LuckyWheelUnlockPath::GenerateJSON() {
    CacheData();
    JsonLuckyWheelUnlockPath record;
    // The records hold the filtered lists, so a list of four entries with one null and one
    // blendable skin is written as two items.
    for (const auto& sequence : GetMainWheelUnlockables()) {
        JsonLuckyWheelSpinSequence& written = record.mainUnlockables->emplace_back();
        for (const IUnlockable* unlockable : sequence)
            if (unlockable->GetTypeOfUnlockable() != UnlockableType::None) written.items->push_back(RecordOf(*unlockable));
    }
    // The replace handler substitutes invalid UTF-8 bytes in a name; the default strict handler
    // would throw.
    return engine::ToJson(record).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::shared_ptr<LuckyWheelUnlockPath> LuckyWheelUnlockPath::FromJsonRemotesToLocals(const std::string& json) {
    const ResourceManager* catalogue = The::resources.Get();
    if (!catalogue) return nullptr;
    return LuckyWheelUnlockPathFromJson(json, *catalogue);
}

std::string LevelProgressionUnlockPath::GenerateJSON() const {
    std::vector<JsonUnlockPathItem> items;
    for (const auto& skin : unlockPath)
        if (skin) items.push_back(RecordOf(*skin));
    return JsonCollectionHelper::ToJson(items);
}

std::shared_ptr<LevelProgressionUnlockPath> LevelProgressionUnlockPath::FromJsonRemotesToLocals(const std::string& json) {
    const ResourceManager* catalogue = The::resources.Get();
    if (!catalogue) return nullptr;
    return LevelProgressionUnlockPathFromJson(json, *catalogue);
}
