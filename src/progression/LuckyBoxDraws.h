// The draws of the customer lucky box: the prize tables of one level, the best prize shown in
// advance and the prize of each chest as it is opened. Pure apart from the shared generator and
// the catalogue, so the same seed gives the same prizes.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "data/IUnlockable.h"
#include "progression/LuckyBoxRecords.h"

class ResourceManager;

/// The tables one level's lucky box draws from.
struct LuckyBoxTables {
    std::vector<ChestPrize> smallChestPrizes;
    std::vector<ChestPrize> bigChestPrizes;
    std::vector<ChestPrizePick> chestPrizePicks;
    std::vector<ChestPickOverride> chestPrizeOverrides;

    /// The built-in tables: one money row of 150, blender/hand/decoration big rows, picks of
    /// 90/8 small and 2 best, no overrides.
    static LuckyBoxTables BuiltIn();
    /// Replaces each table by the remote record's rows when the record is present with at least
    /// one row; an absent or empty record keeps the table in force.
    void TakeRemote(const std::optional<ChestPrizes>& small, const std::optional<ChestPrizes>& big,
                    const std::optional<ChestPrizePicks>& picks, const std::optional<ChestPrizeOverrides>& overrides);
    /// The built-in tables with the start-up's remote records taken in.
    static LuckyBoxTables Current();
};

/// The chests opened before the player may leave: the remote value, at least 1 (a value of 0 or
/// less would leave every chest tap ignored with no way out).
int LuckyBoxOpenAmount();

/// One level's draws. Catalogue items come back as non-owning handles that live as long as the
/// catalogue; money prizes are made here.
class LuckyBoxDraw {
public:
    /// Chooses the override for `overallLevel` (the first whose level matches) and the best prize.
    LuckyBoxDraw(LuckyBoxTables tables, int overallLevel, const ResourceManager* catalogue);

    /// The prize shown in advance; never null.
    const std::shared_ptr<IUnlockable>& BestPrize() const { return bestPrize_; }
    /// The prize of the next chest opened; never null. Counts the opening.
    std::shared_ptr<IUnlockable> Pick();

    bool UsesOverride() const { return override_.has_value(); }
    const std::optional<ChestPickOverride>& CurrentOverride() const { return override_; }
    /// Chests opened so far.
    int Picked() const { return picked_; }
    /// The picks still to draw from.
    const std::vector<ChestPrizePick>& RemainingPicks() const { return tables_.chestPrizePicks; }

    /// A money prize of `amount`, weight 1.
    static std::shared_ptr<IUnlockable> Money(int amount);
    /// A non-owning handle to a catalogue item (null stays null).
    static std::shared_ptr<IUnlockable> Borrow(IUnlockable* item);

private:
    std::shared_ptr<IUnlockable> DrawTableBestPrize() const;
    std::shared_ptr<IUnlockable> DrawFromTables();
    std::shared_ptr<IUnlockable> SmallPrize() const;
    std::shared_ptr<IUnlockable> FromContent(const ChestPickOverride::ChestPickOverrideContent& content) const;

    LuckyBoxTables tables_;
    const ResourceManager* catalogue_;
    std::optional<ChestPickOverride> override_;
    std::shared_ptr<IUnlockable> bestPrize_;
    int picked_ = 0;
};
