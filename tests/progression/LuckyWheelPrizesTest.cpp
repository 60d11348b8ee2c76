// The prizes the wheel lays out and where a spin ends. The expected layouts were reckoned by
// hand-written arithmetic outside the game (the shared generator's xorshift and the layout's
// order of draws), not by running this code.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/CatalogueFixture.h"
#include "platform/AndroidDevice.h"
#include "platform/Time.h"
#include "progression/LuckyWheel.h"

namespace {

class WheelPrizes : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        wheel = Make("Wheel")->AddComponent<LuckyWheel>();
        // Authored out of order: the layout sorts the candidates by amount.
        wheel->normalMoney = {Money(250, 1.5f), Money(100, 2), Money(500, 1, true, false)};
        wheel->megaMoney = {Money(1000, 0.3f, true, true), Money(500, 1)};
        wheel->freeSpinX3 = std::make_shared<FreeSpinUnlockable>(3);
        path = std::make_shared<LuckyWheelUnlockPath>();
        catalogue->luckyWheelUnlockPath = path;
    }

    std::shared_ptr<MoneyUnlockable> Money(int amount, float weight, bool singleNormal = false, bool singleMega = false) {
        auto money = std::make_shared<MoneyUnlockable>(amount, weight);
        money->isSingleOnNormalLuckyWheel = singleNormal;
        money->isSingleOnMegaLuckyWheel = singleMega;
        return money;
    }

    void Sequence(std::vector<IUnlockable*> items) {
        path->mainWheelUnlockables.push_back({std::move(items)});
        path->CacheData();
    }

    IUnlockable* PathFreeSpin(int spins) {
        auto prize = std::make_shared<FreeSpinUnlockable>(spins);
        path->ownedPrizes.push_back(prize);
        return prize.get();
    }

    static std::string Describe(const IUnlockable* u) {
        if (!u) return "none";
        if (u->GetTypeOfUnlockable() == UnlockableType::Money) return "$" + std::to_string(u->GetUnlockablePrice());
        if (u->GetTypeOfUnlockable() == UnlockableType::FreeSpin) return "FS";
        return u->GetNameOfUnlockable();
    }

    std::vector<std::string> Pieces() const {
        std::vector<std::string> names;
        for (const IUnlockable* u : wheel->randomUnlockables) names.push_back(Describe(u));
        return names;
    }

    void Layout(int level, int totalSpins, int normalSpins) {
        Var::gameSaveData.levelPack.overallLevel = level;
        wheel->totalSpinTimes = totalSpins;
        wheel->normalSpinTimes = normalSpins;
        wheel->SetupItems_Reward();
    }

    LuckyWheel* wheel = nullptr;
    std::shared_ptr<LuckyWheelUnlockPath> path;
    using Names = std::vector<std::string>;
};

TEST_F(WheelPrizes, TheFirstLayoutWalksTheFirstNewSequenceCutToItsSpinBudget) {
    Sequence({handB, PathFreeSpin(1), blenderB, glassB, kiwi.get()});
    Layout(7, 0, 0);
    EXPECT_EQ(Pieces(), (Names{"$250", "HandB", "$250", "BlenderB", "$250", "GlassB"}));
    EXPECT_EQ(Describe(wheel->predefinedUnlockedItem), "HandB");
    Names walked;
    for (const IUnlockable* u : wheel->selectedSpinSequence) walked.push_back(Describe(u));
    // HandB uses the first spin, the free spin buys one more (BlenderB), GlassB runs it out.
    EXPECT_EQ(walked, (Names{"HandB", "FS", "BlenderB", "GlassB"}));

    // The free spin that follows: level 7 with 2 spins done seeds 61; the won hand drops out and
    // one money slot carries the free-spin piece.
    Own(*handB);
    Layout(7, 2, 1);
    EXPECT_EQ(Pieces(), (Names{"GlassB", "FS", "Kiwi", "$250", "BlenderB", "$250"}));
    EXPECT_EQ(wheel->predefinedUnlockedItem, wheel->selectedSpinSequence[1]);
    EXPECT_EQ(wheel->randomUnlockables[1], wheel->freeSpinX3.get());

    // The same save and spin count give the same wheel again.
    const Names first = Pieces();
    Layout(7, 2, 1);
    EXPECT_EQ(Pieces(), first);
}

TEST_F(WheelPrizes, ASequenceWithNothingNewIsPassedAndMoneyMayLead) {
    auto money = std::make_shared<MoneyUnlockable>();
    path->ownedPrizes.push_back(money);
    Sequence({handB});
    Sequence({money.get(), blenderB});
    Own(*handB);
    Layout(12, 0, 0);
    EXPECT_EQ(Pieces(), (Names{"BlenderB", "$100", "$100", "$500", "$250", "$250"}));
    EXPECT_EQ(wheel->predefinedUnlockedItem, money.get());
}

TEST_F(WheelPrizes, WithoutAPathTheWheelIsAllMoneyAndLandsOnMoney) {
    Layout(5, 0, 0);
    EXPECT_EQ(Pieces(), (Names{"$100", "$250", "$500", "$250", "$100", "$250"}));
    EXPECT_EQ(Describe(wheel->predefinedUnlockedItem), "$250");
    EXPECT_TRUE(wheel->allNormalWheelItems.empty());
}

TEST_F(WheelPrizes, ATrailingFreeSpinIsDropped) {
    Sequence({handB, PathFreeSpin(3)});
    Layout(1, 0, 0);
    ASSERT_EQ(wheel->selectedSpinSequence.size(), 1u);
    EXPECT_EQ(wheel->selectedSpinSequence[0], static_cast<IUnlockable*>(handB));
}

TEST_F(WheelPrizes, TheMegaWheelOffersLockedBlendersAndHands) {
    wheel->isWheelInNormalState = false;
    Layout(3, 4, 1);
    EXPECT_EQ(Pieces(), (Names{"BlenderB", "$500", "HandB", "$500", "BlenderC", "$500"}));
    EXPECT_EQ(wheel->predefinedUnlockedItem, nullptr);

    // One locked blender and no locked hand: the hand and third pieces are money.
    Own(*blenderB);
    Own(*handB);
    Layout(3, 5, 1);
    EXPECT_EQ(Pieces(), (Names{"$500", "$1000", "BlenderC", "$500", "$500", "$500"}));
}

TEST_F(WheelPrizes, AHugeSavedLevelWrapsTheSeedAround) {
    EXPECT_EQ(LuckyWheel::LayoutSeed(7, 2), 61);
    EXPECT_EQ(LuckyWheel::LayoutSeed(INT_MAX, 1), INT_MIN + 26);
    Sequence({handB, PathFreeSpin(1), blenderB, glassB, kiwi.get()});
    Layout(INT_MAX, 1, 0);
    EXPECT_EQ(Pieces(), (Names{"$100", "BlenderB", "$250", "GlassB", "$250", "HandB"}));
}

TEST_F(WheelPrizes, TheEndAngleLandsTheWonPieceNearTheTop) {
    EXPECT_FLOAT_EQ(LuckyWheel::TargetAngle(2880, 2, 0.5f), 3180);
    struct Band {
        int c;
        float low, high;
    };
    for (const Band& band : {Band{0, 0.05f, 0.3f}, Band{1, 0.05f, 0.3f}, Band{2, 0.3f, 0.6f}, Band{3, 0.6f, 0.95f},
                             Band{4, 0.6f, 0.95f}}) {
        EXPECT_EQ(LuckyWheel::OffsetBand(band.c), std::make_pair(band.low, band.high)) << band.c;
    }
}

TEST_F(WheelPrizes, ASpinEndsOnItsPieceAfterEightSecondsAndTheWonSkinIsKept) {
    wheel->wheelTr = &Make("Rotor", &wheel->transform())->transform();
    Sequence({handB, blenderB});
    Layout(7, 0, 0);
    Tick(1);
    engine::AndroidDevice::Reset();
    const int start = engine::Time::frameCount();
    wheel->Spin();
    EXPECT_EQ(wheel->normalSpinTimes, 1);
    EXPECT_EQ(wheel->totalSpinTimes, 1);
    TickUntil([] { return !Var::gameSaveData.unlockedSkinsAll.empty(); }, 1100);
    EXPECT_NEAR(engine::Time::frameCount() - start, 960, 2);  // 8 s at 120 frames a second
    // A light haptic for every 0.025 of the spin curve (40 ticks), then the success one of the claim.
    EXPECT_NEAR(static_cast<double>(engine::AndroidDevice::calls().size()), 41, 1);
    ASSERT_GE(wheel->unlockedItemIndex, 0);
    EXPECT_EQ(wheel->unlockedItem, static_cast<IUnlockable*>(handB));
    EXPECT_EQ(wheel->randomUnlockables[static_cast<std::size_t>(wheel->unlockedItemIndex)], wheel->unlockedItem);
    // The wheel has turned the won piece's centre to 60 + 60u degrees from +x, u in [0.05, 0.95].
    float rest = std::fmod(wheel->wheelTr->localEulerAngles().z - 60.0f * static_cast<float>(wheel->unlockedItemIndex + 1) - 90.0f, 360.0f);
    if (rest < 0) rest += 360;
    EXPECT_GE(rest, 3 - 0.01f);
    EXPECT_LE(rest, 57 + 0.01f);
    // Claimed into both lists, selected, and on disk at once.
    EXPECT_EQ(Var::gameSaveData.unlockedSkinsAll.back().name, "HandB");
    ASSERT_EQ(Var::gameSaveData.unlockedSkinsForInventory.size(), 1u);
    const auto saved = ReadJson(SavePath());
    EXPECT_EQ(saved["unlockedSkinsForInventory"].size(), 1u);
    EXPECT_EQ(saved["unlockedSkinsForInventory"][0]["name"], "HandB");
}

TEST_F(WheelPrizes, SixWeightsOfZeroLandUniformlyWithAWarning) {
    auto nothing = Money(0, 0);
    wheel->randomUnlockables.assign(6, nothing.get());
    wheel->predefinedUnlockedItem = nullptr;
    for (int spin = 0; spin < 20; ++spin) {
        wheel->Spin();
        ASSERT_GE(wheel->unlockedItemIndex, 0);
        ASSERT_LT(wheel->unlockedItemIndex, 6);
        Tick(2);
    }
    EXPECT_FALSE(log->Texts(engine::LogLevel::Warning).empty());
}

}  // namespace
