// The lucky box's draws over built-in and remote tables and per-level overrides, with the
// fallbacks for data that cannot fill every opening.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/CatalogueFixture.h"
#include "data/Unlockables.h"
#include "platform/PelmoraSdk.h"
#include "platform/Random.h"
#include "progression/LuckyBoxDraws.h"

namespace {
using Type = UnlockableType;
using PickType = ChestPrizePick::ChestPrizeType;
using Content = ChestPickOverride::ChestPickOverrideContent;

// What a prize is, in one comparable text: "Money 150", "Hand HandB".
std::string Describe(const std::shared_ptr<IUnlockable>& prize) {
    // A missing prize becomes text too, so it shows up as a failed comparison.
    if (!prize) return "null";
    // A money prize carries its amount as its price, so the amount tells money prizes apart;
    // others are told apart by type and name.
    if (IUnlockableExt::IsMoney(*prize)) return "Money " + std::to_string(prize->GetUnlockablePrice());
    return UnlockableTypeName(prize->GetTypeOfUnlockable()) + " " + prize->GetNameOfUnlockable();
}

// Tests build a LuckyBoxDraw from tables, a level and the fixture's catalogue, read the previewed
// best prize, and then open chests one at a time. Prizes are compared as text from Describe. Draws
// are random, so a test either seeds the generator first or narrows the tables until a single
// result is possible.
class LuckyBoxDrawsTest : public CatalogueFixture {
protected:
    // Each Pick uses up state in the draw, so the result is in opening order and a second call on
    // the same draw would carry on from where this one stopped.
    std::vector<std::string> Open(LuckyBoxDraw& draw, int chests) {
        std::vector<std::string> prizes;
        for (int i = 0; i < chests; ++i) prizes.push_back(Describe(draw.Pick()));
        return prizes;
    }
};

TEST_F(LuckyBoxDrawsTest, DefaultTablesGiveTheBestPrizeExactlyOnceAndSmallMoneyOtherwise) {
    for (int seed = 1; seed <= 40; ++seed) {
        // Seeding comes before construction, so any choice made while the draw is set up is
        // repeatable as well.
        engine::Random::InitState(seed);
        LuckyBoxDraw draw(LuckyBoxTables::BuiltIn(), 3, catalogue);
        // Read before any chest is opened: the preview has to match exactly one of the prizes that
        // follow.
        const std::string best = Describe(draw.BestPrize());
        // A locked blender, hand or decoration, never one owned from the start.
        EXPECT_TRUE(best == "Blender BlenderB" || best == "Blender BlenderC" || best == "Hand HandB" ||
                    best.starts_with("DecorSlice") || best.starts_with("DecorUmbrella"))
            << best;
        const std::vector<std::string> prizes = Open(draw, 3);
        EXPECT_EQ(std::count(prizes.begin(), prizes.end(), best), 1) << "seed " << seed;
        EXPECT_EQ(std::count(prizes.begin(), prizes.end(), "Money 150"), 2) << "seed " << seed;
        // The built-in tables hold three picks, so three openings use up all of them.
        EXPECT_TRUE(draw.RemainingPicks().empty());
    }
}

// One row of the table-driven test below. Empty members mean "leave the built-in data alone" or
// "do not check", so a row states only what it changes.
struct DrawCase {
    const char* name;
    std::vector<ChestPrize> big;            // empty: the built-in big table
    std::vector<ChestPrizePick> picks;      // empty: the built-in picks
    std::vector<Content> overrideChests;    // for level 7; empty: no override
    std::string best;                       // expected best prize ("" : not checked)
    std::vector<std::string> prizes;        // expected, in opening order
    const char* errorLine;                  // expected error text, or null
};

TEST_F(LuckyBoxDrawsTest, OverridesRemoteTablesAndFallbacks) {
    // HandB is the only locked hand in the catalogue, so a table with just this row gives the same
    // prize for any seed.
    const std::vector<ChestPrize> handOnly = {{Type::Hand, 1, 2000}};
    const std::vector<ChestPrizePick> smallOnly = {{PickType::Small, 1}};
    // The third case shows the order of sources: chest 1 takes Money 300 from the override, chest
    // 2 uses the single big pick and gives HandB, and chest 3 has no pick left and falls back to
    // the small prize, Money 150. In the last case the lowest int is written as a subtraction
    // because 2147483648 does not fit an int literal.
    const std::vector<DrawCase> cases = {
        {"override fixes every chest and previews its best content", {}, {},
         {{Type::Money, "", 300, false}, {Type::Hand, "HandB", 0, true}, {Type::Money, "", 50, false}},
         "Hand HandB", {"Money 300", "Hand HandB", "Money 50"}, nullptr},
        {"picks used up give a small prize", handOnly, smallOnly, {}, "Hand HandB",
         {"Money 150", "Money 150", "Money 150"}, nullptr},
        {"past the end of an override the tables draw", handOnly, {{PickType::Big, 1}},
         {{Type::Money, "", 300, false}}, "Hand HandB", {"Money 300", "Hand HandB", "Money 150"}, nullptr},
        {"a money best content is money of its amount", {}, {},
         {{Type::Money, "", 400, true}, {Type::Money, "", 20, false}}, "Money 400", {"Money 400", "Money 20"},
         nullptr},
        {"an unknown name is money of its amount", {}, {},
         {{Type::Hand, "NoSuchHand", 700, true}}, "Money 700", {"Money 700"},
         "Lucky box override names an unknown Hand \"NoSuchHand\"; giving its money amount instead"},
        {"an override without a best content previews the tables' best", handOnly, smallOnly,
         {{Type::Money, "", 10, false}}, "Hand HandB", {"Money 10", "Money 150"}, nullptr},
        {"a type without locked items gives the row's money", {{Type::Glass, 1, 900}}, {{PickType::Big, 1}}, {},
         "Money 900", {"Money 900"}, nullptr},
        {"a negative amount gives no money", {{Type::Glass, 1, -900}}, {{PickType::Big, 1}},
         {{Type::Money, "", -2147483647 - 1, false}}, "Money 0", {"Money 0", "Money 0"}, nullptr},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, an error logged by an earlier row could satisfy the check of a later one.
        log->Clear();
        engine::Random::InitState(11);
        LuckyBoxTables tables = LuckyBoxTables::BuiltIn();
        if (!c.big.empty()) tables.bigChestPrizes = c.big;
        if (!c.picks.empty()) tables.chestPrizePicks = c.picks;
        // Overrides are found by level and not by position. This row comes first, so taking it by
        // mistake would show up as "Money 1", or as UsesOverride being true in rows that have no
        // override.
        tables.chestPrizeOverrides = {{6, {{Type::Money, "", 1, true}}}};  // another level's, never used
        if (!c.overrideChests.empty()) tables.chestPrizeOverrides.push_back({7, c.overrideChests});
        LuckyBoxDraw draw(tables, 7, catalogue);
        EXPECT_EQ(draw.UsesOverride(), !c.overrideChests.empty());
        if (!c.best.empty()) { EXPECT_EQ(Describe(draw.BestPrize()), c.best); }
        // The length of the expected list decides how many chests are opened, which lets a row go
        // past the end of its picks or its override.
        EXPECT_EQ(Open(draw, static_cast<int>(c.prizes.size())), c.prizes);
        if (c.errorLine) { EXPECT_TRUE(log->Contains(engine::LogLevel::Error, c.errorLine)); }
    }
}

TEST_F(LuckyBoxDrawsTest, AnyLockedSkinCanBeTheBestPrizeButNoOwnedOne) {
    LuckyBoxTables tables = LuckyBoxTables::BuiltIn();
    // With only a hand row, the best prize can be a locked hand or, failing that, the row's amount
    // of 2000.
    tables.bigChestPrizes = {{Type::Hand, 1, 2000}};
    tables.chestPrizePicks = {{PickType::Big, 1}};
    // Only the wheel keeps progression-only skins back; the box draws from every locked one.
    handB->isProgressionUnlockOnly = true;
    EXPECT_EQ(Describe(LuckyBoxDraw(tables, 1, catalogue).BestPrize()), "Hand HandB");
    Own(*handB);
    // A new draw is built after the ownership change. No locked hand is left now, so the row pays
    // its 2000 as money.
    EXPECT_EQ(Describe(LuckyBoxDraw(tables, 1, catalogue).BestPrize()), "Money 2000");
}

TEST_F(LuckyBoxDrawsTest, RemoteRecordsReplaceTablesOnlyWhenTheyHaveRows) {
    LuckyBoxTables kept = LuckyBoxTables::BuiltIn();
    // Covers both ways a remote table can bring nothing: a record without rows and no record at
    // all. The built-in rows, 1 small, 3 big and 3 picks, must survive either.
    kept.TakeRemote(ChestPrizes{}, std::nullopt, ChestPrizePicks{}, ChestPrizeOverrides{});
    EXPECT_EQ(kept.smallChestPrizes.size(), 1u);
    EXPECT_EQ(kept.bigChestPrizes.size(), 3u);
    EXPECT_EQ(kept.chestPrizePicks.size(), 3u);

    LuckyBoxTables taken = LuckyBoxTables::BuiltIn();
    // The arguments are small prizes, big prizes, picks and overrides, in that order. The first
    // two have the same type, so the 75 and the single big row also show that they are not
    // swapped.
    taken.TakeRemote(ChestPrizes{{{Type::Money, 1, 75}}}, ChestPrizes{{{Type::Hand, 1, 5}}},
                     ChestPrizePicks{{{PickType::Big, 1}}}, ChestPrizeOverrides{{{4, {}}}});
    EXPECT_EQ(taken.smallChestPrizes[0].currencyAmount, 75);
    ASSERT_EQ(taken.bigChestPrizes.size(), 1u);
    ASSERT_EQ(taken.chestPrizePicks.size(), 1u);
    // An override row counts as data even when its list of contents is empty, so level 4 is taken
    // over.
    EXPECT_EQ(taken.chestPrizeOverrides[0].level, 4);
}

TEST_F(LuckyBoxDrawsTest, OpenAmountIsAtLeastOne) {
    // Pairs of remote value and expected amount: 3 and 1 pass through, while 0 and -4 are raised
    // to 1.
    for (auto [remote, expected] : std::vector<std::pair<int, int>>{{3, 3}, {1, 1}, {0, 1}, {-4, 1}}) {
        engine::Pelmora::SetRemoteGameSettings(engine::JsonTree{{"luckyBoxChestOpenAmount", remote}});
        EXPECT_EQ(LuckyBoxOpenAmount(), expected) << remote;
    }
    // Remote settings are static and would outlive this test, so they are emptied again for the
    // tests that run later.
    engine::Pelmora::SetRemoteGameSettings(engine::JsonTree::object());
}
}  // namespace
