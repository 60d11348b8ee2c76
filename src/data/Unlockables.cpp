/*
 * Supplies the parts of the unlockables that need a fallback or a check. Names fall back to the
 * scene object, and prize sprites to the catalogue reached through The. The type helpers decide
 * what counts as a decoration, and UnlockableTag relies on them before it reports its kind.
 */
#include "data/Unlockables.h"

#include <algorithm>
#include <cctype>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "foundation/Errors.h"

namespace {
bool IsBlank(const std::string& text) {
    // Empty text counts as blank too. The unsigned char parameter matters, because std::isspace is
    // undefined for negative char values.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

SpriteName OrCatalogueSprite(const SpriteName& own, SpriteName ResourceManager::Sprites::*fallback) {
    if (!own.empty()) return own;
    // The catalogue is looked up on each call, so one registered later is still found; without one
    // the result is an empty sprite name.
    const ResourceManager* resources = The::resources.Get();
    return resources ? resources->sprites.*fallback : SpriteName{};
}
}  // namespace

std::string UnlockableTag::GetNameOfUnlockable() const {
    return IsBlank(unlockableName) ? gameObject().name : unlockableName;
}

DecorationCollection::DecorType UnlockableTag::GetDecorType() const {
    // Throws here because the mapping below would quietly return None for a type that is not a
    // decoration.
    if (!UnlockableTypeExt::IsDecoration(unlockableType)) throw InvalidOperationError("Unlockable tag is not decoration");
    return UnlockableTypeExt::GetDecorType(unlockableType);
}

void UnlockableTag::OnValidate() { decorationPrice = std::max(decorationPrice, 0); }

SpriteName MoneyUnlockable::GetLuckyWheelBgSprite() const {
    return OrCatalogueSprite(luckyWheelSprite, &ResourceManager::Sprites::luckyWheelMoneyIcon);
}

SpriteName MoneyUnlockable::GetLuckyWheelPrizeSprite() const {
    return OrCatalogueSprite(luckyWheelPrizeSprite, &ResourceManager::Sprites::luckyWheelPrizeMoneyIcon);
}

SpriteName FreeSpinUnlockable::GetLuckyWheelBgSprite() const {
    return OrCatalogueSprite(luckyWheelBgSprite, &ResourceManager::Sprites::luckyWheelMoneyIcon);
}

SpriteName FreeSpinUnlockable::GetLuckyWheelPrizeSprite() const {
    return OrCatalogueSprite(luckyWheelPrizeSprite, &ResourceManager::Sprites::luckyWheelPrizeMoneyIcon);
}

void FreeSpinUnlockable::OnValidate() { spinCount = std::max(spinCount, 1); }

DecorationCollection::DecorType UnlockableTypeExt::GetDecorType(UnlockableType type) {
    switch (type) {
        case UnlockableType::DecorStraw: return DecorationCollection::DecorType::Straw;
        case UnlockableType::DecorUmbrella: return DecorationCollection::DecorType::Umbrella;
        case UnlockableType::DecorSlice: return DecorationCollection::DecorType::Slice;
        default: return DecorationCollection::DecorType::None;
    }
}

// Keep this list in step with the cases of GetDecorType; a type added only here would pass the
// tag's check and still yield None.
bool UnlockableTypeExt::IsDecoration(UnlockableType type) {
    return type == UnlockableType::DecorStraw || type == UnlockableType::DecorUmbrella ||
           type == UnlockableType::DecorSlice;
}

std::string UnlockableTagCategoryExt::ToLocalizedString(UnlockableTag::Category category) {
    // The order must follow the values of Category, which index this array.
    static constexpr const char* NAMES[] = {"Slices", "Umbrellas", "Specials"};
    const int index = static_cast<int>(category);
    // A value outside 0 to 2 falls back to its number, so 7 gives "7" instead of reading past the
    // array.
    std::string fallback = index >= 0 && index < 3 ? NAMES[index] : std::to_string(index);
    return ResourceManager::CategoryName(&ResourceManager::Strings::decorationCategoryNames, category, fallback);
}
