// The UI root: pages per game state, the back key, the gameplay hint and the money counter's
// visibility.

#include <gtest/gtest.h>

#include "platform/AndroidDevice.h"
#include "platform/Time.h"
#include "ui/ExitGameScreen.h"
#include "ui/GameOverScreen.h"
#include "ui/InGameScreen.h"
#include "ui/LevelCompleteScreen.h"
#include "ui/MainMenu.h"
#include "ui/OptionsScreen.h"
#include "ui/RandomOfferScreen.h"
#include "UiFixture.h"

namespace {

using State = GameLogic::GameState;

// Drives the UI root by hand and watches which pages, hints and counters become visible. A test
// sets the game state, tells the root about the switch or presses back, then ticks frames until
// the animations have run, at 120 frames to the second. Pages are found through the static
// registry in MenuScreen, which also supplies the list of open ones. The state held by the logic
// and the notice to the UI are separate steps, and the page table does both, in that order.
class GameUiTest : public UiFixture {
protected:
    template <class T>
    T* Page() {
        return MenuScreen::GetMenuScreen<T>();
    }
    // Joins the names of all open pages with commas, in registry order, so one comparison proves
    // both that the expected page is open and that no other is. Empty references are skipped, and
    // no open page gives an empty string.
    std::string OpenPages() {
        std::string out;
        for (const auto& ref : MenuScreen::screens)
            if (ref && ref->open) out += (out.empty() ? "" : ",") + ref->gameObject().name;
        return out;
    }
};

TEST_F(GameUiTest, TheSceneHandsTheRootToPlayAsItsView) {
    // The cast gives both sides the same pointer type, so the PlayView part of the root is what
    // gets compared.
    EXPECT_EQ(The::playView.Get(), static_cast<PlayView*>(ui.Get()));
}

TEST_F(GameUiTest, CreationRegistersTheRootAndHidesThePages) {
    EXPECT_EQ(The::gameUI.Get(), ui.Get());
    EXPECT_EQ(ui->mainMenu.Get(), Page<MainMenu>());
    EXPECT_EQ(OpenPages(), "");
    EXPECT_TRUE(ui->hud->gameObject().activeSelf());
    EXPECT_FALSE(ui->transitionAnimator->gameObject().activeSelf());
    EXPECT_FALSE(ui->currency->gameObject().activeSelf());  // hidden once the scene began
}

struct StateCase {
    State state;
    const char* page;  // the page open once the switch has settled ("" for none)
};

// GoogleTest finds this by argument type and uses it to label a case; without it, a failure would
// show the struct as raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << static_cast<int>(c.state); }

class StatePageTest : public GameUiTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StatePageTest, EachStateOpensItsPage) {
    SetState(GetParam().state);
    ui->GameStateSwitched(GetParam().state);
    // 60 frames are 0.5 s, enough for an old page to close and a new one to open.
    Tick(60);
    EXPECT_EQ(OpenPages(), GetParam().page);
}

// States with an empty name must leave no page open at all, not merely lack one of their own.
INSTANTIATE_TEST_SUITE_P(States, StatePageTest,
                         ::testing::Values(StateCase{State::MainMenu, "MainMenu"},
                                           StateCase{State::Gameplay, "InGameScreen"},
                                           StateCase{State::GameOver, "GameOverScreen"},
                                           StateCase{State::LevelComplete, "LevelCompleteScreen"},
                                           StateCase{State::RandomOffer, "RandomOfferScreen"},
                                           StateCase{State::BarUpgrade, ""}, StateCase{State::BarUpgradeTutorial, ""},
                                           StateCase{State::None, ""}, StateCase{State::StageComplete, ""},
                                           StateCase{State::Decoration, ""},
                                           StateCase{State::RewardLuckyWheel, ""}));

TEST_F(GameUiTest, MainMenuOpensOnlyAfterTheCurrentPageHasClosed) {
    ui->GameStateSwitched(State::Gameplay);
    // A third of a second lets the in-play page finish opening before it is asked to close.
    Tick(40);
    ui->GameStateSwitched(State::MainMenu);
    EXPECT_EQ(OpenPages(), "");  // the in-play page is closing
    Tick(27);                    // 0.225 s of the 0.24 s close
    EXPECT_EQ(OpenPages(), "");
    // 30 frames in total are 0.25 s, just past the close, which ends between frames 28 and 29.
    Tick(3);
    EXPECT_EQ(OpenPages(), "MainMenu");
    EXPECT_EQ(Page<MainMenu>()->previousMenu.Get(), Page<InGameScreen>());
}

// One starting situation and whether the exit dialog is open after the first and the second press
// of back.
struct BackCase {
    const char* name;
    State state;
    int apiLevel;
    bool levelCompleteOpen;
    bool optionsOpen;
    bool exitAfterOnePress;
    bool exitAfterTwoPresses;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class BackKeyTest : public GameUiTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, BackKeyFollowsItsOrder) {
    const BackCase& c = GetParam();
    engine::AndroidDevice::SetApiLevel(c.apiLevel);
    SetState(c.state);
    if (c.levelCompleteOpen) MenuScreen::Open(Page<LevelCompleteScreen>(), false);
    if (c.optionsOpen) {
        // Keeps the level-complete page open beneath the options; otherwise opening the options
        // would close it and the case with both could not arise.
        Page<OptionsScreen>()->closePreviousMenu = false;
        MenuScreen::Open(Page<OptionsScreen>(), false);
    }
    ui->ToggleEscape();
    EXPECT_EQ(Page<ExitGameScreen>()->open, c.exitAfterOnePress);
    // Options must close on the first press only when level complete is not open. With both open,
    // just the exit dialog is checked.
    if (c.optionsOpen && !c.levelCompleteOpen) {
        EXPECT_FALSE(Page<OptionsScreen>()->open);
    }
    // Lets the animation started by the first press end, so the second press meets a settled
    // screen.
    Tick(40);
    ui->ToggleEscape();
    EXPECT_EQ(Page<ExitGameScreen>()->open, c.exitAfterTwoPresses);
}

// In play the first press opens the exit dialog and the second closes it. With options open, the
// first press is spent on closing them, so the dialog appears only on the second. API levels 27
// and 29 sit on either side of 28 to show that only that one level is left out.
INSTANTIATE_TEST_SUITE_P(
    Presses, BackKeyTest,
    ::testing::Values(BackCase{"in play the exit dialog toggles", State::Gameplay, 33, false, false, true, false},
                      BackCase{"main menu on API 27", State::MainMenu, 27, false, false, true, false},
                      BackCase{"main menu on API 29", State::MainMenu, 29, false, false, true, false},
                      BackCase{"main menu on API 28 does nothing", State::MainMenu, 28, false, false, false, false},
                      BackCase{"level complete wins over options", State::Gameplay, 33, true, true, false, false},
                      BackCase{"options close first", State::Gameplay, 33, false, true, false, true},
                      BackCase{"decoration does nothing", State::Decoration, 33, false, false, false, false},
                      BackCase{"bar upgrade does nothing", State::BarUpgrade, 33, false, false, false, false},
                      BackCase{"random offer does nothing", State::RandomOffer, 33, false, false, false, false}));

TEST_F(GameUiTest, HintShowsOnceAfterItsDelayAndFollowsTheStateAtThatMoment) {
    SetState(State::Gameplay);
    engine::SceneObject& hint = *ui->inGameTutorial;
    int shownAt = -1;
    for (int frame = 1; frame <= 240; ++frame) {
        // Called in every frame on purpose: repeated calls must not restart the delay, or the hint
        // would never appear.
        ui->ShowInGameTutorial(1.5f);
        // Changes the state after the request but before the hint is due at frame 180, so the text
        // shows which moment decides it.
        if (frame == 100) SetState(State::MainMenu);
        Tick();
        if (shownAt < 0 && hint.activeSelf()) shownAt = frame;
    }
    EXPECT_NEAR(shownAt, 180, 1);  // 1.5 s at 120 frames a second after the first call
    EXPECT_EQ(ui->inGameTutorialText->text, "TAP TO START");

    ui->HideInGameTutorial(true);
    EXPECT_TRUE(hint.activeSelf());  // the hide animation runs 0.25 s
    // The hide takes 30 frames; one more allows for rounding.
    Tick(31);
    EXPECT_FALSE(hint.activeSelf());
    SetState(State::Gameplay);
    ui->ShowInGameTutorial(0.5f);
    Tick(61);
    EXPECT_EQ(ui->inGameTutorialText->text, "HOLD TO BLEND");
}

TEST_F(GameUiTest, HidingDuringTheDelayCancelsTheHint) {
    ui->ShowInGameTutorial(1.5f);
    // Half a second in, with a full second of the delay left.
    Tick(60);
    ui->HideInGameTutorial(true);
    // Two more seconds run well past the moment when the hint would have appeared.
    Tick(240);
    EXPECT_FALSE(ui->inGameTutorial->activeSelf());
}

TEST_F(GameUiTest, UnhidingAVisibleCounterDoesNotRefreshIt) {
    ui->UnhideCurrency(false);
    ASSERT_TRUE(ui->currency->gameObject().activeSelf());
    EXPECT_EQ(ui->currency->text->text, "0");
    Var::gameSaveData.AddCurrency(Var::CurrencyType::Dollars, 1500);
    ui->UnhideCurrency(true);
    // The balance is now 1500, yet the label keeps its old text because the counter was already
    // visible.
    EXPECT_EQ(ui->currency->text->text, "0");
    // Hiding first makes the next call a real unhide, and that is what refreshes the label.
    ui->HideCurrency();
    ui->UnhideCurrency(true);
    EXPECT_EQ(ui->currency->text->text, "1.5K");
}

}  // namespace
