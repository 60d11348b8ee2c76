// The lucky-wheel page on the shipped content, played through its buttons with scripted touches
// and scripted advert outcomes: the free spin, the claim kept on disk, the free-spin chain, the
// mega wheel's advert spins, the way out, and the shipped path walked over many visits.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/ContentLoader.h"
#include "content/GameUiLayout.h"
#include "gameplay/GameSceneFixture.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Time.h"
#include "progression/LuckyWheel.h"
#include "ui/GameUI.h"
#include "ui/RewardLuckyWheelScreen.h"

namespace {

using gameplaytest::GameSceneTest;
using SavedUnlockable = Var::GameSaveData::SavedUnlockable;

// Wheel waits run at 30 frames a second: the spins last seconds of game time.
constexpr float WHEEL_DELTA = 1.0f / 30.0f;

class LuckyWheelFlow : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        content = UseShippedContent();
        content::RegisterGameUiTemplates();
        Ads(R"({"default": {"closeAfter": 0.2}})");
        LoadAtLevel(3);
    }

    void Ads(const char* json) { ASSERT_TRUE(engine::Pelmora::SetAdSettings(engine::Json::parse(json))); }

    void LoadAtLevel(int overallLevel) {
        // A wheel comes at the end of a played level, long after the bar tutorial's forced first
        // upgrade; a reload at a later level must not stop in that prompt.
        Var::gameSaveData.barTutorial = false;
        engine::SceneManager::LoadScene("ShippedGame");
        Tick(2);
        Var::gameSaveData.levelPack.overallLevel = overallLevel;
        Var::gameSaveData.levelPack.overallStage = overallLevel;
        Var::gameSaveData.Save();
    }

    RewardLuckyWheelScreen& Screen() { return *The::gameUI->luckyWeelScreen.Get(); }
    LuckyWheel& Wheel() { return *Screen().luckyWheel.Get(); }

    /// What the game controller does at the end of a wheel level, once the scene has settled.
    void OpenWheel(CustomerType type = CustomerType::Normal, LuckyWheelStyle style = LuckyWheelStyle::Normal1) {
        Tick(3, 1.0f);
        Logic().SetGameState(GameLogic::GameState::RewardLuckyWheel, true);
        Screen().Setup(type, style);
        Screen().Open(true, true);
        WaitForOffer();
    }


    /// Ticks until the page offers a button again.
    void WaitForOffer() {
        TickUntil([&] { return Screen().buttonsInteractable; }, 3000, WHEEL_DELTA);
    }

    static bool Up(const engine::Component* component) { return component && component->gameObject().activeSelf(); }
    static bool Up(const engine::SceneObject* object) { return object && object->activeSelf(); }

    bool MegaOffered() { return Wheel().isWheelInNormalState == false && Up(Screen().spinAdButton.Get()); }

    /// Spins, then claims every prize the normal wheel lands on until the mega wheel is offered.
    void PlayNormalWheel() {
        Click(*Screen().spinButton);
        WaitForOffer();
        for (int claims = 0; claims < 12 && !MegaOffered() && !HasFatalFailure(); ++claims) {
            Click(*Screen().claimButton);
            WaitForOffer();
        }
        ASSERT_TRUE(MegaOffered());
    }

    /// Presses the advert spin once its advert is ready.
    void ClickAdvert() {
        TickUntil([&] { return Screen().spinAdButton->interactable; }, 600);
        Click(*Screen().spinAdButton);
    }

    bool Restarting() const {
        const auto lines = log->Texts(engine::LogLevel::Info);
        return std::find(lines.begin(), lines.end(), "Restarting scene!") != lines.end();
    }

    static bool Owns(const std::string& name, UnlockableType type) {
        const auto& all = Var::gameSaveData.unlockedSkinsAll;
        return std::find(all.begin(), all.end(), SavedUnlockable(name, type, false, false)) != all.end();
    }

    nlohmann::json SavedOnDisk() {
        return nlohmann::json::parse(engine::File::ReadAllText((dataDir / "SaveData.json").string()).value_or("{}"));
    }

    std::shared_ptr<const content::ContentSet> content;
};

TEST_F(LuckyWheelFlow, AVisitSpinsClaimsKeepsThePrizeAndEndsAfterTheMegaSpin) {
    OpenWheel(CustomerType::Witch, LuckyWheelStyle::Normal2);
    LuckyWheel& wheel = Wheel();
    EXPECT_EQ(wheel.wheelCustomerType, CustomerType::Witch);
    EXPECT_EQ(&wheel.transform().parent()->gameObject(), &The::world->luckyWheelPoint->gameObject());
    EXPECT_FALSE(wheel.luckyWheelVisualObjects_Normal1.front()->activeSelf());
    EXPECT_TRUE(wheel.luckyWheelVisualObjects_Normal2.front()->activeSelf());
    EXPECT_FALSE(wheel.luckyWheelVisualObjects_Mega.front()->activeSelf());
    EXPECT_TRUE(Up(Screen().spinButton.Get()));
    EXPECT_FALSE(Up(Screen().claimButton.Get()));

    // The shipped path's first sequence leads with the kiwi.
    Click(*Screen().spinButton);
    EXPECT_FALSE(Screen().buttonsInteractable);
    Click(*Screen().spinButton);  // a second press while the wheel turns does nothing
    EXPECT_EQ(wheel.totalSpinTimes, 1);
    WaitForOffer();
    EXPECT_TRUE(Up(Screen().claimButton.Get()));
    EXPECT_EQ(wheel.unlockedItem->GetNameOfUnlockable(), "Kiwi");
    EXPECT_EQ(wheel.vegetableUnlockedText->text, "KIWI");
    EXPECT_TRUE(Owns("Kiwi", UnlockableType::Blendable));
    // Kept on disk at once, so a stop before the next level's save loses nothing.
    const nlohmann::json saved = SavedOnDisk();
    ASSERT_EQ(saved["unlockedSkinsForInventory"].size(), 1u);
    EXPECT_EQ(saved["unlockedSkinsForInventory"][0]["name"], "Kiwi");

    Click(*Screen().claimButton);
    WaitForOffer();
    EXPECT_TRUE(MegaOffered());
    EXPECT_TRUE(Up(Screen().megaHeader.Get()));
    EXPECT_FALSE(Up(Screen().normalHeader.Get()));
    EXPECT_TRUE(wheel.luckyWheelVisualObjects_Mega.front()->activeSelf());
    EXPECT_EQ(wheel.predefinedUnlockedItem, nullptr);

    // One mega spin by default, paid by an earned advert.
    ClickAdvert();
    TickUntil([&] { return wheel.megaSpinTimes == 1; }, 100);
    WaitForOffer();
    EXPECT_TRUE(Up(Screen().claimButton.Get()));
    const IUnlockable* won = wheel.unlockedItem;
    ASSERT_TRUE(won);
    if (won->GetTypeOfUnlockable() == UnlockableType::Hand) {
        EXPECT_EQ(Var::gameSaveData.handSkinName, won->GetNameOfUnlockable());
    }
    if (won->GetTypeOfUnlockable() == UnlockableType::Blender) {
        EXPECT_EQ(Var::gameSaveData.blenderSkinName, won->GetNameOfUnlockable());
    }
    const double before = Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars);
    Click(*Screen().claimButton);
    TickUntil([&] { return Restarting(); }, 600, WHEEL_DELTA);
    if (won->GetTypeOfUnlockable() == UnlockableType::Money) {
        EXPECT_EQ(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars), before + won->GetUnlockablePrice());
    }
    EXPECT_EQ(wheel.megaSpinTimes, 1);
}

// The page ignores every button but the one it offers; a button closed by its animation stays in
// the hierarchy and must not be left on screen looking pressable, or the player keeps pressing
// the spin and claim buttons of earlier steps while the mega wheel waits for its advert spin.
TEST_F(LuckyWheelFlow, OnlyTheOfferedButtonCanBeSeenOnceTheOthersHaveClosed) {
    OpenWheel();
    auto seen = [](const engine::Component* button) {
        return button && button->gameObject().activeInHierarchy() &&
               engine::CanvasGroup::EffectiveAlpha(button->gameObject()) > 0.05f;
    };
    PlayNormalWheel();
    Tick(60);
    EXPECT_TRUE(seen(Screen().spinAdButton.Get()));
    EXPECT_FALSE(seen(Screen().spinButton.Get()));
    EXPECT_FALSE(seen(Screen().claimButton.Get()));
}

// A closed button stays in the page (faded out) and the player can still press where it was:
// only the button of the current step acts, so the wheel spins once per offer and a prize pays once.
TEST_F(LuckyWheelFlow, ButtonsOfOtherStepsDoNothing) {
    The::resources->luckyWheelUnlockPath = std::make_shared<LuckyWheelUnlockPath>();  // money prizes
    engine::Pelmora::SetRemoteGameSettings(engine::JsonTree{{"megaLuckyWheelSpinCount", 2}});
    OpenWheel();
    RewardLuckyWheelScreen& screen = Screen();
    LuckyWheel& wheel = Wheel();
    const auto money = [] { return Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars); };
    const auto pressStale = [&](std::initializer_list<engine::Component*> buttons) {
        for (engine::Component* button : buttons) {
            button->gameObject().SetActive(true);  // as a faded-out button is left
            Click(*button);
        }
    };

    Click(*screen.spinButton);
    WaitForOffer();
    const double beforeClaim = money();
    pressStale({screen.spinButton.Get(), screen.spinAdButton.Get(), screen.noThanksButton.Get()});
    EXPECT_EQ(wheel.totalSpinTimes, 1);
    EXPECT_FALSE(Restarting());
    const int normalPrize = wheel.unlockedItem->GetUnlockablePrice();
    Click(*screen.claimButton);
    Click(*screen.claimButton);
    EXPECT_EQ(money(), beforeClaim + normalPrize);

    TickUntil([&] { return MegaOffered(); }, 3000, WHEEL_DELTA);
    ASSERT_TRUE(MegaOffered());
    pressStale({screen.spinButton.Get(), screen.claimButton.Get()});
    Tick(60, WHEEL_DELTA);
    EXPECT_EQ(wheel.megaSpinTimes, 0);
    EXPECT_EQ(money(), beforeClaim + normalPrize);

    ClickAdvert();
    TickUntil([&] { return wheel.megaSpinTimes == 1; }, 300);
    WaitForOffer();
    pressStale({screen.spinButton.Get(), screen.spinAdButton.Get(), screen.noThanksButton.Get()});
    Tick(30, WHEEL_DELTA);
    EXPECT_EQ(wheel.megaSpinTimes, 1);
    EXPECT_FALSE(Restarting());
    const double beforeMegaClaim = money();
    const bool megaMoney = wheel.unlockedItem->GetTypeOfUnlockable() == UnlockableType::Money;
    const int megaPrize = megaMoney ? wheel.unlockedItem->GetUnlockablePrice() : 0;
    Click(*screen.claimButton);
    Click(*screen.claimButton);
    TickUntil([&] { return screen.buttonsInteractable; }, 3000, WHEEL_DELTA);
    EXPECT_EQ(money(), beforeMegaClaim + megaPrize);
}

TEST_F(LuckyWheelFlow, WonMoneyIsSavedAtTheClaimAndItsCoinsFlyBeforeTheWheelMovesOn) {
    The::resources->luckyWheelUnlockPath = std::make_shared<LuckyWheelUnlockPath>();  // nothing to walk: money
    OpenWheel();
    Click(*Screen().spinButton);
    WaitForOffer();
    ASSERT_EQ(Wheel().unlockedItem->GetTypeOfUnlockable(), UnlockableType::Money);
    const int amount = Wheel().unlockedItem->GetUnlockablePrice();
    ASSERT_GE(amount, 40);
    EXPECT_EQ(Wheel().moneyEarnedText->text, "+" + std::to_string(amount));
    const double before = Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars);
    Click(*Screen().claimButton);
    EXPECT_EQ(Var::gameSaveData.GetCurrency(Var::CurrencyType::Dollars), before + amount);
    EXPECT_EQ(SavedOnDisk()["currency"][0]["amount"].get<double>(), before + amount);
    // Forty coins at 0.035 s each: the mega wheel comes 1.4 s after the claim.
    Tick(150);  // 1.25 s
    EXPECT_TRUE(Wheel().isWheelInNormalState);
    Tick(30);
    EXPECT_FALSE(Wheel().isWheelInNormalState);
}

TEST_F(LuckyWheelFlow, AWonSkinIsEnteredOnceAndSelectedEvenWhenWonTwice) {
    // Two visits whose paths both lead with the same hand.
    HandSkin* hand = The::resources->GetHandByName("HandTanned");
    ASSERT_TRUE(hand);
    for (int visit = 0; visit < 2; ++visit) {
        auto path = std::make_shared<LuckyWheelUnlockPath>();
        path->mainWheelUnlockables = {{{hand}}};
        path->CacheData();
        The::resources->luckyWheelUnlockPath = path;
        if (visit == 1) Var::gameSaveData.unlockedSkinsAll.clear();  // new again, still in the inventory
        OpenWheel();
        Click(*Screen().spinButton);
        WaitForOffer();
        EXPECT_EQ(Wheel().unlockedItem, static_cast<IUnlockable*>(hand));
    }
    EXPECT_EQ(Var::gameSaveData.handSkinName, "HandTanned");
    const auto& inventory = Var::gameSaveData.unlockedSkinsForInventory;
    EXPECT_EQ(std::count(inventory.begin(), inventory.end(), SavedUnlockable("HandTanned", UnlockableType::Hand, false, false)), 1);
    EXPECT_EQ(SavedOnDisk()["handSkinName"], "HandTanned");
}

TEST_F(LuckyWheelFlow, ALandingOnAFreeSpinDuringAChainReplacesTheSpinsStillToCome) {
    ResourceManager& resources = *The::resources.Get();
    IUnlockable* hand = resources.GetHandByName("HandTanned");
    IUnlockable* glass = resources.GetJuiceGlassByName("GlassMason");
    IUnlockable* kiwi = nullptr;  // a blendable enters a path through its definition
    for (const auto& vegetable : resources.vegetables)
        if (vegetable->GetNameOfUnlockable() == "Kiwi") kiwi = vegetable.get();
    ASSERT_TRUE(hand && glass && kiwi);
    auto path = std::make_shared<LuckyWheelUnlockPath>();
    auto first = std::make_shared<FreeSpinUnlockable>(1);
    auto second = std::make_shared<FreeSpinUnlockable>(1);
    path->ownedPrizes = {first, second};
    path->mainWheelUnlockables = {{{first.get(), hand, second.get(), glass, kiwi}}};
    path->CacheData();
    resources.luckyWheelUnlockPath = path;

    OpenWheel();
    LuckyWheel& wheel = Wheel();
    ASSERT_EQ(wheel.freeSpinX3->spinCount, 3);
    std::vector<std::string> counter;
    bool freeSpinsLabel = false;
    auto record = [&] {
        freeSpinsLabel = freeSpinsLabel || wheel.vegetableUnlockedText->text == "FREE SPINS";
        const std::string text = Screen().freeSpinNumberText->text;
        if (!text.empty() && (counter.empty() || counter.back() != text)) counter.push_back(text);
        return Screen().buttonsInteractable;
    };
    Click(*Screen().spinButton);
    std::vector<std::string> won;
    for (int offer = 0; offer < 10; ++offer) {
        TickUntil(record, 3000, WHEEL_DELTA);
        if (MegaOffered()) break;
        won.push_back(wheel.unlockedItem->GetNameOfUnlockable());
        Click(*Screen().claimButton);
    }
    // The first landing grants 3 of the 4 spins the walk has left; the second landing, two spins
    // later, grants 2 (the walk's rest) instead of adding them to the one still to come.
    EXPECT_EQ(counter, (std::vector<std::string>{"1 of 3", "2 of 3", "4 of 5", "5 of 5"}));
    EXPECT_EQ(won, (std::vector<std::string>{"HandTanned", "GlassMason", "Kiwi"}));
    EXPECT_TRUE(freeSpinsLabel);
    EXPECT_EQ(wheel.normalSpinTimes, 5);
    EXPECT_EQ(wheel.totalFreeSpins, 5);
    EXPECT_TRUE(MegaOffered());
    EXPECT_FALSE(Up(Screen().freeSpinTextGroupAnimator.Get()));
}

TEST_F(LuckyWheelFlow, TheMegaWheelSpinsTheTunedCountForEarnedAdverts) {
    struct Case {
        int tuned;
        int spins;
    };
    for (const Case& c : {Case{0, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.tuned);
        engine::Pelmora::SetRemoteGameSettings(engine::JsonTree{{"megaLuckyWheelSpinCount", c.tuned}});
        log->Clear();
        LoadAtLevel(3);
        Var::gameSaveData.unlockedSkinsAll.clear();
        OpenWheel();
        PlayNormalWheel();
        for (int spins = 0; spins < 5 && !Restarting() && !HasFatalFailure(); ++spins) {
            ClickAdvert();
            TickUntil([&] { return Wheel().megaSpinTimes == spins + 1; }, 300);  // once the advert is watched
            WaitForOffer();
            ASSERT_TRUE(Up(Screen().claimButton.Get()));
            Click(*Screen().claimButton);
            TickUntil([&] { return Restarting() || Screen().buttonsInteractable; }, 3000, WHEEL_DELTA);
        }
        EXPECT_EQ(Wheel().megaSpinTimes, c.spins);
    }
}

TEST_F(LuckyWheelFlow, AnAdvertNotEarnedSpinsNothingAndLeavesTheWayOut) {
    Ads(R"({"default": {"closeAfter": 0.2, "earned": false}})");
    OpenWheel();
    PlayNormalWheel();
    const auto shown = [] {
        int count = 0;
        for (const auto& call : engine::Pelmora::calls()) count += call.name == "showRewarded";
        return count;
    };
    ClickAdvert();
    Click(*Screen().spinAdButton);  // pending: the second press asks for no second advert
    EXPECT_EQ(shown(), 1);
    Tick(40, WHEEL_DELTA);
    EXPECT_EQ(Wheel().megaSpinTimes, 0);
    EXPECT_TRUE(Screen().buttonsInteractable);
    EXPECT_TRUE(Up(Screen().noThanksButton.Get()));
    EXPECT_FALSE(Restarting());

    Click(*Screen().noThanksButton);
    EXPECT_TRUE(Restarting());
    EXPECT_EQ(Wheel().megaSpinTimes, 0);
}

TEST_F(LuckyWheelFlow, AnAdvertAnsweredAfterTheSceneIsGoneDoesNothing) {
    Ads(R"({"default": {"closeAfter": 1.0}})");
    OpenWheel();
    PlayNormalWheel();
    ClickAdvert();
    ASSERT_EQ(engine::Pelmora::pendingCallbacks(), 1);
    engine::SceneManager::LoadScene("ShippedGame");
    TickUntil([] { return engine::Pelmora::pendingCallbacks() == 0; }, 600);
    Tick(10);
    EXPECT_FALSE(Screen().luckyWheel);
}

TEST_F(LuckyWheelFlow, WithoutWheelTemplatesThePageSendsTheNextCustomerIn) {
    The::resources->templates.luckyWheels.clear();
    Screen().Setup(CustomerType::Normal, LuckyWheelStyle::Normal1);
    Screen().Open(true, true);
    EXPECT_TRUE(Restarting());
    EXPECT_FALSE(Screen().luckyWheel);
}

TEST_F(LuckyWheelFlow, TheShippedPathHandsOutEveryItemOverRepeatedVisits) {
    std::set<std::pair<std::string, UnlockableType>> pathItems;
    for (const auto& sequence : The::resources->luckyWheelUnlockPath->GetMainWheelUnlockables())
        for (const IUnlockable* item : sequence)
            if (item->GetTypeOfUnlockable() != UnlockableType::Money && item->GetTypeOfUnlockable() != UnlockableType::FreeSpin)
                pathItems.insert({item->GetNameOfUnlockable(), item->GetTypeOfUnlockable()});
    ASSERT_GE(pathItems.size(), 10u);
    auto missing = [&] {
        std::vector<std::string> names;
        for (const auto& [name, type] : pathItems)
            if (!Owns(name, type)) names.push_back(name);
        return names;
    };
    int visits = 0;
    for (; visits < 30 && !missing().empty(); ++visits) {
        log->Clear();
        LoadAtLevel(3 + visits);
        OpenWheel();
        ASSERT_NO_FATAL_FAILURE(PlayNormalWheel());
        TickUntil([&] { return Up(Screen().noThanksButton.Get()); }, 600);
        Click(*Screen().noThanksButton);
        ASSERT_TRUE(Restarting());
    }
    EXPECT_EQ(missing(), std::vector<std::string>{});
    EXPECT_LE(visits, 20);
}

}  // namespace
