/*
 * Draws the prizes of a lucky box: money made on the spot, or locked catalogue items handed out as
 * non-owning handles. LuckyBoxTables starts from built-in rows and lets non-empty remote records
 * replace them; LuckyBoxDraw settles the best prize in its constructor and then answers one Pick()
 * per chest. An override for the level supplies its chests first; after that the weighted picks
 * are used up one by one, and small money prizes follow. The catalogue must outlive the draw and
 * its item prizes.
 */
#include "progression/LuckyBoxDraws.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/PelmoraGameConfig.h"
#include "data/ResourceManager.h"
#include "data/Unlockables.h"
#include "data/ZarnokInitializer.h"
#include "foundation/CollectionExt.h"
#include "platform/Log.h"

namespace {
using Type = UnlockableType;
using PickType = ChestPrizePick::ChestPrizeType;

// The amount of the built-in small row, for a small table that has nothing drawable.
constexpr int FALLBACK_SMALL_AMOUNT = 150;

// The present items of a list of locked ones.
template <class View>
void AddBoxable(const View& view, std::vector<IUnlockable*>& out) {
    for (const auto& item : view)
        if (item) out.push_back(item.Get());
}

// A type without a case, Money included, gives an empty list, which makes DrawTableBestPrize() pay
// the row's money amount.
std::vector<IUnlockable*> LockedOfType(const ResourceManager& catalogue, Type type) {
    std::vector<IUnlockable*> items;
    switch (type) {
        case Type::Hand: AddBoxable(catalogue.GetFilteredHandSkins(false), items); break;
        case Type::Blender: AddBoxable(catalogue.GetFilteredBlenderSkins(false), items); break;
        case Type::DecorUmbrella: AddBoxable(catalogue.GetFilteredUmbrellaDecorations(false), items); break;
        case Type::DecorSlice: AddBoxable(catalogue.GetFilteredSlicesDecorations(false), items); break;
        case Type::AnyGlassDecoration: AddBoxable(catalogue.GetFilteredDecorations(false), items); break;
        default: break;
    }
    return items;
}

// The result points into the given vector, so it must be used or copied before that vector
// changes.
const ChestPickOverride* FindOverride(const std::vector<ChestPickOverride>& overrides, int level) {
    for (const ChestPickOverride& candidate : overrides)
        if (candidate.level == level) return &candidate;
    return nullptr;
}
}  // namespace

// Weights are relative and need not add up to 100: the big rows sum to 70, so the decoration row
// has 50 of 70 chances.
LuckyBoxTables LuckyBoxTables::BuiltIn() {
    LuckyBoxTables tables;
    tables.smallChestPrizes = {{Type::Money, 8, 150}};
    tables.bigChestPrizes = {{Type::Blender, 10, 1000}, {Type::Hand, 10, 2000}, {Type::AnyGlassDecoration, 50, 500}};
    tables.chestPrizePicks = {{PickType::Small, 90}, {PickType::Small, 8}, {PickType::Big, 2}};
    return tables;
}

void LuckyBoxTables::TakeRemote(const std::optional<ChestPrizes>& small, const std::optional<ChestPrizes>& big,
                                const std::optional<ChestPrizePicks>& picks,
                                const std::optional<ChestPrizeOverrides>& overrides) {
    if (small && !small->prizes.empty()) smallChestPrizes = small->prizes;
    if (big && !big->prizes.empty()) bigChestPrizes = big->prizes;
    if (picks && !picks->picks.empty()) chestPrizePicks = picks->picks;
    if (overrides && !overrides->overrides.empty()) chestPrizeOverrides = overrides->overrides;
}

LuckyBoxTables LuckyBoxTables::Current() {
    LuckyBoxTables tables = BuiltIn();
    tables.TakeRemote(ZarnokInitializer::smallLuckyBoxChestPrizes, ZarnokInitializer::bigLuckyBoxChestPrizes,
                      ZarnokInitializer::luckyBoxChestPrizePicks, ZarnokInitializer::luckyBoxChestPrizeOverrides);
    return tables;
}

int LuckyBoxOpenAmount() { return std::max(1, static_cast<int>(PelmoraGameConfig::Current().luckyBoxChestOpenAmount)); }

// A remote table's row may carry a negative amount; a prize never takes money.
std::shared_ptr<IUnlockable> LuckyBoxDraw::Money(int amount) {
    return std::make_shared<MoneyUnlockable>(std::max(0, amount), 1.0f);
}

// The aliasing constructor with an empty owner gives a pointer that can be used but never deletes
// the item. Its use_count() is 0, so test the pointer itself and not the count.
std::shared_ptr<IUnlockable> LuckyBoxDraw::Borrow(IUnlockable* item) {
    if (!item) return nullptr;
    return std::shared_ptr<IUnlockable>(std::shared_ptr<void>(), item);
}

// The lookup reads tables_, since the parameter has been moved from by then.
LuckyBoxDraw::LuckyBoxDraw(LuckyBoxTables tables, int overallLevel, const ResourceManager* catalogue)
    : tables_(std::move(tables)), catalogue_(catalogue) {
    if (const ChestPickOverride* found = FindOverride(tables_.chestPrizeOverrides, overallLevel)) override_ = *found;
    if (override_) {
        auto best = std::find_if(override_->chests.begin(), override_->chests.end(),
                                 [](const auto& content) { return content.isBest; });
        if (best != override_->chests.end()) bestPrize_ = FromContent(*best);
    }
    // An override without a best content still shows a best prize: the tables'.
    if (!bestPrize_) bestPrize_ = DrawTableBestPrize();
}

// A row whose type has nothing left to unlock still pays out: with every hand skin owned, the
// built-in hand row becomes 2000 money.
std::shared_ptr<IUnlockable> LuckyBoxDraw::DrawTableBestPrize() const {
    const int row = CollectionExt::GetRandomWeightedIndex(tables_.bigChestPrizes, &ChestPrize::weight);
    if (row < 0) return SmallPrize();
    const ChestPrize& prize = tables_.bigChestPrizes[static_cast<std::size_t>(row)];
    if (catalogue_) {
        const std::vector<IUnlockable*> locked = LockedOfType(*catalogue_, prize.type);
        if (IUnlockable* item = CollectionExt::GetRandomOrDefault(locked)) return Borrow(item);
    }
    return Money(prize.currencyAmount);
}

// Only the row's amount counts; a small prize is money whatever type the row names.
std::shared_ptr<IUnlockable> LuckyBoxDraw::SmallPrize() const {
    const int row = CollectionExt::GetRandomWeightedIndex(tables_.smallChestPrizes, &ChestPrize::weight);
    if (row < 0) return Money(FALLBACK_SMALL_AMOUNT);
    return Money(tables_.smallChestPrizes[static_cast<std::size_t>(row)].currencyAmount);
}

std::shared_ptr<IUnlockable> LuckyBoxDraw::FromContent(const ChestPickOverride::ChestPickOverrideContent& content) const {
    if (content.type == Type::Money) return Money(content.currencyAmount);
    IUnlockable* item = catalogue_ ? catalogue_->GetUnlockableByName(content.name, content.type) : nullptr;
    if (item) return Borrow(item);
    engine::Debug::LogError("Lucky box override names an unknown " + UnlockableTypeName(content.type) + " \"" +
                            content.name + "\"; giving its money amount instead");
    return Money(content.currencyAmount);
}

// Picks are drawn without replacement. Once the built-in 90 pick is gone, 8 and 2 remain, so the
// best prize rises from 2 in 100 to 2 in 10; after three draws the list is empty.
std::shared_ptr<IUnlockable> LuckyBoxDraw::DrawFromTables() {
    const int index = CollectionExt::GetRandomWeightedIndex(tables_.chestPrizePicks, &ChestPrizePick::weight);
    // Picks used up (or none drawable): a small prize.
    if (index < 0) return SmallPrize();
    // The type is copied out first because the erase below removes the row it comes from.
    const PickType type = tables_.chestPrizePicks[static_cast<std::size_t>(index)].type;
    tables_.chestPrizePicks.erase(tables_.chestPrizePicks.begin() + index);
    return type == PickType::Big ? bestPrize_ : SmallPrize();
}

// picked_ is both the count and the index into the override: with three fixed chests, calls one to
// three take them in order and the fourth draws from the tables. A money chest marked best is
// built anew here, so it matches BestPrize() in amount but is a different object.
std::shared_ptr<IUnlockable> LuckyBoxDraw::Pick() {
    std::shared_ptr<IUnlockable> prize;
    if (override_ && picked_ < static_cast<int>(override_->chests.size()))
        prize = FromContent(override_->chests[static_cast<std::size_t>(picked_)]);
    else
        prize = DrawFromTables();
    ++picked_;
    return prize;
}
