/*
 * Answers lookups over the authored lists by walking them in order and comparing names, so the
 * first of several equal names wins and empty slots are skipped. Ownership is not kept in the
 * catalogue: it is worked out from the unlock list in Var::gameSaveData at each call, so an answer
 * can change as soon as the save data does. Awake has to run before the static routes through
 * The::resources, such as the category names and the sound lookup, can reach this instance. Sound
 * groups are found by field name through one table of member pointers, which also supplies the
 * writable slots and the list of names.
 */
#include "data/ResourceManager.h"

#include "data/The.h"
#include "data/Var.h"
#include "foundation/Audio.h"
#include "platform/UI.h"

namespace {
template <class List>
auto* FirstNamed(const List& list, const std::string& name) {
    for (const auto& item : list)
        if (item && item->gameObject().name == name) return item.Get();
    // The cast gives both returns one deduced type, which a bare nullptr would not. The call to
    // front() sits inside decltype and is never run, so an empty list is fine here.
    return static_cast<decltype(list.front().Get())>(nullptr);
}

/// The saved selection by name, else the first owned from the start, else the first.
template <class List>
auto* Selected(const List& list, const std::string& savedName) {
    // A saved name that matches nothing falls through to the defaults below instead of giving
    // null.
    if (!savedName.empty())
        if (auto* named = FirstNamed(list, savedName)) return named;
    // Looks at the flag alone, not at the unlock list. With no saved name, the list {null, A, B}
    // with only B flagged gives B; with neither flagged, the next loop gives A.
    for (const auto& item : list)
        if (item && item->isUnlockedFromStart) return item.Get();
    for (const auto& item : list)
        if (item) return item.Get();
    return static_cast<decltype(list.front().Get())>(nullptr);
}
}  // namespace

// The name stored is the unlockable name, while GetDecorationByName compares game object names, so
// the two must agree for a record's name to lead back to its tag. The price is copied and does not
// follow later changes to the tag.
ResourceManager::Decor::Decor(UnlockableTag& tag, GameStage::DecorationPosition position)
    : type(tag.GetDecorType()),
      name(tag.GetNameOfUnlockable()),
      price(tag.decorationPrice),
      isUnlocked(true),
      position(position),
      unlockableTag(&tag) {}

void ResourceManager::Awake() {
    The::resources = this;
    CocktailsToLevels();
    if (luckyWheelUnlockPath) luckyWheelUnlockPath->CacheData();
    // Sounds that animation events trigger are named after the sound table's fields.
    Audio::SetGroupLookup([](const std::string& name) -> AudioGroup* {
        const ResourceManager* resources = The::resources.Get();
        // FindSoundGroup returns a temporary shared pointer. The raw pointer stays valid after it
        // because the field in sounds holds its own share, until that field is reassigned or the
        // catalogue is destroyed.
        return resources ? resources->FindSoundGroup(name).get() : nullptr;
    });
}

// Null while no catalogue is registered; CategoryName then uses its fallback. Otherwise the
// pointer leads into the catalogue and must not outlive it.
const ResourceManager::Strings* ResourceManager::CurrentStrings() {
    const ResourceManager* resources = The::resources.Get();
    return resources ? &resources->strings : nullptr;
}

BlenderSkin* ResourceManager::GetBlenderByName(const std::string& blenderName) const {
    return FirstNamed(blenderSkins, blenderName);
}

JuiceGlass* ResourceManager::GetJuiceGlassByName(const std::string& glassName) const {
    return FirstNamed(juiceGlasses, glassName);
}

HandSkin* ResourceManager::GetHandByName(const std::string& handName) const { return FirstNamed(handSkins, handName); }

BlendableSkin* ResourceManager::GetBlendableByName(const std::string& blendableName) const {
    return FirstNamed(blendableSkins, blendableName);
}

IUnlockable* ResourceManager::GetDecorationByName(const std::string& decorationName, UnlockableType decorType) const {
    // DecorStraw and AnyGlassDecoration both take the last branch, where a slice wins over an
    // umbrella of the same name.
    std::vector<engine::Ref<UnlockableTag>> searched = decorType == UnlockableType::DecorUmbrella ? UmbrellaTags()
                                                       : decorType == UnlockableType::DecorSlice  ? SliceTags()
                                                                                                  : SlicesThenUmbrellas();
    return FirstNamed(searched, decorationName);
}

IUnlockable* ResourceManager::GetUnlockableByName(const std::string& unlockableName,
                                                  UnlockableType unlockableType) const {
    // Table has no case here and gives null, although GetCurrentUnlockingSkin does handle tables.
    switch (unlockableType) {
        case UnlockableType::Hand: return GetHandByName(unlockableName);
        case UnlockableType::Blender: return GetBlenderByName(unlockableName);
        case UnlockableType::Blendable: return GetBlendableByName(unlockableName);
        case UnlockableType::Glass: return GetJuiceGlassByName(unlockableName);
        case UnlockableType::DecorStraw:
        case UnlockableType::DecorUmbrella:
        case UnlockableType::DecorSlice:
        case UnlockableType::AnyGlassDecoration: return GetDecorationByName(unlockableName, unlockableType);
        default: return nullptr;
    }
}

// Scans the whole unlock list for an item without an entry, so filtering a list costs its length
// times the number of entries. An item owned from the start but never entered gives false; IsOwned
// covers both.
bool catalogue_detail::HasEntry(const IUnlockable& item) {
    for (const auto& entry : Var::gameSaveData.unlockedSkinsAll)
        if (entry.Equals(item)) return true;
    return false;
}

std::vector<engine::Ref<UnlockableTag>> ResourceManager::SliceTags() const {
    return templates.decorations3D ? templates.decorations3D->sliceUnlockables : std::vector<engine::Ref<UnlockableTag>>{};
}

std::vector<engine::Ref<UnlockableTag>> ResourceManager::UmbrellaTags() const {
    return templates.decorations3D ? templates.decorations3D->umbrellaUnlockables
                                   : std::vector<engine::Ref<UnlockableTag>>{};
}

std::vector<engine::Ref<UnlockableTag>> ResourceManager::SlicesThenUmbrellas() const {
    // SliceTags returns a copy, so appending the umbrellas leaves the authored set untouched.
    std::vector<engine::Ref<UnlockableTag>> all = SliceTags();
    for (auto& tag : UmbrellaTags()) all.push_back(tag);
    return all;
}

Skin* ResourceManager::GetCurrentUnlockingSkin() const {
    const std::string& name = Var::gameSaveData.unlockingSkinName;
    // Without this check an empty saved name would match an object whose own name is empty.
    if (name.empty()) return nullptr;
    switch (Var::gameSaveData.unlockingSkinType) {
        case UnlockableType::Hand: return FirstNamed(handSkins, name);
        case UnlockableType::Blender: return FirstNamed(blenderSkins, name);
        case UnlockableType::Blendable: return FirstNamed(blendableSkins, name);
        case UnlockableType::Table: return FirstNamed(tableSkins, name);
        case UnlockableType::Glass: return FirstNamed(juiceGlasses, name);
        default: return nullptr;
    }
}

BlenderSkin* ResourceManager::GetLastUnlockedBlenderSkin() const {
    return Selected(blenderSkins, Var::gameSaveData.blenderSkinName);
}

HandSkin* ResourceManager::GetCurentHandSkin() const { return Selected(handSkins, Var::gameSaveData.handSkinName); }

// Tests for an entry, not for ownership: a glass priced 50 that is owned from the start but has no
// entry still costs 50, and with an entry it gives defaultPrice.
int ResourceManager::GetJuiceGlassPriceOrDefaultIfUnlocked(const JuiceGlass& juiceGlass, int defaultPrice) const {
    return HasEntry(juiceGlass) ? defaultPrice : juiceGlass.GetUnlockablePrice();
}

int ResourceManager::GetCocktailEffectPriceOrDefaultIfUnlocked(const CocktailEffect& cocktailEffect,
                                                               int defaultPrice) const {
    return HasEntry(cocktailEffect) ? defaultPrice : cocktailEffect.GetUnlockablePrice();
}

std::vector<ResourceManager::Decor> ResourceManager::DecorationRecords(bool withEntry) const {
    std::vector<Decor> records;
    for (const auto& tag : SlicesThenUmbrellas()) {
        // The null test must come first, since HasEntry takes a reference. A tag that is set lands
        // in either the locked or the unlocked records, never in both for the same save data.
        if (!tag || HasEntry(*tag) != withEntry) continue;
        Decor record(*tag, GameStage::DecorationPosition::Right);
        // Replaces the true that the constructor sets regardless of the save data.
        record.isUnlocked = withEntry;
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<ResourceManager::Decor> ResourceManager::GetLockedDecorations() const { return DecorationRecords(false); }

std::vector<ResourceManager::Decor> ResourceManager::GetAllUnlockedDecorations() const {
    return DecorationRecords(true);
}

SpriteName ResourceManager::GetSpriteForDecoration(DecorationCollection::DecorType decorType,
                                                   const std::string& name) const {
    if (!templates.decorations2D) return {};
    const DecorationCollection& set = *templates.decorations2D;
    // Points at the chosen list to avoid copying it; null marks a kind that has no list, such as
    // None.
    const std::vector<engine::Ref<engine::SceneObject>>* list =
        decorType == DecorationCollection::DecorType::Straw      ? &set.strawDecors
        : decorType == DecorationCollection::DecorType::Umbrella ? &set.umbrellaDecors
        : decorType == DecorationCollection::DecorType::Slice    ? &set.sliceDecors
                                                                 : nullptr;
    if (!list) return {};
    for (const auto& object : *list) {
        if (!object || object->name != name) continue;
        const engine::Image* image = object->GetComponent<engine::Image>();
        // The first object with the name settles the answer: if it has no Image the result is
        // empty, and later objects of the same name are not tried.
        return image ? image->sprite : SpriteName{};
    }
    return {};
}

const ResourceManager::VoiceGroup& ResourceManager::GetVoiceGroup(CustomerVoiceType voiceType) const {
    switch (voiceType) {
        case CustomerVoiceType::Female: return sounds.femaleVoiceGroup;
        case CustomerVoiceType::Robot: return sounds.robotVoiceGroup;
        case CustomerVoiceType::Monster: return sounds.monsterVoiceGroup;
        default: return sounds.maleVoiceGroup;
    }
}

namespace {
using SoundSlot = ResourceManager::SoundGroup ResourceManager::Sounds::*;
// The field's spelling becomes its lookup key, so renaming a field also changes the name that
// animation events must use.
#define PELMORA_SOUND(field) {#field, &ResourceManager::Sounds::field}
// A new sound group field cannot be found by name until it is added here, in declaration order,
// which SoundGroupNames relies on. The entries are member pointers without an instance, so one
// table serves any catalogue.
const std::vector<std::pair<std::string, SoundSlot>>& SoundTable() {
    static const std::vector<std::pair<std::string, SoundSlot>> table = {
        PELMORA_SOUND(auch), PELMORA_SOUND(cutFinger), PELMORA_SOUND(cutHand), PELMORA_SOUND(goodBlend),
        PELMORA_SOUND(greatBlend), PELMORA_SOUND(perfectBlend), PELMORA_SOUND(rottenBlend),
        PELMORA_SOUND(rottenBlendBanner), PELMORA_SOUND(greatBlendBanner), PELMORA_SOUND(finishTransition),
        PELMORA_SOUND(glassDecorationAppear), PELMORA_SOUND(fruitUnlocked), PELMORA_SOUND(goodGlassChoice),
        PELMORA_SOUND(badGlassChoice), PELMORA_SOUND(mainSceneAppear), PELMORA_SOUND(cocktailEffectAppear),
        PELMORA_SOUND(click), PELMORA_SOUND(openUpgrade), PELMORA_SOUND(curtainsTransition),
        PELMORA_SOUND(coinExplosion), PELMORA_SOUND(confettiExplosion), PELMORA_SOUND(moveOnProgressLine),
        PELMORA_SOUND(UiElementAppear), PELMORA_SOUND(UiElementAppearSmall), PELMORA_SOUND(moveOnDecorationBar),
        PELMORA_SOUND(fruitUnlockedIdleLoop), PELMORA_SOUND(NotEnoughCash), PELMORA_SOUND(CashCollect),
        PELMORA_SOUND(levelCompleteGlassFill), PELMORA_SOUND(luckyBoxAppear), PELMORA_SOUND(luckyBoxOpen),
        PELMORA_SOUND(luckyBoxPresentCash), PELMORA_SOUND(luckyBoxPresentPrize), PELMORA_SOUND(wheelSpinClick),
        PELMORA_SOUND(wheelSpinPresentRewardObject), PELMORA_SOUND(wheelSpinPresentRewardCash),
        PELMORA_SOUND(wheelSpinPresentReward3x), PELMORA_SOUND(wheelSpinClaimReward), PELMORA_SOUND(wheelSpinStart),
        PELMORA_SOUND(wheelSpinStop), PELMORA_SOUND(ratingBleep), PELMORA_SOUND(starGained)};
    return table;
}
#undef PELMORA_SOUND
}  // namespace

// Null can mean an unknown name or a known field with no group assigned. SoundGroupSlot tells them
// apart: for an unassigned "click" this gives null, while the slot's address is not null.
ResourceManager::SoundGroup ResourceManager::FindSoundGroup(const std::string& name) const {
    for (const auto& [field, slot] : SoundTable())
        if (field == name) return sounds.*slot;
    return nullptr;
}

// Writing through the result replaces the group in this catalogue, and later FindSoundGroup calls
// return the new one.
ResourceManager::SoundGroup* ResourceManager::SoundGroupSlot(const std::string& name) {
    for (const auto& [field, slot] : SoundTable())
        if (field == name) return &(sounds.*slot);
    return nullptr;
}

const std::vector<std::string>& ResourceManager::SoundGroupNames() {
    // Filled once, on the first call, so the returned reference stays valid and unchanged
    // afterwards.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [field, slot] : SoundTable()) all.push_back(field);
        return all;
    }();
    return names;
}

// The order of the vegetables list is the unlocking order: for {always unlocked, has an entry, C,
// D} the result is C, and D once C has an entry.
std::shared_ptr<Vegetable> ResourceManager::GetClosestVegetableToUnlock() const {
    for (const auto& vegetable : vegetables)
        if (vegetable && !vegetable->alwaysUnlocked && !HasEntry(*vegetable)) return vegetable;
    return nullptr;
}
