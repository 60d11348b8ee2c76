// The bar's income arithmetic, time-left labels and fixture prices under a fixed clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "gameplay/BarController.h"
#include "platform/Clock.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PelmoraSdk.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

constexpr std::int64_t SECOND = engine::Clock::TICKS_PER_SECOND;
// A fixed instant keeps the results independent of the machine's clock.
constexpr std::int64_t NOW = engine::Clock::FromUnixSeconds(1'800'000'000);
constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();

// Increase is a percentage, lastCollected is in clock ticks, and secondsSpent is in whole seconds.
struct IncomeCase {
    const char* what;
    float income, increase;
    std::int64_t lastCollected;
    double amount, secondsSpent;
};

// Pay is the income raised by the percentage, for at most one whole period: 20 with 50 gives 20 *
// 1.5 = 30. The cap holds upwards only. A collection time 60 seconds ahead rounds down to minus
// one period, hence -20.
TEST(BarIncome, OnePeriodAtMostWithTheIncreaseAndNothingBefore) {
    const IncomeCase cases[] = {
        {"just under a period", 20, 0, NOW - 3599 * SECOND, 0, 3599},
        {"a fraction under a period", 20, 0, NOW - 3599 * SECOND - SECOND / 2, 0, 3599},
        {"exactly a period", 20, 0, NOW - 3600 * SECOND, 20, 0},
        {"ten hours: still one period", 20, 0, NOW - 36000 * SECOND, 20, 0},
        {"roof and plants add half", 20, 50, NOW - 3600 * SECOND, 30, 0},
        {"the increase alone earns nothing early", 20, 50, NOW - 60 * SECOND, 0, 60},
        {"collected just now", 20, 50, NOW, 0, 0},
        {"a minute in the future: minus one period", 20, 0, NOW + 60 * SECOND, -20, -60},
        {"the far past saturates", 20, 0, MIN, 20, 0},
    };
    for (const IncomeCase& c : cases) {
        const BarIncome::Generated g = BarIncome::Calculate(c.income, c.increase, NOW, c.lastCollected, 3600);
        // The tolerance scales with the amount, so a case that expects 0 must give exactly 0.
        EXPECT_NEAR(g.amount, c.amount, std::abs(c.amount) * 1e-6) << c.what;
        EXPECT_DOUBLE_EQ(g.secondsSpent, c.secondsSpent) << c.what;
        EXPECT_LE(g.amount, c.income * (1 + c.increase / 100)) << c.what;
    }
    // A collection time at the end of the range: many periods owed, never money.
    const BarIncome::Generated future = BarIncome::Calculate(20, 0, NOW, MAX, 3600);
    // Negative periods are not capped, so the amount falls far below one period's pay but must
    // stay finite.
    EXPECT_LT(future.amount, -20);
    EXPECT_TRUE(std::isfinite(future.amount));
}

TEST(BarIncome, SecondsBetweenSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(BarIncome::SecondsBetween(NOW - 90 * SECOND, NOW), 90);
    EXPECT_EQ(BarIncome::SecondsBetween(NOW, NOW - 90 * SECOND), -90);
    // The distance from MIN to MAX does not fit in 64 bits, so it is clamped to the end of the
    // range before the division into seconds.
    EXPECT_EQ(BarIncome::SecondsBetween(MIN, MAX), MAX / SECOND);
    EXPECT_EQ(BarIncome::SecondsBetween(MAX, MIN), MIN / SECOND);
}

// Minutes are not split into hours: 7200 - 1 = 7199 seconds reads 119:59. Part seconds are
// dropped, so 3599.5 seconds left reads 59:59.
TEST(BarIncome, TimeLeftShowsTotalMinutes) {
    struct Case {
        std::int64_t lastCollected, gatherTime;
        const char* text;
    } cases[] = {
        {NOW - (3600 - 61) * SECOND, 3600, "01:01"},
        {NOW, 3600, "60:00"},
        {NOW - SECOND / 2, 3600, "59:59"},  // the payout is on a whole second
        {NOW - SECOND, 7200, "119:59"},
        {NOW - 3599 * SECOND - SECOND / 2, 3600, ""},  // under a second: the label keeps its text
        {NOW - 4000 * SECOND, 3600, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarIncome::TimeLeftText(NOW, c.lastCollected, c.gatherTime), c.text) << c.lastCollected - NOW;
    EXPECT_EQ(BarIncome::FormatTimeLeft(0), "00:00");
    // A collection time at the end of the range leaves a huge wait, which must still produce a
    // text.
    EXPECT_FALSE(BarIncome::TimeLeftText(NOW, MAX, 3600).empty());
}

class BarFixtureTest : public testsupport::EngineFixture {
protected:
    // The remote settings outlive a test, so they are cleared here before a later test can read a
    // gather time set by this one.
    void TearDown() override {
        engine::Pelmora::ResetForTests();
        EngineFixture::TearDown();
    }
    // The position of a price in the list is the level it belongs to.
    Upgradable* Fixture(std::initializer_list<int> prices) {
        auto* fixture = Make("Fixture")->AddComponent<Upgradable>();
        fixture->data = std::make_shared<UpgradableData>();
        for (int price : prices) fixture->data->upgradeLevels.push_back({1, price, "", ""});
        return fixture;
    }
};

TEST_F(BarFixtureTest, ThePriceIsTheNextLevelsAndNothingAtTheTop) {
    Upgradable* fixture = Fixture({0, 150, 600});
    // At level 0 the price comes from entry 1, which is 150. Level 2 is the last entry and level 5
    // lies past the end; both give 0 instead of reading beyond the list.
    const std::pair<int, int> levelAndPrice[] = {{0, 150}, {1, 600}, {2, 0}, {5, 0}};
    for (const auto& [level, price] : levelAndPrice) {
        fixture->level = level;
        EXPECT_EQ(fixture->GetUpgradePrice(), price) << level;
        // Price 0 can stand for the top level here because the entries after the first cost
        // something.
        EXPECT_EQ(fixture->AtMaxLevel(), price == 0) << level;
    }
}

TEST_F(BarFixtureTest, AGatherTimeOfZeroOrLessUsesTheDefaultWithOneWarning) {
    engine::Pelmora::SetRemoteGameSettings(engine::Json{{"currencyGatherTime", 0}});
    EXPECT_EQ(BarIncome::GatherTime(), 3600);
    engine::Pelmora::SetRemoteGameSettings(engine::Json{{"currencyGatherTime", -5}});
    EXPECT_EQ(BarIncome::GatherTime(), 3600);
    // A period of 0 passed in directly falls back to 3600 as well, so one hour pays one full
    // income of 10 and nothing is divided by zero.
    const BarIncome::Generated g = BarIncome::Calculate(10, 0, NOW, NOW - 3600 * SECOND, 0);
    EXPECT_DOUBLE_EQ(g.amount, 10);
    // Warned once, not on every read.
    EXPECT_EQ(log->Texts(engine::LogLevel::Warning).size(), 1u);
    // A valid value is used again after the bad ones, so the default does not stick.
    engine::Pelmora::SetRemoteGameSettings(engine::Json{{"currencyGatherTime", 60}});
    EXPECT_EQ(BarIncome::GatherTime(), 60);
}

}  // namespace

namespace {

class BarPatronTest : public testsupport::EngineFixture {};

// With five tables, the second is below the needed level and the last stays free, which leaves
// indices 0, 2 and 3 as the possible seats.
TEST_F(BarPatronTest, UpgradedTablesSeatAtMostThreeAndNeverTheLast) {
    int most = 0;
    // Fixed seeds make the draws repeatable, and forty of them give the full house of three a
    // chance to turn up.
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        engine::SceneObject* root = Make("Bar");
        // The bar stays inactive while it is built, so the controller starts with its table and
        // patron lists filled.
        root->SetActive(false);
        auto* patrons = root->AddComponent<BarCharacterController>();
        for (int k = 0; k < 5; ++k) {
            auto* table = Make("Table" + std::to_string(k), &root->transform())->AddComponent<Upgradable>();
            table->level = k == 1 ? 1 : 2;  // the second table is not upgraded enough
            patrons->tableSlot.emplace_back(table);
            patrons->barCharacter.emplace_back(Make("Patron" + std::to_string(k), &root->transform()));
        }
        root->SetActive(true);
        Tick();
        int seated = 0;
        for (int k = 0; k < 5; ++k) seated += patrons->barCharacter[static_cast<size_t>(k)]->activeSelf() ? 1 : 0;
        EXPECT_LE(seated, 3) << seed;
        most = std::max(most, seated);
        // The controller's own count must agree with the patrons actually shown.
        EXPECT_EQ(seated, patrons->counter) << seed;
        EXPECT_FALSE(patrons->barCharacter[1]->activeSelf()) << seed;
        EXPECT_FALSE(patrons->barCharacter[4]->activeSelf()) << seed;
        // The tick lets the destruction finish before the next seed builds a new bar.
        engine::Destroy(root);
        Tick();
    }
    EXPECT_EQ(most, 3);  // three upgraded tables before the last: some draws fill them all
}

}  // namespace
