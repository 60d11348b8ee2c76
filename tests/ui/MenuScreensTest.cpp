// The menu pages in the real game scene, driven by scripted taps on their buttons: the main menu's
// ways on, the settings switches, the quit confirmation and the rate-us prompt.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/ContentLoader.h"
#include "content/LoadingScene.h"
#include "data/PelmoraApp.h"
#include "data/The.h"
#include "data/Var.h"
#include "foundation/Audio.h"
#include "foundation/Vibration.h"
#include "gameplay/BarController.h"
#include "gameplay/Customer.h"
#include "gameplay/GameLogic.h"
#include "gameplay/World.h"
#include "platform/AndroidDevice.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/PelmoraSdk.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/TempFolder.h"
#include "support/EngineFixture.h"
#include "UiFixture.h"
#include "ui/BarUpgradeScreen.h"
#include "ui/ExitGameScreen.h"
#include "ui/GameUI.h"
#include "ui/MainMenu.h"
#include "ui/MenuScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/RateUsScreen.h"
#include "ui/HudUI.h"
#include "ui/StageProgressionUI.h"
#include "ui/UIChestBox.h"

namespace {

using State = GameLogic::GameState;


// Level 2 is the second customer of day 1; level 4 the second of day 2, when the bar, inventory
// and customize buttons are there.
constexpr int DAY_ONE_LEVEL = 2;
constexpr int DAY_TWO_LEVEL = 4;

// Counts the device calls recorded under this name, such as "Vibrate", "OpenURL" or "Quit". Tests
// that care about a single tap clear the record just before it.
int CountCalls(const std::string& name) {
    const auto& calls = engine::AndroidDevice::calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.name == name; }));
}

// Advert, consent and rating calls go to the SDK's own record, so they are counted apart from the
// device calls.
int CountSdkCalls(const std::string& name) {
    const auto& calls = engine::Pelmora::calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.name == name; }));
}

// Fixture that runs the real start-up against a temporary save folder and scripted input. StartAt
// is kept out of SetUp so that a test can first write settings, change the store host or set the
// build type.
class MenuSceneTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Set before anything starts, so that the save and settings files are read from and
        // written to the temporary folder.
        engine::Application::SetPersistentDataPath(folder.path());
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetDriver(input);
    }
    void TearDown() override {
        // The driver is registered in static state, so it is taken out before the engine is torn
        // down.
        engine::Input::SetDriver(nullptr);
        EngineFixture::TearDown();
    }

    // The real start-up from a prepared save, run until the visit's first page is open.
    void StartAt(int overallLevel, bool showedRateUs = true) {
        // Past the bar tutorial, as every player beyond day 1 is.
        const std::string save = std::string(R"({"saveVersion": "0.4", "barTutorial": false, "showedRateUs": )") +
                                 (showedRateUs ? "true" : "false") + R"(, "levelPack": {"overallLevel": )" +
                                 std::to_string(overallLevel) + "}}";
        // The save has to be on disk before the start-up below. A failed assertion here leaves
        // StartAt only, and the test itself continues.
        ASSERT_TRUE(engine::File::WriteAllText(folder / "SaveData.json", save));
        PelmoraApp::init();
        content::RegisterScenes(content::LoadShippedContent());
        engine::SceneManager::LoadScene(content::LOADING_SCENE_NAME);
        // The loading scene comes first, so the UI may not exist yet and each step is checked for
        // null. Either page ends the wait, because the rate-us prompt can take the place of the
        // menu.
        TickUntil([] {
            GameUI* ui = The::gameUI.Get();
            RateUsScreen* rateUs = MenuScreen::FindMenuScreen<RateUsScreen>();
            return ui && ui->mainMenu && (ui->mainMenu->open || (rateUs && rateUs->open));
        }, 3000);
        Tick(40);  // the open animation
    }

    // A tap on the middle of a control, then a few frames for the click to land.
    void Tap(engine::Component* control) {
        ASSERT_NE(control, nullptr);
        auto* rect = control->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // The driver is given a point on the screen and not the control, so the tap takes the same
        // path as a real one. Tests that must reach a handler directly invoke onClick instead.
        input->Tap(rect->GetScreenRect().center());
        Tick(3);
    }

    // The search includes inactive objects, so a button can be found while its page is hidden. The
    // first match wins, and a missing name gives null, which Tap reports as a failure.
    template <class T>
    T* Child(engine::Component& page, const std::string& name) {
        for (T* each : page.gameObject().GetComponentsInChildren<T>(true))
            if (each->gameObject().name == name) return each;
        return nullptr;
    }

    // Goes through the real settings button, so the menu must be open. The 40 frames, about 0.33
    // s, cover the opening animation.
    void OpenOptions() {
        Tap(The::gameUI->mainMenu->settingsButton.Get());
        Tick(40);
        ASSERT_TRUE(Options().open);
    }

    // These accessors dereference without a check, so they are valid only after StartAt has loaded
    // the game scene.
    MainMenu& Menu() { return *The::gameUI->mainMenu.Get(); }
    OptionsScreen& Options() { return *MenuScreen::FindMenuScreen<OptionsScreen>(); }
    RateUsScreen& RateUs() { return *MenuScreen::FindMenuScreen<RateUsScreen>(); }
    engine::Json SavedSettings() {
        // Reads the file again on each call, so a check sees what was really saved and not the
        // values in memory. A missing file counts as an empty object.
        const auto text = engine::File::ReadAllText(folder / "Settings.json");
        return engine::Parse(text ? *text : std::string("{}"));
    }

    TempFolder folder;
    std::shared_ptr<engine::ScriptedInput> input;
};

// ---------------------------------------------------------------- main menu

TEST_F(MenuSceneTest, TheBarInventoryAndCustomizeButtonsComeOnDayTwo) {
    for (const int level : {DAY_ONE_LEVEL, DAY_TWO_LEVEL}) {
        SCOPED_TRACE(level);
        // GoogleTest has already run SetUp once, so each pass first undoes that and ends set up
        // again, ready for the final TearDown. The temporary folder is a member and outlives the
        // passes; StartAt writes the save file anew each time.
        TearDown();
        SetUp();
        StartAt(level);
        const bool shown = level == DAY_TWO_LEVEL;
        EXPECT_EQ(Menu().barButton->gameObject().activeSelf(), shown);
        EXPECT_EQ(Menu().inventoryButton->gameObject().activeSelf(), shown);
        EXPECT_EQ(Menu().customButton->gameObject().activeSelf(), shown);
        EXPECT_TRUE(Menu().settingsButton->gameObject().activeSelf());
        EXPECT_FALSE(Menu().lockObject->activeSelf());
        EXPECT_EQ(Menu().barButtonText->text, "BEACH");
        EXPECT_TRUE(The::gameUI->currency->gameObject().activeSelf());
    }
}

TEST_F(MenuSceneTest, TheOrderBubbleTakesTheLookOfTheCustomersChest) {
    StartAt(DAY_TWO_LEVEL);
    EXPECT_TRUE(Menu().simpleOrderBubble->activeSelf());
    EXPECT_FALSE(Menu().chestOrderBubble->activeSelf());
    EXPECT_EQ(Menu().cardArea.Get(), Menu().simpleCardArea.Get());

    Customer* customer = The::world->customer.Get();
    ASSERT_NE(customer, nullptr);
    // The chest is added to the customer after the menu has opened with the simple bubble, so the
    // same customer shows both looks.
    auto* chest = customer->gameObject().AddComponent<UIChestBox>();
    chest->icon = "chest_gold";
    chest->backgroundMaterial = std::make_shared<engine::Material>();
    chest->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
    chest->uiShadowColor = {0.9f, 0.5f, 0.1f, 1.0f};
    customer->UIChestBox = chest;
    // The look is chosen while the page opens, and opening an open page does nothing, so it has to
    // be closed first.
    Menu().Close(false);
    Menu().Open(true, true);
    EXPECT_FALSE(Menu().orderBubbleContent->activeSelf());  // the bubble comes a second later
    EXPECT_TRUE(Menu().chestOrderBubble->activeSelf());
    EXPECT_FALSE(Menu().simpleOrderBubble->activeSelf());
    // The card area follows the bubble in use, so the preview card lands in the visible one.
    EXPECT_EQ(Menu().cardArea.Get(), Menu().chestCardArea.Get());
    EXPECT_EQ(Menu().chestBoxImage->sprite, "chest_gold");
    EXPECT_EQ(Menu().chestBoxBubbleBackgroundImage->material, chest->backgroundMaterial);
    EXPECT_EQ(Menu().chestBoxBubbleBackgroundImage->color, chest->backgroundColor);
    EXPECT_EQ(Menu().orderBubbleFreeOutline->effectColor, chest->uiShadowColor);
    // 125 frames make 1.04 s, just past the one-second delay of the bubble.
    Tick(125);
    EXPECT_TRUE(Menu().orderBubbleContent->activeSelf());
}

TEST_F(MenuSceneTest, ATapOnTheMenuStartsTheLevel) {
    StartAt(DAY_TWO_LEVEL);
    Tap(Child<engine::Button>(Menu(), "StartArea"));
    EXPECT_EQ(The::gameLogic->currentGameState, State::Gameplay);
}

TEST_F(MenuSceneTest, ThePlayButtonWaitsForTheMenuStateAndTheCutScene) {
    StartAt(DAY_TWO_LEVEL);
    The::gameLogic->cutscene = true;
    // The handler is called directly and no frame passes before the second call, so the cut-scene
    // flag is the only thing that differs between them.
    Menu().StartGameButton();
    EXPECT_EQ(The::gameLogic->currentGameState, State::MainMenu);
    The::gameLogic->cutscene = false;
    Menu().StartGameButton();
    EXPECT_EQ(The::gameLogic->currentGameState, State::Gameplay);
}

TEST_F(MenuSceneTest, TheBarButtonLeavesThroughTheCurtainIntoTheBarUpgrade) {
    StartAt(DAY_TWO_LEVEL);
    Tap(Menu().barButton.Get());
    EXPECT_TRUE(The::gameUI->shutterUI->gameObject().activeSelf());
    EXPECT_EQ(The::gameLogic->currentGameState, State::MainMenu);  // the curtain closes first
    // 90 frames make 0.75 s, enough for the curtain to close and the state to change behind it.
    Tick(90);
    EXPECT_EQ(The::gameLogic->currentGameState, State::BarUpgrade);
    EXPECT_FALSE(The::gameUI->upgradeTransition);
    EXPECT_EQ(The::world->bar->mode, BarController::BarMode::Upgrade);
    // The upgrade page opens later than the state change, so it gets another 40 frames before it
    // is checked.
    Tick(40);
    EXPECT_TRUE(MenuScreen::FindMenuScreen<BarUpgradeScreen>()->open);
}

// Once a button has left the menu, a second press inside the move runs no second flow.
TEST_F(MenuSceneTest, APressAfterALeavingButtonIsIgnored) {
    // The buttons are given by object name. The state and inPlay are what the first button alone
    // would lead to, so a second flow that ran as well would show in one of them.
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        State state;
        bool inPlay;
    };
    // The inventory case stays in the MainMenu state because that button only changes pages, not
    // the game state.
    const Case cases[] = {
        {"bar, then play", "BarButton", "StartArea", State::BarUpgrade, false},
        {"play, then bar", "StartArea", "BarButton", State::Gameplay, true},
        {"inventory, then play", "InventoryButton", "StartArea", State::MainMenu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartAt(DAY_TWO_LEVEL);
        // Both buttons are looked up before the first tap, while the menu is still in place.
        auto* first = Child<engine::Button>(Menu(), c.first);
        auto* second = Child<engine::Button>(Menu(), c.second);
        Tap(first);
        Menu().gameObject().SetActive(true);  // even were the menu still showing
        // Invoking the handler skips the hit test, so the curtain cannot take the press and the
        // menu's own guard is what gets tested.
        second->onClick.Invoke();
        // One second, longer than the 90 frames that the move to the bar is given elsewhere, so a
        // second flow would have had time to finish.
        Tick(120);
        EXPECT_EQ(The::gameLogic->currentGameState, c.state);
        EXPECT_EQ(The::gameUI->ingameScreen->open, c.inPlay);
    }
}

TEST_F(MenuSceneTest, InventoryAndCustomizeOpenTheirPagesBehindTheCurtain) {
    for (const bool inventory : {true, false}) {
        SCOPED_TRACE(inventory ? "inventory" : "customize");
        TearDown();
        SetUp();
        StartAt(DAY_TWO_LEVEL);
        Tap(inventory ? Menu().inventoryButton.Get() : Menu().customButton.Get());
        Tick(40);
        // The two pages have different types, so one side is cast to the common base to give the
        // conditional a single type.
        MenuScreen* target = inventory ? static_cast<MenuScreen*>(The::gameUI->inventoryScreen.Get())
                                       : The::gameUI->customScreen.Get();
        EXPECT_TRUE(target->open);
        EXPECT_FALSE(Menu().open);
        // The curtain is still active after 40 frames although the target page is already open, so
        // the change of pages happens behind it.
        EXPECT_TRUE(The::gameUI->shutterUI->gameObject().activeSelf());
    }
}

// ---------------------------------------------------------------- settings

TEST_F(MenuSceneTest, EachSwitchFlipsSavesAndTakesEffectAtOnce) {
    // Each row pairs a switch with its field in the settings file and a function that reads the
    // live value. The function is a plain pointer, so the lambdas in the table cannot capture
    // anything.
    struct Case {
        const char* toggle;
        const char* field;
        bool (*effect)();
    };
    const Case cases[] = {
        {"SoundToggle", "audioEnabled", [] { return Audio::Enabled(); }},
        {"MusicToggle", "musicEnabled", [] { return Var::settingsSaveData.musicEnabled; }},
        {"VibrationToggle", "vibrationsEnabled", [] { return Vibration::enabled; }},
    };
    StartAt(DAY_TWO_LEVEL);
    OpenOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        auto* toggle = Child<SettingsButton>(Options(), c.toggle);
        ASSERT_NE(toggle, nullptr);
        // Two flips cover both directions whatever the starting value is, and leave the setting as
        // it was for the next row.
        for (int flip = 0; flip < 2; ++flip) {
            const bool before = c.effect();
            Tap(toggle);
            EXPECT_EQ(c.effect(), !before);
            // The file is checked right after the tap, while the page is still open, so saving
            // cannot wait until the options close.
            EXPECT_EQ(SavedSettings()[c.field], !before);
            EXPECT_EQ(toggle->backgroundImage->sprite, !before ? "ui_toggle_on" : "ui_toggle_off");
            EXPECT_FLOAT_EQ(toggle->icon->color.a, !before ? 1.0f : 0.7f);
        }
    }
}

TEST_F(MenuSceneTest, TheMusicSwitchSilencesTheMusicAndFadesTheMenuTrackBackIn) {
    StartAt(DAY_TWO_LEVEL);
    OpenOptions();
    Tick(120);
    engine::AudioSource* menuMusic = The::world->mainMenuSource.Get();
    ASSERT_NE(menuMusic, nullptr);
    // The music must be clearly audible first, otherwise the silence checked below would prove
    // nothing.
    ASSERT_GT(menuMusic->volume, 0.9f);
    auto* toggle = Child<SettingsButton>(Options(), "MusicToggle");
    Tap(toggle);
    // Only the three frames of the tap have passed, so switching off cuts the volume at once. Only
    // switching on fades.
    EXPECT_FLOAT_EQ(menuMusic->volume, 0.0f);
    Tap(toggle);
    // 100 frames make 0.833 s, while the fade needs about 80.
    Tick(100);  // the cross-fade takes 0.667 s
    EXPECT_FLOAT_EQ(menuMusic->volume, 1.0f);
}

TEST_F(MenuSceneTest, VibrationOnVibratesOnceAndOffGivesNone) {
    StartAt(DAY_TWO_LEVEL);
    OpenOptions();
    auto* toggle = Child<SettingsButton>(Options(), "VibrationToggle");
    ASSERT_FALSE(Vibration::enabled);  // a fresh settings file has vibration off
    // Drops what start-up and opening the page recorded, so that the counts below belong to the
    // tap alone.
    engine::AndroidDevice::ClearRecord();
    Tap(toggle);
    // Exactly one: the click feedback and the confirmation of the switch must not both vibrate.
    EXPECT_EQ(CountCalls("Vibrate"), 1);
    engine::AndroidDevice::ClearRecord();
    Tap(toggle);
    // The whole record is checked, not only "Vibrate", so switching off must not reach the device
    // at all.
    EXPECT_TRUE(engine::AndroidDevice::calls().empty());
}

TEST_F(MenuSceneTest, TheSwitchesShowTheSavedSettingsWhenTheOptionsOpen) {
    // Written before StartAt, so the values come from disk. Vibration is on here although a fresh
    // file has it off, so defaults would not pass.
    ASSERT_TRUE(engine::File::WriteAllText(
        folder / "Settings.json", R"({"audioEnabled": false, "vibrationsEnabled": true, "musicEnabled": false})"));
    StartAt(DAY_TWO_LEVEL);
    OpenOptions();
    EXPECT_EQ(Child<SettingsButton>(Options(), "SoundToggle")->backgroundImage->sprite, "ui_toggle_off");
    EXPECT_EQ(Child<SettingsButton>(Options(), "MusicToggle")->backgroundImage->sprite, "ui_toggle_off");
    EXPECT_EQ(Child<SettingsButton>(Options(), "VibrationToggle")->backgroundImage->sprite, "ui_toggle_on");
}

TEST_F(MenuSceneTest, BackShowsOneInterstitialAndReturnsToTheMenu) {
    StartAt(DAY_TWO_LEVEL);
    OpenOptions();
    EXPECT_FALSE(The::gameUI->currency->gameObject().activeSelf());
    auto* back = Child<engine::Button>(Options(), "BackButton");
    Tap(back);
    Tap(back);  // a double tap while the advert shows
    // The advert sits between the tap and the return, so the test waits for the menu and not for a
    // fixed number of frames.
    TickUntil([&] { return Menu().open; }, 600);
    // Counted after the menu is back, so an advert started by the second tap would be included.
    EXPECT_EQ(CountSdkCalls("showInterstitial"), 1);
    Tick(40);
    EXPECT_FALSE(Options().open);
    EXPECT_TRUE(The::gameUI->currency->gameObject().activeSelf());
}

TEST_F(MenuSceneTest, BackWithNothingToReturnToJustCloses) {
    StartAt(DAY_TWO_LEVEL);
    OpenOptions();
    // Cuts the options off from the chain, as if they had been opened with no page before them.
    Options().previousMenu = nullptr;
    Tap(Child<engine::Button>(Options(), "BackButton"));
    // The open flag falls first. The object is deactivated only when the close animation ends,
    // hence the further 40 frames.
    TickUntil([&] { return !Options().open; }, 600);
    Tick(40);
    EXPECT_FALSE(Options().gameObject().activeSelf());
    EXPECT_FALSE(Menu().open);
}

TEST_F(MenuSceneTest, TheConsentButtonFollowsTheConsentStatus) {
    for (const int status : {0, 1}) {
        SCOPED_TRACE(status);
        TearDown();
        SetUp();
        StartAt(DAY_TWO_LEVEL);
        // Set before the options open, so that the opening page finds this status. Status 0 hides
        // the button and 1 shows it.
        engine::Pelmora::remoteConfig().runtime.status = status;
        OpenOptions();
        EXPECT_EQ(Options().withdrawConsentButton->activeSelf(), status != 0);
        // A hidden button cannot be tapped, so the revoke call is checked only for the other
        // status.
        if (status == 0) continue;
        Tap(Options().withdrawConsentButton->GetComponent<engine::Button>());
        EXPECT_EQ(CountSdkCalls("revokeGdprConsent"), 1);
    }
}

TEST_F(MenuSceneTest, TheDebugButtonWorksOnlyInADebugBuild) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        TearDown();
        SetUp();
        // Set after SetUp but before StartAt, so that the whole start-up runs with this build
        // type.
        engine::Application::SetIsDebugBuild(debug);
        StartAt(DAY_TWO_LEVEL);
        OpenOptions();
        Vibration::enabled = true;  // so that the click feedback can be felt
        engine::AndroidDevice::ClearRecord();
        Tap(Child<engine::Button>(Options(), "DebugButton"));
        // The click feedback is the sign that the press got through: a debug build records a
        // device call, any other build records none.
        EXPECT_EQ(engine::AndroidDevice::calls().empty(), !debug);
    }
}

// ---------------------------------------------------------------- quit

TEST_F(MenuSceneTest, TheBackKeyAsksBeforeQuitting) {
    StartAt(DAY_TWO_LEVEL);
    auto* exit = MenuScreen::FindMenuScreen<ExitGameScreen>();
    // Escape stands for the Android back key.
    input->Key(engine::KeyCode::Escape);
    Tick(40);
    ASSERT_TRUE(exit->open);
    EXPECT_TRUE(Menu().open);  // the dialog shows over the menu
    Tap(Child<engine::Button>(*exit, "NoButton"));
    Tick(40);
    EXPECT_FALSE(exit->open);
    EXPECT_TRUE(Menu().open);
    // Closing the dialog must also hand the chain head back to the menu, or later opens would take
    // the dialog as their previous page.
    EXPECT_EQ(MenuScreen::currentMenu.Get(), &Menu());
    EXPECT_FALSE(engine::Application::quitRequested());

    // The second round shows that answering No leaves the dialog able to open again.
    input->Key(engine::KeyCode::Escape);
    Tick(40);
    Tap(Child<engine::Button>(*exit, "YesButton"));
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(CountCalls("Quit"), 1);
}

// The same dialog over a running level: No must close it without leaving play, neither the in-game
// page nor the game state.
TEST_F(MenuSceneTest, NoInTheQuitDialogGoesBackToPlay) {
    StartAt(DAY_TWO_LEVEL);
    Tap(Child<engine::Button>(Menu(), "StartArea"));
    Tick(40);
    ASSERT_TRUE(The::gameUI->ingameScreen->open);
    auto* exit = MenuScreen::FindMenuScreen<ExitGameScreen>();
    input->Key(engine::KeyCode::Escape);
    Tick(40);
    ASSERT_TRUE(exit->open);
    exit->No();
    Tick(40);
    EXPECT_FALSE(exit->gameObject().activeSelf());
    EXPECT_TRUE(The::gameUI->ingameScreen->open);
    EXPECT_EQ(The::gameLogic->currentGameState, State::Gameplay);
}

// ---------------------------------------------------------------- rate us

TEST_F(MenuSceneTest, TheRatePromptOpensTheStorePageOnceAndReturnsToTheMenu) {
    // A save with showedRateUs false at level 2 makes the prompt come up in place of the menu, so
    // StartAt returns with the prompt open.
    StartAt(DAY_ONE_LEVEL, false);
    ASSERT_TRUE(RateUs().open);
    EXPECT_EQ(CountSdkCalls("showCustomRateAppPopup"), 1);
    EXPECT_FALSE(The::gameUI->currency->gameObject().activeSelf());
    auto* rate = RateUs().rateUsButton.Get();
    Tap(rate);
    // The second tap comes three frames after the first and must not open the store again.
    Tap(rate);
    EXPECT_EQ(CountCalls("OpenURL"), 1);
    EXPECT_EQ(engine::AndroidDevice::calls().back().text,
              "https://play.google.com/store/apps/details?id=" + engine::Application::identifier());
    TickUntil([&] { return Menu().open; }, 600);
    EXPECT_FALSE(RateUs().open);
}

TEST_F(MenuSceneTest, TheStoreAddressIsASetting) {
    // Set before start-up. Only the host part of the address changes: the path and the application
    // id stay as in the default.
    PelmoraApp::SetStoreHost("https://store.example");
    StartAt(DAY_ONE_LEVEL, false);
    Tap(RateUs().rateUsButton.Get());
    ASSERT_EQ(CountCalls("OpenURL"), 1);
    EXPECT_EQ(engine::AndroidDevice::calls().back().text,
              "https://store.example/store/apps/details?id=" + engine::Application::identifier());
}

TEST_F(MenuSceneTest, PressingAStarFillsTheStarsBeforeIt) {
    StartAt(DAY_ONE_LEVEL, false);
    auto* controller = RateUs().stars->GetComponent<StarController>();
    Tap(controller->stars[2].Get());
    // The stored value counts from one: the star at index 2 gives 3. Indices 0 and 1 turn full,
    // index 2 shows the pressed look, and 3 and 4 stay empty.
    EXPECT_EQ(controller->lastStarIndex, 3);
    const char* expected[] = {"ui_star_full", "ui_star_full", "ui_star_pressed", "ui_star_empty", "ui_star_empty"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(controller->stars[static_cast<std::size_t>(i)]->myImage->sprite, expected[i]);
    EXPECT_TRUE(RateUs().starTriggered);
}

// No-thanks takes a press only 1.5 s after the prompt opens or after the first star; the fade
// restarted by the star replaces the first one, so the button does not come back early.
TEST_F(MenuSceneTest, NoThanksComesLate) {
    StartAt(DAY_ONE_LEVEL, false);  // ~0.33 s after opening
    auto* noThanks = RateUs().noThanksButton->GetComponent<engine::Button>();
    // Invoking the handler goes past the button's interactable state, so the prompt itself has to
    // refuse the early press.
    noThanks->onClick.Invoke();
    Tick(3);
    EXPECT_TRUE(RateUs().open);

    Tick(40);  // ~0.7 s: press the first star
    // The star restarts the wait. About 83 frames, or 0.69 s, have passed since the prompt opened.
    Tap(RateUs().stars->GetComponent<StarController>()->stars[4].Get());
    // With the three frames of the tap this is about 1.7 s after the opening but only 1.03 s after
    // the star, so the two possible starting points give different answers.
    Tick(120);  // 1 s after the star: the first fade would have brought the button back by now
    EXPECT_FALSE(RateUs().noThanksButton->interactable);
    noThanks->onClick.Invoke();
    Tick(3);
    EXPECT_TRUE(RateUs().open);

    // Now about 2.05 s after the star. The fade has started but need not be complete, which is why
    // the alpha is only checked against a low bound.
    Tick(120);  // past 1.5 s after the star, and a few fade steps
    EXPECT_TRUE(RateUs().noThanksButton->interactable);
    EXPECT_GT(RateUs().noThanksButton->alpha(), 0.2f);
    Tap(noThanks);
    TickUntil([&] { return Menu().open; }, 600);
    // Declining must return to the menu without opening the store page.
    EXPECT_EQ(CountCalls("OpenURL"), 0);
}

TEST_F(MenuSceneTest, ThePromptIsShownOncePerSave) {
    StartAt(DAY_ONE_LEVEL, false);
    // Read while the prompt is still open: the flag is saved on showing, not on answering, so
    // leaving the game at this point does not bring the prompt back.
    const auto saved = engine::File::ReadAllText(folder / "SaveData.json");
    ASSERT_TRUE(saved);
    EXPECT_EQ(engine::Parse(*saved)["showedRateUs"], true);
    Tap(RateUs().rateUsButton.Get());
    TickUntil([&] { return Menu().open; }, 600);
    // Even a direct open is refused once the save has the flag, and the SDK popup count stays at
    // one.
    RateUs().Open(true, true);
    EXPECT_FALSE(RateUs().open);
    EXPECT_EQ(CountSdkCalls("showCustomRateAppPopup"), 1);
}

// ---------------------------------------------------------------- the preview card

constexpr const char* TEST_CARD_TEMPLATE = "MenuTestCard";

// A strip whose card template is a bare card, so the menu's own handling of the copy shows.
StageProgressionUI* InstallTestStrip(GameUI& ui) {
    engine::Templates::Register(TEST_CARD_TEMPLATE, [](engine::SceneObject& root) {
        // A corner pivot, so that the centring done by the menu can be told apart from what the
        // template already had.
        root.AddComponent<engine::RectTransform>()->pivot = {0, 1};
        root.AddComponent<StageUIElement>()->animator = root.AddComponent<engine::Animator>();
    });
    engine::SceneObject* object = engine::SceneObject::Create("TestStrip", &ui.hud->transform());
    auto* strip = object->AddComponent<StageProgressionUI>();
    engine::SceneObject* card = engine::Templates::Instantiate(TEST_CARD_TEMPLATE, &object->transform());
    card->name = TEST_CARD_TEMPLATE;  // the strip's template object carries its template's name
    // The template is inactive, so a copy shows only if the menu activates it.
    card->SetActive(false);
    strip->stageUiElementTemplate = card->GetComponent<StageUIElement>();
    // Replaces the HUD's strip. The menu takes its preview card from here when it opens, so this
    // has to come before the open under test.
    ui.hud->stageProgression = strip;
    return strip;
}

TEST_F(MenuSceneTest, EachOpenLeavesOnePreviewCardCentredInItsArea) {
    StartAt(DAY_TWO_LEVEL);
    InstallTestStrip(*The::gameUI.Get());
    // The second open would leave two cards in the area if the first one's card were not removed.
    for (int open = 0; open < 2; ++open) {
        Menu().Close(false);
        Menu().Open(true, true);
        Tick(1);
    }
    ASSERT_NE(Menu().orderGlassElement.Get(), nullptr);
    EXPECT_EQ(Menu().cardArea->transform().childCount(), 1);
    // The copy has been moved to the middle of its area and made visible, and its animator is off
    // so that it cannot move the card again.
    auto* card = Menu().orderGlassElement->GetComponent<engine::RectTransform>();
    EXPECT_EQ(card->pivot, (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(card->anchoredPosition(), (engine::Vector2{0, 0}));
    EXPECT_TRUE(card->gameObject().activeSelf());
    EXPECT_FALSE(Menu().orderGlassElement->animator->enabled());
}

TEST_F(MenuSceneTest, ThePreviewShowsTheCardTheHudWillShow) {
    StartAt(DAY_TWO_LEVEL);
    // The pointer is kept over the start of the level, so the comparison below also needs the
    // preview card to outlive the closing of the menu.
    StageUIElement* preview = Menu().orderGlassElement.Get();
    ASSERT_NE(preview, nullptr);
    Tick(125);
    EXPECT_TRUE(preview->isSpeechBubble);  // a customer without a chest
    Tap(Child<engine::Button>(Menu(), "StartArea"));
    // Half a second for play to begin and the HUD to build its cards. The first of them must match
    // the preview in glass, colours, decorations and background.
    Tick(60);
    const auto& cards = The::gameUI->hud->stageProgression->stageElements;
    ASSERT_FALSE(cards.empty());
    StageUIElement* first = cards.front().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(preview->juiceGlass(), first->juiceGlass());
    EXPECT_EQ(preview->stageColors(), first->stageColors());
    EXPECT_EQ(preview->enabledDecors(), first->enabledDecors());
    EXPECT_EQ(preview->normalBackground->color, first->normalBackground->color);
}

class MenuPreviewWithoutGlassTest : public UiFixture {};

TEST_F(MenuPreviewWithoutGlassTest, NoGlassMeansNoCard) {
    InstallTestStrip(*ui.Get());
    // The case depends on the fixture having no glass for the stage, so this is checked first and
    // not assumed.
    ASSERT_EQ(resources->GetStageGlass(true, false), nullptr);
    SetState(State::MainMenu);
    // Marks the prompt as already shown, so that the menu opens itself instead of giving way to
    // it.
    Var::gameSaveData.showedRateUs = true;
    ui->mainMenu->Open(true, true);
    Tick(1);
    EXPECT_TRUE(ui->mainMenu->open);
    EXPECT_EQ(ui->mainMenu->orderGlassElement.Get(), nullptr);
    EXPECT_EQ(ui->mainMenu->cardArea->transform().childCount(), 0);
}

// ---------------------------------------------------------------- a scene without the prompt

class MenuWithoutRateUsTest : public UiFixture {};

TEST_F(MenuWithoutRateUsTest, TheMenuOpensAndSaysOnceThatThePromptIsMissing) {
    // Takes the prompt out of the registry, so a lookup by type finds none. The cast of an empty
    // reference gives null, so such entries stay.
    std::erase_if(MenuScreen::screens, [](const auto& ref) { return dynamic_cast<RateUsScreen*>(ref.Get()); });
    Var::gameSaveData.levelPack.overallLevel = 2;
    // Makes sure the prompt is really due. Otherwise the menu would open without looking for it
    // and the test would prove nothing.
    ASSERT_TRUE(Var::ShouldShowRateUs());
    SetState(State::MainMenu);
    MainMenu* menu = ui->mainMenu.Get();
    menu->Open(true, true);
    EXPECT_TRUE(menu->open);
    menu->Close(false);
    // The second open would repeat the warning if it were not limited to one.
    menu->Open(true, true);
    EXPECT_TRUE(menu->open);
    // A prompt that could not be shown does not count as shown, so the save keeps it due.
    EXPECT_FALSE(Var::gameSaveData.showedRateUs);
    const auto warnings = log->Texts(engine::LogLevel::Warning);
    // Only warnings that mention "rate-us" are counted, so unrelated ones do not disturb the
    // result.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("rate-us") != std::string::npos; }),
              1);
}

}  // namespace
