// One level of the shipped content played through the real scene "Game" with scripted touches:
// the choices are pressed on screen, the blendables are blended by holding and releasing, and the
// level end is followed to the glass handed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "content/ContentLoader.h"
#include "data/Unlockables.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/GameSceneFixture.h"
#include "platform/Json.h"
#include "platform/UI.h"
#include "ui/GameUI.h"
#include "ui/HudUI.h"
#include "ui/InGameScreen.h"
#include "ui/SelectionWidgets.h"
#include "ui/StageProgressionUI.h"

namespace uitest {
namespace {

using State = GameLogic::GameState;
using gameplaytest::GameSceneTest;

class LevelLoopSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::Destroy(catalogueObject);
        Tick(1);
        The::ResetForTests();
        GameInitializer::ResetForTests();
        content = content::LoadShippedContent();
        engine::SceneManager::RegisterScene("ShippedGame", [c = content] { content::BuildGameScene(c); });
        engine::SceneManager::LoadScene("ShippedGame");
        Tick(1);
    }

    /// Reloads the scene for a customer at `level` with `money` in the save.
    void ServeLevel(int level, double money) {
        Var::gameSaveData.levelPack.overallLevel = level;
        Var::gameSaveData.levelPack.overallStage = level;
        Var::gameSaveData.currency = {Var::Currency(Var::CurrencyType::Dollars, money)};
        engine::SceneManager::LoadScene("ShippedGame");
        Tick(2);
    }

    InGameScreen& Screen() { return *The::gameUI->ingameScreen.Get(); }

    /// Presses and lets go on the middle of a UI element, as a finger would.
    void Tap(const engine::Component& target) {
        const auto* rect = target.gameObject().GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        input->Press(rect->GetScreenRect().center());
        Tick(1);
        input->Release();
        Tick(1);
    }

    void WaitInteractable(const SelectWidget& widget) {
        TickUntil([&] { return widget.buttonsInteractable; }, 600);
    }

    /// Presses button `i` of a choice once it takes clicks.
    template <class Widget, class Buttons>
    void Choose(Widget& widget, Buttons& buttons, int i) {
        WaitInteractable(widget);
        Tap(*buttons[static_cast<std::size_t>(i)]);
    }

    /// Holds on a free spot until the cut reaches the perfect band, then lets go.
    void BlendPerfectly() {
        Press();
        TickUntil([&] { return ThePlayer().blendingType == Player::BlendingType::Blendable; }, 3000);
        TickUntil([&] { return ThePlayer().reachedPerfect; }, 3000);
        Release();
        Tick(2);
    }

    /// Plays every task of the stage, choosing the first offered blendable each time.
    void PlayAllTasks() {
        Logic().StartGame();
        const int tasks = The::world->TaskEntryCount();
        for (int task = 0; task < tasks; ++task) {
            SCOPED_TRACE(task);
            Choose(*Screen().blendableSelect, Screen().blendableSelect->blendableButton, 0);
            TickUntil([&] { return Logic().blendableSelected && !Logic().cutscene; }, 600);
            BlendPerfectly();
            ASSERT_EQ(Logic().blendedCount, task + 1);
        }
    }

    /// The index of the first button whose item the player can take (owned or affordable).
    template <class Buttons>
    int FirstAffordable(const Buttons& buttons) {
        const double money = Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars);
        for (int i = 0; i < 3; ++i)
            if (buttons[static_cast<std::size_t>(i)]->price < 0 || buttons[static_cast<std::size_t>(i)]->price <= money)
                return i;
        return -1;
    }


    /// The first level from `from` whose visit satisfies `wanted` (served when found); -1 when none.
    int ServeFirstLevel(int from, double money, const std::function<bool()>& wanted) {
        for (int level = from; level < from + 60; ++level) {
            ServeLevel(level, money);
            if (wanted()) return level;
        }
        return -1;
    }

    static bool StageHasEffect() { return The::world->stage && The::world->stage->effect; }

    static UnlockableTag* StageDecorTag() {
        const auto decor = The::resources->GetStageDecor(false);
        return decor ? decor->unlockableTag.Get() : nullptr;
    }

    /// Forgets every owned cocktail effect but `keep` (none when null).
    static void OwnOnlyEffect(const CocktailEffect* keep) {
        auto& owned = Var::gameSaveData.unlockedSkinsAll;
        std::erase_if(owned, [](const auto& entry) { return entry.skinType == UnlockableType::CocktailEffect; });
        if (keep) owned.emplace_back(*keep, false, false);
    }

    /// Plays the tasks and takes the glass choice (the first one it can take) when it comes.
    void PlayToTheEffectChoice() {
        PlayAllTasks();
        TickUntil([&] { return Logic().currentGameState == State::Decoration; }, 600);
        if (Var::gameSaveData.levelPack.overallLevel >= 1) {
            GlassSelect& glasses = *Screen().glassSelect;
            WaitInteractable(glasses);
            Tap(*glasses.selectionButtons[static_cast<std::size_t>(FirstAffordable(glasses.selectionButtons))]);
            TickUntil([&] { return Logic().glassSelected; }, 600);
        }
    }

    /// Takes the first effect the player can take when the effect choice comes.
    void TakeAnEffectIfOffered() {
        if (!TickUntilQuiet([&] { return Logic().effectSelected || Screen().effectSelect->buttonsInteractable ||
                                         Screen().decorationSelect->buttonsInteractable; }))
            return;
        if (Logic().effectSelected || !Screen().effectSelect->buttonsInteractable) return;
        EffectSelect& effects = *Screen().effectSelect;
        Tap(*effects.selectionButtons[static_cast<std::size_t>(FirstAffordable(effects.selectionButtons))]);
        TickUntil([&] { return Logic().effectSelected; }, 600);
    }

    bool TickUntilQuiet(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Tick(1);
        }
        return done();
    }

    /// Takes the decoration choice's first affordable button once it is clickable.
    void TakeADecoration() {
        DecorationSelect& decorations = *Screen().decorationSelect;
        WaitInteractable(decorations);
        Tap(*decorations.decorationButton[static_cast<std::size_t>(FirstAffordable(decorations.decorationButton))]);
        TickUntil([&] { return Logic().decorationSelected; }, 600);
    }

    engine::Json SavedFile() const {
        std::ifstream in(dataDir / "SaveData.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::Json::parse(text);
    }

    int AnalyticsCount(const std::string& event) const {
        int n = 0;
        for (const auto& e : engine::Pelmora::analytics())
            if (e.event == event) ++n;
        return n;
    }

    std::shared_ptr<const content::ContentSet> content;
};

TEST_F(LevelLoopSceneTest, OneLevelPlayedThroughTheChoicesToTheGlassHandedOver) {
    ServeLevel(2, 1000);
    ASSERT_EQ(Logic().currentGameState, State::MainMenu);
    const int startedStage = Var::gameSaveData.levelPack.overallStage + 1;
    PlayAllTasks();
    EXPECT_EQ(AnalyticsCount("level_started"), 1);

    // The glass is lifted: state Decoration, the header and the glass choice.
    TickUntil([&] { return Logic().currentGameState == State::Decoration; }, 600);
    GlassSelect& glasses = *Screen().glassSelect;
    WaitInteractable(glasses);
    EXPECT_TRUE(Screen().completeHeaderText->gameObject().activeSelf());
    const int glassPick = FirstAffordable(glasses.selectionButtons);
    ASSERT_GE(glassPick, 0);
    const int glassPrice = glasses.selectionButtons[static_cast<std::size_t>(glassPick)]->price;
    JuiceGlass* pickedGlass = glasses.selectionButtons[static_cast<std::size_t>(glassPick)]->glass.Get();
    Tap(*glasses.selectionButtons[static_cast<std::size_t>(glassPick)]);
    TickUntil([&] { return Logic().glassSelected; }, 600);
    ASSERT_EQ(GameLogic::completedGlasses.size(), 1u);
    EXPECT_EQ(GameLogic::completedGlasses[0]->selfTemplate.Get(), pickedGlass);
    double expectedMoney = 1000 - (glassPrice > 0 ? glassPrice : 0);

    // The cocktail effect, when the stage has one.
    JuiceGlass& glass = *GameLogic::completedGlasses[0].Get();
    if (glass.stage && glass.stage->effect) {
        EffectSelect& effects = *Screen().effectSelect;
        WaitInteractable(effects);
        const int effectPick = FirstAffordable(effects.selectionButtons);
        ASSERT_GE(effectPick, 0);
        const int effectPrice = effects.selectionButtons[static_cast<std::size_t>(effectPick)]->price;
        Tap(*effects.selectionButtons[static_cast<std::size_t>(effectPick)]);
        TickUntil([&] { return Logic().effectSelected; }, 600);
        expectedMoney -= effectPrice > 0 ? effectPrice : 0;
    }

    // The decoration: pressed while the pointer sweeps; it stops in the same frame.
    DecorationSelect& decorations = *Screen().decorationSelect;
    WaitInteractable(decorations);
    const int decorPick = FirstAffordable(decorations.decorationButton);
    ASSERT_GE(decorPick, 0);
    auto& decorButton = *decorations.decorationButton[static_cast<std::size_t>(decorPick)];
    const int decorPrice = decorButton.price;
    Tap(decorButton);
    EXPECT_FALSE(Screen().movePointerCoroutine.IsRunning());
    TickUntil([&] { return Logic().decorationSelected; }, 600);
    expectedMoney -= decorPrice > 0 ? decorPrice : 0;
    EXPECT_EQ(Logic().selectedDecorations.at(decorButton.decorationType), decorButton.decorationName);

    // The level is saved as done and reported, then the glass goes to the customer.
    TickUntil([&] { return AnalyticsCount("level_completed") == 1; }, 200);
    const engine::Json save = SavedFile();
    EXPECT_EQ(save["levelPack"]["overallLevel"].get<int>(), 3);
    EXPECT_EQ(save["levelPack"]["overallStage"].get<int>(), 3);
    EXPECT_DOUBLE_EQ(save["currency"][0]["amount"].get<double>(), expectedMoney);
    // Each stage blendable is in the inventory once.
    for (const auto& blendable : The::world->GetVegetablesForStageIdx(0)) {
        int entries = 0;
        for (const auto& entry : save["unlockedSkinsForInventory"])
            if (entry["name"].get<std::string>() == blendable->GetNameOfUnlockable()) ++entries;
        EXPECT_EQ(entries, 1) << blendable->GetNameOfUnlockable();
    }
    // Every perfect stroke brought its blendable closer to the hand.
    std::map<std::string, int> strokes;
    for (const auto& blendable : Logic().completedBlendables) ++strokes[blendable->name];
    for (const auto& [name, count] : strokes) {
        int saved = -1;
        for (const auto& entry : save["blendableOffsets"])
            if (entry["name"].get<std::string>() == name) saved = entry["offsetPerc"].get<int>();
        EXPECT_EQ(saved, std::min(100, 20 * count)) << name;
    }
    for (const auto& e : engine::Pelmora::analytics()) {
        if (e.event == "level_completed") {
            EXPECT_EQ(e.level, startedStage);
        }
    }

    TickUntil([&] { return Logic().currentGameState == State::LevelComplete; }, 600);
    EXPECT_FALSE(Screen().deleteCocktailShown);
    TickUntil([&] { return !Logic().cutscene; }, 600);
    EXPECT_FALSE(GameLogic::completedGlasses[0]->gameObject().activeSelf());
}

TEST_F(LevelLoopSceneTest, DeletingTheCocktailRestartsOnlyWhileTheLevelCanBeThrownAway) {
    ServeLevel(2, 1000);
    PlayAllTasks();
    // During play the button is up: after the advert the level restarts, nothing is counted.
    ASSERT_TRUE(Screen().deleteCocktailShown);
    Tap(*Screen().deleteCocktailButtonAnimator);
    TickUntil([&] { return GameLogic::hadDeleteCocktail; }, 600);
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 2);
    Tick(120);  // the scene reloads into the main menu for the same customer
    EXPECT_EQ(Logic().currentGameState, State::MainMenu);
    EXPECT_EQ(AnalyticsCount("level_completed"), 0);

    // Pressed during the decoration, with the advert closing after the level was saved as done:
    // the finished level stands.
    PlayToTheEffectChoice();
    TakeAnEffectIfOffered();
    WaitInteractable(*Screen().decorationSelect);
    ASSERT_TRUE(Screen().deleteCocktailShown);
    Screen().DeleteCocktailButton_OnClick();
    TakeADecoration();
    TickUntil([&] { return AnalyticsCount("level_completed") == 1; }, 200);
    EXPECT_EQ(Logic().currentGameState, State::Decoration);
    Tick(240);  // the advert closes inside the 2 s before the glass leaves
    EXPECT_FALSE(GameLogic::hadDeleteCocktail);
    TickUntil([&] { return Logic().currentGameState == State::LevelComplete; }, 600);
    EXPECT_EQ(Var::gameSaveData.levelPack.overallLevel, 3);
}

TEST_F(LevelLoopSceneTest, EffectChoiceNeverLocksTheLevel) {
    ASSERT_GE(ServeFirstLevel(1, 0, StageHasEffect), 1);
    CocktailEffect* free = nullptr;
    for (const auto& effect : The::resources->effects.cocktailEffects)
        if (effect && effect->GetIsUnlockedFromStart()) free = effect.Get();
    ASSERT_NE(free, nullptr);
    EffectSelect& effects = *Screen().effectSelect;
    // With no money and one owned effect, every offer holds something that can be taken,
    // whatever the time-seeded order.
    OwnOnlyEffect(free);
    for (int second = 0; second < 8; ++second) {
        SCOPED_TRACE(second);
        Tick(120);
        Var::gameSaveData.currency = {Var::Currency(Var::CurrencyType::Dollars, 0)};
        effects.Setup();
        EXPECT_FALSE(effects.nothingToChoose);
        int takeable = 0;
        for (const auto& button : effects.selectionButtons) takeable += button->price < 0 ? 1 : 0;
        EXPECT_GE(takeable, 1);
    }

    // With nothing owned the choice is skipped and the level still ends.
    OwnOnlyEffect(nullptr);
    PlayToTheEffectChoice();
    TickUntil([&] { return Logic().effectSelected; }, 300);
    EXPECT_FALSE(effects.gameObject().activeSelf());
    TakeADecoration();
    TickUntil([&] { return Logic().currentGameState == State::LevelComplete; }, 800);
    EXPECT_EQ(AnalyticsCount("level_completed"), 1);
}

TEST_F(LevelLoopSceneTest, SpecialStageDecorationIsFreeForThisDrinkAndClaimed) {
    const int level = ServeFirstLevel(1, 1000, [] {
        UnlockableTag* tag = StageDecorTag();
        return tag && tag->IsSpecial() && !Var::gameSaveData.IsDecorationUnlocked(
                                              The::resources->GetStageDecor(false)->type, tag->GetNameOfUnlockable());
    });
    ASSERT_GE(level, 1);
    UnlockableTag* tag = StageDecorTag();
    ASSERT_GT(tag->GetUnlockablePrice(), 0);
    PlayToTheEffectChoice();
    TakeAnEffectIfOffered();

    DecorationSelect& decorations = *Screen().decorationSelect;
    WaitInteractable(decorations);
    DecorationSelectUIElement* special = nullptr;
    for (const auto& button : decorations.decorationButton)
        if (button->decorationName == tag->GetNameOfUnlockable()) special = button.Get();
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->price, -1);  // offered without a price...
    const double before = Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars);
    Tap(*special);
    TickUntil([&] { return Logic().decorationSelected; }, 600);
    EXPECT_DOUBLE_EQ(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars), before);  // ...and not charged
    TickUntil([&] { return AnalyticsCount("level_completed") == 1; }, 200);
    // The level end claims it.
    EXPECT_TRUE(Var::gameSaveData.IsDecorationUnlocked(special->decorationType, special->decorationName));
}

TEST_F(LevelLoopSceneTest, ChoicesOfferWhatTheSaveAllows) {
    ASSERT_GE(ServeFirstLevel(1, 0, StageHasEffect), 1);
    Tick(60);  // the main menu has opened
    Logic().SetGameState(State::Gameplay, false);  // the in-play page is open

    // Only the default glass owned: it is offered on all three buttons, for free.
    JuiceGlass* defaultGlass = The::resources->GetStageGlass(false, false);
    auto& owned = Var::gameSaveData.unlockedSkinsAll;
    std::erase_if(owned, [&](const auto& entry) {
        return entry.skinType == UnlockableType::Glass && entry.name != defaultGlass->GetNameOfUnlockable();
    });
    for (const auto& glass : The::resources->juiceGlasses)
        if (glass.Get() != defaultGlass) glass->isUnlockedFromStart = false;
    GlassSelect& glasses = *Screen().glassSelect;
    glasses.Setup();
    for (const auto& button : glasses.selectionButtons) {
        EXPECT_EQ(button->glass.Get(), defaultGlass);
        EXPECT_EQ(button->price, -1);
    }
    EXPECT_FALSE(glasses.hasLockedGlass());

    // The decoration choice never offers one decoration twice.
    DecorationSelect& decorations = *Screen().decorationSelect;
    for (int second = 0; second < 5; ++second) {
        Tick(120);
        decorations.Setup();
        const auto& b = decorations.decorationButton;
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                EXPECT_FALSE(b[i]->decorationType == b[j]->decorationType && b[i]->decorationName == b[j]->decorationName);
    }

    // A press during the show-in does nothing; a locked effect without the money pops its marker
    // and leaves the choice open; an owned one is taken.
    EffectSelect& effects = *Screen().effectSelect;
    Var::gameSaveData.currency = {Var::Currency(Var::CurrencyType::Dollars, 0)};
    int locked = -1, free = -1;
    for (int attempt = 0; attempt < 8 && (locked < 0 || free < 0); ++attempt) {
        Tick(120);
        effects.Setup();
        locked = free = -1;
        for (int i = 0; i < 3; ++i) (effects.selectionButtons[i]->price >= 0 ? locked : free) = i;
    }
    ASSERT_GE(locked, 0);
    ASSERT_GE(free, 0);
    effects.Show();
    ASSERT_TRUE(effects.gameObject().activeInHierarchy());
    Tick(30);
    ASSERT_FALSE(effects.buttonsInteractable);
    effects.selectionButtons[free]->SelectButton();
    Tick(60);
    EXPECT_FALSE(Logic().effectSelected);
    WaitInteractable(effects);
    Tap(*effects.selectionButtons[locked]);
    EXPECT_TRUE(effects.selectionButtons[locked]->notEnoughCoinAnimator->gameObject().activeSelf());
    EXPECT_TRUE(effects.buttonsInteractable);
    EXPECT_DOUBLE_EQ(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars), 0);
    Tap(*effects.selectionButtons[free]);
    TickUntil([&] { return Logic().effectSelected; }, 200);
    EXPECT_EQ(GameLogic::completedGlasses.empty() ? The::blender->skin->glass->glassEffectTemplate.Get()
                                                   : GameLogic::completedGlasses[0]->glassEffectTemplate.Get(),
              effects.selectionButtons[free]->effect.Get());
}

}  // namespace
}  // namespace uitest
