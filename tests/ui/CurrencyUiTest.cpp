// The money counter: an award is on disk before any coin moves, the displayed balance catches up
// coin by coin and the rest lands in one step; the pop's growth, cap and colour.

#include <gtest/gtest.h>

#include <vector>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Time.h"
#include "UiFixture.h"

namespace {

using Dollars = Var::CurrencyType;

// Drives the money counter through whole awards and pops, one frame at a time, and compares three
// views of one balance: the save file, the displayed amount and the coin objects under the UI
// root. An award starts at a source object made in SetUp, and its effects are read either at once,
// before any frame has run, or after Run has ticked through the flight. The counter must be
// unhidden first, since a pop on a hidden counter does nothing. Timings rest on 120 frames to the
// second.
class CurrencyUiTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ui->UnhideCurrency(true);
        source = Make("Source", &ui->transform());
        source->AddComponent<engine::RectTransform>();
    }

    double Displayed() { return logic->GetGameCurrency(Dollars::Dollars); }

    // The saved balance as it stands in the file on disk.
    double SavedOnDisk() {
        auto text = engine::File::ReadAllText(Var::gameSaveData.savePath());
        // A missing file gives -1, which cannot be mistaken for a saved balance of 0.
        if (!text) return -1;
        return engine::Parse(*text)["currency"][0]["amount"].get<double>();
    }

    // Counts clones of the coin template by name among the direct children of the UI root. Landed
    // coins still count: after three seconds the balance is complete and the tests still find the
    // full number.
    int Coins() {
        int n = 0;
        for (engine::Transform* child : ui->transform().children())
            if (child->gameObject().name == std::string(content::UI_COIN_TEMPLATE) + "(Clone)") ++n;
        return n;
    }

    void Award(int value) {
        ui->currency->PlayCurrencyAnimation(Dollars::Dollars, value, &source->transform(), false, 40, 0, true);
    }

    // Ticks `seconds` of frames, noting the displayed balance after each one.
    std::vector<double> Run(float seconds) {
        std::vector<double> seen;
        for (int i = 0; i < static_cast<int>(seconds * 120); ++i) {
            Tick();
            seen.push_back(Displayed());
        }
        return seen;
    }

    // Dangles once a test destroys the object, and Award dereferences it, so no award may follow
    // that.
    engine::SceneObject* source = nullptr;
};

TEST_F(CurrencyUiTest, AnAwardIsSavedBeforeAnyCoinMoves) {
    // No tick runs between the award and the next three checks, so the file must be written inside
    // the call itself.
    Award(25);
    EXPECT_DOUBLE_EQ(SavedOnDisk(), 25);
    EXPECT_DOUBLE_EQ(Displayed(), 0);
    EXPECT_EQ(Coins(), 0);

    const std::vector<double> seen = Run(3.0f);
    EXPECT_EQ(Coins(), 25);
    EXPECT_DOUBLE_EQ(seen.back(), 25);
    // One dollar per landed coin, never a jump: no rest step for an award within the coin cap.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i] - seen[i - 1], 3) << i;
    EXPECT_EQ(ui->currency->text->text, "25");
}

TEST_F(CurrencyUiTest, CoinsBeyondTheCapLandInOneStepASecondLater) {
    // 100 dollars with a limit of 40 coins leaves 60 for the single step.
    Award(100);
    EXPECT_DOUBLE_EQ(SavedOnDisk(), 100);
    const std::vector<double> seen = Run(3.0f);
    EXPECT_EQ(Coins(), 40);
    EXPECT_DOUBLE_EQ(seen.back(), 100);
    int jumpFrame = -1;
    // Looks for a rise of at least 60 between two neighbouring frames. Index i holds the balance
    // after frame i + 1, hence the added one. If no such rise happens, jumpFrame stays -1 and the
    // check below fails.
    for (std::size_t i = 1; i < seen.size(); ++i)
        if (seen[i] - seen[i - 1] >= 60) jumpFrame = static_cast<int>(i) + 1;
    EXPECT_NEAR(jumpFrame, 120, 1);  // 0.3 s + 0.7 s of real time
}

TEST_F(CurrencyUiTest, AZeroAwardStillWritesTheSaveAndFliesNothing) {
    // Puts 7 in memory only through the balance, so finding 7 on disk shows that the zero award
    // did the writing.
    Var::gameSaveData.AddCurrency(Dollars::Dollars, 7);
    ui->currency->PlayCurrencyAnimation(Dollars::Dollars, 0, &source->transform(), false, 40, 0, true);
    EXPECT_DOUBLE_EQ(SavedOnDisk(), 7);
    Run(2.0f);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(CurrencyUiTest, CoinsStillLandWhenTheirSourceIsGone) {
    Award(5);
    // Destroyed before the first tick, when no coin exists yet, so every coin has to manage
    // without the source.
    engine::Destroy(source);
    Run(3.0f);
    EXPECT_EQ(Coins(), 5);
    EXPECT_DOUBLE_EQ(Displayed(), 5);
}

TEST_F(CurrencyUiTest, ARedPopGrowsToTheCapAndShrinksBack) {
    engine::Transform& balance = ui->currency->text->transform();
    ui->currency->PlayPop(Dollars::Dollars, 5);
    // Growth from 1 to 1.5 takes about 12 frames, so after 6 the scale should be near 1.25.
    Tick(6);  // halfway through the growth
    EXPECT_GT(balance.localScale().x, 1.2f);
    EXPECT_LT(balance.localScale().x, 1.3f);
    Tick(6);
    EXPECT_NEAR(balance.localScale().x, 1.5f, 0.05f);
    EXPECT_NEAR(ui->currency->text->color.r, ui->currency->redPopColor.r, 0.05f);
    Tick(14);
    EXPECT_FLOAT_EQ(balance.localScale().x, 1.0f);
    EXPECT_NEAR(ui->currency->text->color.g, ui->currency->dollarTextColor.g, 1e-4f);
}

TEST_F(CurrencyUiTest, PopsInQuickSuccessionNeverGrowBeyondTheCap) {
    engine::Transform& balance = ui->currency->text->transform();
    float largest = 0;
    for (int i = 0; i < 10; ++i) {
        ui->currency->CurrencyPop(Dollars::Dollars, 1, false);
        Tick();
        largest = std::max(largest, balance.localScale().x);
    }
    EXPECT_LE(largest, 1.5f);
    // Without this lower bound the cap check would also pass if no pop ever ran.
    EXPECT_GT(largest, 1.0f);
}

TEST_F(CurrencyUiTest, APopWhileHiddenDoesNothingAndStopsTheRunningOne) {
    engine::Transform& balance = ui->currency->text->transform();
    ui->currency->PlayPop(Dollars::Dollars, 5);
    Tick(3);
    const float reached = balance.localScale().x;
    ui->currency->gameObject().SetActive(false);
    ui->currency->CurrencyPop(Dollars::Dollars, 5, true);
    EXPECT_FALSE(ui->currency->currencyPopCoroutine);
    ui->currency->gameObject().SetActive(true);
    Tick(30);
    // The scale stays where the stopped pop left it: 30 more frames neither finish the growth nor
    // reset it to 1.
    EXPECT_FLOAT_EQ(balance.localScale().x, reached);
}

}  // namespace
