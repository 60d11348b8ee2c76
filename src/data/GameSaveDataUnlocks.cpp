// The unlock operations of the game progress record: claims, payments, the owned-from-start items
// and the unlocking skin. None of them saves, except the choice of the next unlocking skin.

#include <algorithm>
#include <cmath>
#include <optional>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/CollectionExt.h"
#include "platform/Log.h"

#include "gameplay/GameLogic.h"
#include "gameplay/PlayView.h"

using SavedUnlockable = Var::GameSaveData::SavedUnlockable;

namespace {
/// The game controller shows a fresh copy of the saved money.
void RefreshDisplayedBalance() {
    if (GameLogic* gameLogic = The::gameLogic.Get()) gameLogic->gameCurrency = Var::gameSaveData.currency;
}

/// The money counter shows the saved money at once.
void RefreshMoneyCounter() {
    if (PlayView* view = The::playView.Get()) view->MoneyChanged();
}

// Name and type together identify an item, so equal names of different types do not collide. The
// skip flag is not looked at, so a skipped entry counts as present.
bool Contains(const std::vector<SavedUnlockable>& list, const std::string& name, UnlockableType type) {
    return std::any_of(list.begin(), list.end(), [&](const SavedUnlockable& e) { return e.skinType == type && e.name == name; });
}

/// Adds at most one candidate from one list of skins: the first skin not in the unlock list, else
/// the first skipped one (after dropping the later entries of its type, so the list walks again).
template <class List>
void AddCandidate(const List& skins, std::vector<SavedUnlockable>& unlocked, std::vector<SavedUnlockable>& candidates) {
    for (const auto& skin : skins) {
        if (!skin) continue;
        if (!Contains(unlocked, skin->GetNameOfUnlockable(), skin->GetTypeOfUnlockable())) {
            candidates.emplace_back(*skin, false, false);
            return;
        }
    }
    // Reached only when each non-null skin already has an entry, so skipped skins come up again
    // only after the list has been walked through.
    for (const auto& skin : skins) {
        if (!skin) continue;
        const std::string name = skin->GetNameOfUnlockable();
        const UnlockableType type = skin->GetTypeOfUnlockable();
        auto found = std::find_if(unlocked.begin(), unlocked.end(),
                                  [&](const SavedUnlockable& e) { return e.skinType == type && e.name == name && e.isSkipped; });
        if (found == unlocked.end()) continue;
        const auto index = static_cast<std::ptrdiff_t>(found - unlocked.begin());
        // Walking from the back keeps the lower indices valid while erasing, and the skipped entry
        // itself stays. With blenders A, B (skipped) and C in the list, C is erased and B becomes
        // the candidate; the next walk then finds C missing and proposes it as new. The caller's
        // list changes here, before any candidate has been chosen.
        for (auto i = static_cast<std::ptrdiff_t>(unlocked.size()) - 1; i > index; --i)
            if (unlocked[static_cast<std::size_t>(i)].skinType == type) unlocked.erase(unlocked.begin() + i);
        candidates.emplace_back(name, type, true, false);
        return;
    }
}

// Only takes the money; granting the item is left to the caller. The balance is rounded down
// first, so 99.9 does not pay for a price of 100 while exactly 100 does. On failure neither the
// balance nor the counter changes.
bool TryPay(Var::GameSaveData& save, int price) {
    if (std::floor(save.GetCurrency(Var::CurrencyType::Dollars)) < price) return false;
    save.AddCurrency(Var::CurrencyType::Dollars, -price);
    RefreshMoneyCounter();
    return true;
}
}  // namespace

// Money goes into the balance instead of the unlock list, and None and FreeSpin leave the record
// untouched. Everything else is entered as owned.
void Var::GameSaveData::ClaimUnlockable(const IUnlockable& unlockable) {
    const UnlockableType type = unlockable.GetTypeOfUnlockable();
    if (type == UnlockableType::Money) {
        AddCurrency(CurrencyType::Dollars, unlockable.GetUnlockablePrice());
        RefreshDisplayedBalance();
        return;
    }
    if (type == UnlockableType::None || type == UnlockableType::FreeSpin) return;

    SavedUnlockable entry(unlockable, false, false);
    // Claiming an item twice adds no second entry, but a blender or hand still becomes the current
    // one below.
    if (!Contains(unlockedSkinsAll, entry.name, entry.skinType)) unlockedSkinsAll.push_back(entry);
    if (type == UnlockableType::Blender) blenderSkinName = entry.name;
    if (type == UnlockableType::Hand) handSkinName = entry.name;
}

// Returns true when the bar is full, and also when no skin is being unlocked, in which case
// nothing is added. The value is capped: 80 plus 30 is stored as 100, not 110.
bool Var::GameSaveData::UpdateUnlockingSkinProgress(int addProgress) {
    if (unlockingSkinName.empty() || unlockingSkinType == UnlockableType::None) return true;
    unlockingSkinProgress += addProgress;
    if (unlockingSkinProgress >= 100) unlockingSkinProgress = 100;
    return unlockingSkinProgress >= 100;
}

void Var::GameSaveData::SetUnlockingAsCollected() {
    if (!unlockingSkinName.empty()) {
        SavedUnlockable entry(unlockingSkinName, unlockingSkinType, false, false);
        auto found = std::find(unlockedSkinsAll.begin(), unlockedSkinsAll.end(), entry);
        // Overwriting the matching entry in place keeps its position and avoids a duplicate.
        if (found != unlockedSkinsAll.end()) *found = entry;
        else unlockedSkinsAll.push_back(entry);
        if (unlockingSkinType == UnlockableType::Blender) blenderSkinName = unlockingSkinName;
    }
    // Has to follow the entry above, because the choice reads unlockedSkinsAll and could otherwise
    // propose the skin just collected. When a catalogue is present, the Save inside it also stores
    // the collected skin.
    SetNextUnlockingSkin();
}

// Gathers at most one blender and one glass, picks one of them at random with new skins ahead of
// skipped ones, restarts the progress at 0 and saves. Without a catalogue it returns before
// changing or saving anything.
void Var::GameSaveData::SetNextUnlockingSkin() {
    const ResourceManager* resources = The::resources.Get();
    if (!resources) {
        // Without a catalogue every blender would look owned and the reset below would wipe them.
        engine::Debug::LogWarning("No catalogue to choose the next unlocking skin from; the owned skins are kept");
        return;
    }
    std::vector<SavedUnlockable> candidates;
    AddCandidate(resources->blenderSkins, unlockedSkinsAll, candidates);
    AddCandidate(resources->juiceGlasses, unlockedSkinsAll, candidates);

    // The current skin is dropped only when there is another candidate, so a lone candidate can be
    // chosen again instead of leaving nothing to unlock.
    if (!unlockingSkinName.empty() && unlockingSkinType != UnlockableType::None && candidates.size() >= 2) {
        SavedUnlockable current(unlockingSkinName, unlockingSkinType, false, false);
        auto found = std::find(candidates.begin(), candidates.end(), current);
        if (found != candidates.end()) candidates.erase(found);
    }

    std::vector<SavedUnlockable> fresh, skipped;
    // Skipped skins are drawn from only when there is no new one, so a new glass wins over a
    // skipped blender.
    for (const auto& candidate : candidates) (candidate.isSkipped ? skipped : fresh).push_back(candidate);
    std::optional<SavedUnlockable> choice;
    if (!fresh.empty()) choice = CollectionExt::GetRandomOrDefault(fresh);
    else if (!skipped.empty()) choice = CollectionExt::GetRandomOrDefault(skipped);

    const bool blenderLeft = std::any_of(candidates.begin(), candidates.end(),
                                         [](const SavedUnlockable& c) { return c.skinType == UnlockableType::Blender; });
    if (!blenderLeft) {
        // Only blenders are removed; other types keep their entries. The erase must come first,
        // since the validation then puts back the blenders that are owned from the start.
        std::erase_if(unlockedSkinsAll, [](const SavedUnlockable& e) { return e.skinType == UnlockableType::Blender; });
        ValidateAlwaysUnlockedUnlockables();
        engine::Debug::Log("All blenders are unlocked, resetting them");
    }

    // With no candidate at all, the first blender in the catalogue is used. If that is missing
    // too, the name becomes empty and the type None, for which UpdateUnlockingSkinProgress returns
    // true at once.
    if (!choice && !resources->blenderSkins.empty() && resources->blenderSkins.front())
        choice = SavedUnlockable(*resources->blenderSkins.front(), false, false);

    unlockingSkinProgress = 0;
    unlockingSkinName = choice ? choice->name : std::string();
    unlockingSkinType = choice ? choice->skinType : UnlockableType::None;
    // Saved after all three fields are set, so the stored record does not pair the new skin with
    // the old progress.
    Save();
    engine::Debug::Log("Setting new new skin. Name: " + unlockingSkinName + ". Type: " +
                       UnlockableTypeName(unlockingSkinType) + ". Progress: " + std::to_string(unlockingSkinProgress));
}

// Can be run repeatedly: enter adds an item only when its name and type are not listed yet, and
// existing entries are neither changed nor removed. Null catalogue entries are passed over.
void Var::GameSaveData::ValidateAlwaysUnlockedUnlockables() {
    const ResourceManager* resources = The::resources.Get();
    if (!resources) return;
    auto enter = [this](const IUnlockable& item) {
        SavedUnlockable entry(item, false, false);
        if (!Contains(unlockedSkinsAll, entry.name, entry.skinType)) unlockedSkinsAll.push_back(entry);
    };
    for (const auto& skin : resources->blenderSkins)
        if (skin && skin->isUnlockedFromStart) enter(*skin);
    for (const auto& glass : resources->juiceGlasses)
        if (glass && glass->isUnlockedFromStart) enter(*glass);
    if (const Decorations3D* decorations = resources->templates.decorations3D.Get())
        for (const auto* list : {&decorations->strawUnlockables, &decorations->umbrellaUnlockables, &decorations->sliceUnlockables})
            for (const auto& tag : *list)
                if (tag && tag->GetIsUnlockedFromStart()) enter(*tag);
    for (const auto& effect : resources->effects.cocktailEffects)
        if (effect && effect->GetIsUnlockedFromStart()) enter(*effect);
    for (const auto& vegetable : resources->vegetables)
        if (vegetable && vegetable->alwaysUnlocked) enter(*vegetable);
}

// Takes the price but does not add the item to the unlock list; ClaimUnlockable does that.
bool Var::GameSaveData::TryPayForUnlockable(const IUnlockable& unlockable) {
    return TryPay(*this, unlockable.GetUnlockablePrice());
}

// The decoration kind is part of the lookup, so a straw and an umbrella of the same name are owned
// separately.
bool Var::GameSaveData::IsDecorationUnlocked(DecorationCollection::DecorType decorType, const std::string& name) const {
    return Contains(unlockedSkinsAll, name, DecorTypeExtensions::ToUnlockableType(decorType));
}

// The kind is ignored and the tag is found by name alone. False means either that no tag was found
// or that the balance is too low; in both cases no money is taken.
bool Var::GameSaveData::TryPayForDecoration(DecorationCollection::DecorType, const std::string& name) {
    const ResourceManager* resources = The::resources.Get();
    const Decorations3D* decorations = resources ? resources->templates.decorations3D.Get() : nullptr;
    const UnlockableTag* tag = decorations ? decorations->FindUnlockableByName(name) : nullptr;
    if (!tag) return false;
    return TryPay(*this, tag->decorationPrice);
}
