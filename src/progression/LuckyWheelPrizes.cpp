// Which prize each piece of the wheel shows. The layout is repeatable: the shared generator is
// seeded from the saved level and the spins so far, and the draws come in a fixed order:
//   normal wheel: [first layout only: money of the fallbacks] -> free-spin slot (only when the
//   coming prize is a free spin) -> money for item pieces without an item -> three shuffle keys
//   -> money slots 0, 1, 2 -> rotation;
//   mega wheel: b -> money of the first-available fallbacks -> three shuffle keys -> money slots
//   0, 1, 2 -> rotation.
#include <algorithm>
#include <cstdint>

#include "data/ResourceManager.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/CollectionExt.h"
#include "foundation/RandomExt.h"
#include "progression/LuckyWheel.h"
#include "progression/LuckyWheelUnlockPath.h"

namespace {

bool IsMoneyOrFreeSpin(const IUnlockable& u) {
    const UnlockableType type = u.GetTypeOfUnlockable();
    return type == UnlockableType::Money || type == UnlockableType::FreeSpin;
}

// Money and free spins are never in the unlock list, so they always count as new.
bool IsNew(const IUnlockable& u) { return IsMoneyOrFreeSpin(u) || !ResourceManager::HasEntry(u); }

}  // namespace

// Level 10 after two spins gives 10 + 54 = 64, the same seed as level 37 after one spin, so a seed
// is repeatable but not unique to one level.
int LuckyWheel::LayoutSeed(int overallLevel, int spinTimes) {
    // A large saved level must not overflow: the seed wraps around like the bonus glass seed.
    return static_cast<int>(static_cast<std::uint32_t>(overallLevel) + 27u * static_cast<std::uint32_t>(spinTimes));
}

// The candidate list belongs to the current layout: a prize marked as single for this wheel is
// taken out, so later draws cannot pick it again. The last candidate stays in, so drawing never
// empties the list. The free-spin slot returns before any draw, and a slot of -1 can never match
// it.
IUnlockable* LuckyWheel::RandomMoney(std::vector<MoneyUnlockable*>& candidates, int slot, int indexOfFreeSpin) const {
    if (isWheelInNormalState && indexOfFreeSpin >= 0 && slot == indexOfFreeSpin) return freeSpinX3.get();
    MoneyUnlockable* money = CollectionExt::GetRandomOrDefault(candidates);
    if (!money) return nullptr;
    const bool single = isWheelInNormalState ? money->isSingleOnNormalLuckyWheel : money->isSingleOnMegaLuckyWheel;
    if (single && candidates.size() > 1) candidates.erase(std::find(candidates.begin(), candidates.end(), money));
    return money;
}

// Fixes the prizes for the coming spins of the normal wheel. The first path sequence that still
// holds a new item other than money or a free spin wins; without one, a single money prize stands
// in.
void LuckyWheel::SelectSpinSequence(std::vector<MoneyUnlockable*>& money) {
    remainingFreeSpins = 0;
    selectedSpinSequence.clear();
    allNormalWheelItems.clear();
    ResourceManager* resources = The::resources.Get();
    LuckyWheelUnlockPath* path = resources ? resources->luckyWheelUnlockPath.get() : nullptr;
    const std::vector<std::vector<IUnlockable*>>* sequences = path ? &path->GetMainWheelUnlockables() : nullptr;
    if (sequences && !sequences->empty()) {
        std::vector<IUnlockable*> selected;
        bool found = false;
        for (const auto& sequence : *sequences) {
            std::vector<IUnlockable*> candidates;
            for (IUnlockable* item : sequence)
                if (!item->IsProgressionUnlockOnly() && IsNew(*item)) candidates.push_back(item);
            // A free spin at the very end would grant spins with no item left to land on, so it is
            // dropped.
            if (!candidates.empty() && candidates.back()->GetTypeOfUnlockable() == UnlockableType::FreeSpin)
                candidates.pop_back();
            // Money and free spins always count as new, so a sequence left with nothing else must
            // not qualify. It would be picked again each time and the sequences behind it never
            // reached.
            if (std::any_of(candidates.begin(), candidates.end(), [](IUnlockable* u) { return !IsMoneyOrFreeSpin(*u); })) {
                selected = std::move(candidates);
                found = true;
                break;
            }
        }
        if (!found) selected = {RandomMoney(money, -1, -1)};

        for (const auto& sequence : *sequences)
            for (IUnlockable* item : sequence)
                if (!item->IsProgressionUnlockOnly() && !IsMoneyOrFreeSpin(*item) && IsNew(*item))
                    allNormalWheelItems.push_back(item);

        // Each spin uses one item; a free spin on the way buys as many more spins as it grants.
        int budget = 1;
        // An item is stored before the budget is tested, so the list can run one item past it: A,
        // B, C keeps A and B. A free spin sets the budget anew: with a spin count of 3, a free
        // spin followed by A to E keeps the free spin and A to D.
        for (IUnlockable* item : selected) {
            selectedSpinSequence.push_back(item);
            if (auto* freeSpin = dynamic_cast<FreeSpinUnlockable*>(item)) {
                budget = freeSpin->spinCount;
            } else if (--budget < 0) {
                break;
            }
        }
    }
    // The money fallback above is null when there is nothing to draw, and a null must not take up
    // a spin.
    selectedSpinSequence.erase(std::remove(selectedSpinSequence.begin(), selectedSpinSequence.end(), nullptr),
                               selectedSpinSequence.end());
    if (selectedSpinSequence.empty())
        if (IUnlockable* fallback = RandomMoney(money, -1, -1)) selectedSpinSequence = {fallback};
}

void LuckyWheel::SetupNormalItems(std::vector<MoneyUnlockable*>& money, int& indexOfFreeSpin,
                                  std::vector<IUnlockable*>& items) {
    // The sequence is chosen once and then read by spin number. Choosing again between spins would
    // leave out items unlocked meanwhile and shift the remaining ones against normalSpinTimes.
    if (normalSpinTimes == 0) SelectSpinSequence(money);
    predefinedUnlockedItem = static_cast<std::size_t>(normalSpinTimes) < selectedSpinSequence.size()
                                 ? selectedSpinSequence[static_cast<std::size_t>(normalSpinTimes)]
                                 : nullptr;
    std::vector<IUnlockable*> mainUnlockables;
    // Filtered again because items may have been unlocked since the first layout. Sequences before
    // the selected one had no such items, so the selected sequence's own items come first and are
    // the first to be shown.
    for (IUnlockable* item : allNormalWheelItems)
        if (!IsMoneyOrFreeSpin(*item) && IsNew(*item)) mainUnlockables.push_back(item);
    if (predefinedUnlockedItem && predefinedUnlockedItem->GetTypeOfUnlockable() == UnlockableType::FreeSpin)
        indexOfFreeSpin = engine::Random::Range(0, 3);
    for (int i = 0; i < 3; ++i) {
        if (!mainUnlockables.empty()) {
            items.push_back(mainUnlockables.front());
            mainUnlockables.erase(mainUnlockables.begin());
        } else {
            // Slot -1 keeps the free spin off the item pieces; it can only appear in a money slot.
            items.push_back(RandomMoney(money, -1, indexOfFreeSpin));
        }
    }
}

// Picks one blender, one hand and a third prize of either kind, with money wherever a kind has run
// out.
void LuckyWheel::SetupMegaItems(std::vector<MoneyUnlockable*>& money, std::vector<IUnlockable*>& items) {
    // Drawn even when the choice below does not need it, so the later draws do not depend on
    // whether it was used.
    const int b = engine::Random::Range(0, 2);
    const ResourceManager* resources = The::resources.Get();
    std::vector<IUnlockable*> blenders, hands;
    if (resources) {
        for (const auto& skin : resources->GetFilteredBlenderSkins(false)) blenders.push_back(skin.Get());
        for (const auto& skin : resources->GetFilteredHandSkins(false)) hands.push_back(skin.Get());
    }
    // Each fallback uses up a draw, and possibly a single prize, even if its result is replaced
    // later. Adding, removing or reordering calls therefore changes the rest of the layout.
    auto firstAvailable = [&](const std::vector<IUnlockable*>& list, const IUnlockable* except) -> IUnlockable* {
        for (IUnlockable* item : list)
            if (item != except && !item->IsProgressionUnlockOnly()) return item;
        return RandomMoney(money, -1, -1);
    };
    auto isMoney = [](const IUnlockable* u) { return !u || u->GetTypeOfUnlockable() == UnlockableType::Money; };

    IUnlockable* blender = firstAvailable(blenders, nullptr);
    IUnlockable* hand = firstAvailable(hands, nullptr);
    IUnlockable* third = nullptr;
    bool done = false;
    if (!isMoney(blender) && !isMoney(hand)) {
        third = b == 1 ? firstAvailable(hands, hand) : firstAvailable(blenders, blender);
        done = true;
    }
    // Reached when a kind is missing or the preferred one has no second skin. With one hand, two
    // blenders and b = 1, the hands yield money, so the second blender becomes the third prize.
    if (!done || isMoney(third)) {
        third = firstAvailable(hands, hand);
        if (isMoney(third)) third = firstAvailable(blenders, blender);
    }
    items = {blender, hand, third};
}

void LuckyWheel::SetupItems_Reward() {
    // This reseeds the shared generator, so it must come before the first draw of the layout.
    engine::Random::InitState(LayoutSeed(Var::gameSaveData.levelPack.overallLevel, totalSpinTimes));

    std::vector<MoneyUnlockable*> money;
    for (const auto& prize : isWheelInNormalState ? normalMoney : megaMoney)
        if (prize) money.push_back(prize.get());
    if (money.empty())
        if (const ResourceManager* resources = The::resources.Get())
            if (resources->unlockables.normalMoney) money.push_back(resources->unlockables.normalMoney.get());
    // Sorting makes the draws independent of the order in which the prizes were listed, except
    // that equal amounts keep their listed order.
    std::stable_sort(money.begin(), money.end(),
                     [](const MoneyUnlockable* a, const MoneyUnlockable* b) { return a->amount < b->amount; });

    predefinedUnlockedItem = nullptr;
    int indexOfFreeSpin = -1;
    std::vector<IUnlockable*> items;
    if (isWheelInNormalState) SetupNormalItems(money, indexOfFreeSpin, items);
    else SetupMegaItems(money, items);

    // Shuffle the three items by one unit draw each, in their order.
    std::vector<std::pair<float, IUnlockable*>> keyed;
    // Keys 0.7, 0.2 and 0.5 for A, B and C give the order B, C, A.
    for (IUnlockable* item : items) keyed.emplace_back(engine::Random::value(), item);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<IUnlockable*> six;
    for (int slot = 0; slot < 3; ++slot) {
        six.push_back(RandomMoney(money, slot, indexOfFreeSpin));
        // Relies on both set-up methods delivering exactly three items. Money and items alternate:
        // money 0, item 0, money 1, item 1, money 2, item 2.
        six.push_back(keyed[static_cast<std::size_t>(slot)].second);
    }
    // Rotation keeps the alternation around the circle; an odd k puts the items on the even
    // pieces.
    const int k = engine::Random::Range(0, TOTAL_WHEEL_PIECES);
    randomUnlockables.clear();
    for (IUnlockable* prize : CollectionExt::Rotate(six, k)) randomUnlockables.push_back(prize);
}
