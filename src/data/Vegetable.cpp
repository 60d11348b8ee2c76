/*
 * Picks which face of a blendable to show, normal or rotten, and answers unlock questions by
 * forwarding them to its normal skin. The instance's rotten flag steers skin, icon and colour
 * together. The validation methods repair authored values in place, and the category helpers turn
 * an enumeration value into text, with the plain name handed on as the fallback for the catalogue
 * lookup.
 */
#include "data/Vegetable.h"

#include <algorithm>

#include "data/ResourceManager.h"
#include "gameplay/BlendableSkin.h"

// The base object is default-constructed, so the copy does not take over the source's identity. A
// field added to the class must be added here too, or copies silently get its default value.
Vegetable::Vegetable(const Vegetable& o)
    : engine::Object(),
      IUnlockable(o),
      displayName(o.displayName),
      price(o.price),
      alwaysUnlocked(o.alwaysUnlocked),
      isSpecial(o.isSpecial),
      isProgressionUnlockOnly(o.isProgressionUnlockOnly),
      luckyWheelIconPosition(o.luckyWheelIconPosition),
      luckyWheelIconRotation(o.luckyWheelIconRotation),
      luckyWheelIconScale(o.luckyWheelIconScale),
      luckyWheelPrizeIconScale(o.luckyWheelPrizeIconScale),
      skin(o.skin),
      rottenSkin(o.rottenSkin),
      blendingEffect(o.blendingEffect),
      color(o.color),
      rottenColor(o.rottenColor),
      effectsColor(o.effectsColor),
      uiIcon(o.uiIcon),
      rottenUiIcon(o.rottenUiIcon),
      luckyWheelUiIcon(o.luckyWheelUiIcon),
      useDefaultCurve(o.useDefaultCurve),
      blendingCurve(o.blendingCurve),
      blendTimeMultiplier(o.blendTimeMultiplier),
      rottenBlendTimeMultiplier(o.rottenBlendTimeMultiplier),
      useRemoteHandCutSpeeds(o.useRemoteHandCutSpeeds),
      handCutSpeedRange(o.handCutSpeedRange),
      handOffsetRange(o.handOffsetRange),
      isInstanceRotten(o.isInstanceRotten),
      category(o.category),
      showInInventory(o.showInInventory) {
    name = o.name;
}

BlendableSkin* Vegetable::GetSkin() const {
    // The flag alone is not enough: a rotten copy without a rotten skin still shows the normal
    // one.
    if (isInstanceRotten && rottenSkin) return rottenSkin.Get();
    return skin.Get();
}

SpriteName Vegetable::GetUiIcon() const {
    if (isInstanceRotten && !rottenUiIcon.empty()) return rottenUiIcon;
    return uiIcon;
}

engine::Color Vegetable::GetColor(bool forceRotten) const {
    // Unlike skin and icon, a rotten colour has no unset state, so an unauthored one shows its
    // default yellow.
    return forceRotten || isInstanceRotten ? rottenColor : color;
}

// Without a skin the unlock answers are neutral: empty name, type None, not unlocked from start,
// wheel weight 1.
std::string Vegetable::GetNameOfUnlockable() const { return skin ? skin->GetNameOfUnlockable() : std::string(); }

UnlockableType Vegetable::GetTypeOfUnlockable() const {
    return skin ? skin->GetTypeOfUnlockable() : UnlockableType::None;
}

bool Vegetable::GetIsUnlockedFromStart() const { return skin ? skin->GetIsUnlockedFromStart() : false; }

float Vegetable::GetLuckyWheelWeight() const { return skin ? skin->GetLuckyWheelWeight() : 1.0f; }

void Vegetable::OnValidate() {
    if (displayName.empty()) displayName = name;
    price = std::max(price, 0.0f);
    handOffsetRange = handOffsetRange.Clamp(-10, 10).ValidateNormal();
    blendTimeMultiplier = std::clamp(blendTimeMultiplier, 0.01f, 100.0f);
}

void VegetableCollection::OnValidate() {
    std::vector<std::shared_ptr<Vegetable>> kept;
    // Compares pointers, not contents, so two separate definitions with equal fields both stay.
    for (auto& item : items)
        if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
    items = std::move(kept);
}

std::string VegetableCategoryExt::Name(Vegetable::Category category) {
    static constexpr const char* NAMES[] = {"Vegetables", "Fruit", "Sweets", "Meat", "Robot", "Witch", "Yeti", "Adolfo"};
    const int index = static_cast<int>(category);
    // A value outside the table becomes its number, so 9 gives "9".
    return index >= 0 && index < 8 ? NAMES[index] : std::to_string(index);
}

std::string VegetableCategoryExt::ToLocalizedString(Vegetable::Category category) {
    return ResourceManager::CategoryName(&ResourceManager::Strings::vegetableCategoryNames, category, Name(category));
}
