// The visit builder on the real scene "Game": the day rule, the queue, the level choice, the
// decoration draw, the blendable offer and the fallbacks for unusable data.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "gameplay/BlendableObject.h"
#include "platform/Random.h"

namespace gameplaytest {
namespace {

using State = GameLogic::GameState;

class VisitBuilderTest : public GameSceneTest {
protected:
    World& TheWorld() { return *The::world.Get(); }

    void Visit(int level) {
        StartUp(level);
        LoadGame();
    }

    /// The offer as (name, rotten) pairs.
    std::vector<std::pair<std::string, bool>> Offer() {
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& v : Logic().blendables) out.emplace_back(v->name, v->isInstanceRotten);
        return out;
    }
};

struct DayCase {
    int level;
    int day;
    bool first, last;
    int queue;
};

TEST_F(VisitBuilderTest, DayRuleFollowsTheDefaultRhythm) {
    // Rhythm 1, 2, 3, 4, 3, 4 (17 customers a cycle).
    const DayCase cases[] = {
        {0, 0, true, true, 1}, {1, 1, true, false, 2}, {2, 1, false, true, 1},
        {3, 2, true, false, 3}, {6, 3, true, false, 4}, {17, 6, true, true, 1},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.level);
        Visit(c.level);
        EXPECT_EQ(TheWorld().day, c.day);
        EXPECT_EQ(Logic().firstCustomer, c.first);
        EXPECT_EQ(Logic().lastCustomer, c.last);
        EXPECT_EQ(static_cast<int>(TheWorld().customers.size()), c.queue);
        // The first customer of a day is greeted by the bar; the others by the main menu.
        EXPECT_EQ(Logic().currentGameState, c.first ? State::BarUpgradeTutorial : State::MainMenu);
    }
}

TEST_F(VisitBuilderTest, AuthoredLevelsArePlayedInOrderAndTheQueueStandsAtTheBar) {
    Visit(3);
    EXPECT_EQ(TheWorld().level, resources->levels[3]);
    ASSERT_EQ(TheWorld().stages.size(), 1u);
    EXPECT_EQ(TheWorld().stage, resources->levels[3]->stages[0]);
    EXPECT_EQ(TheWorld().customer, TheWorld().customers.front());
    ASSERT_TRUE(TheWorld().bar);
    EXPECT_EQ(TheWorld().bar->barSceneCustomers.size(), 3u);
    ASSERT_TRUE(TheWorld().table);
    EXPECT_EQ(TheWorld().environment, environment);
}

TEST_F(VisitBuilderTest, TheSameLevelNumberGivesTheSameVisitWhateverTheTime) {
    Visit(9);  // past the six authored levels: a generated pick
    const auto level = TheWorld().level;
    const float angle = Logic().decorationPerfectPosition;
    const auto side = TheWorld().stage->decorationPosition;
    const auto offer = Offer();
    ASSERT_TRUE(level);

    Tick(500);  // much later, other draws in between
    for (int i = 0; i < 7; ++i) engine::Random::value();
    LoadGame();
    EXPECT_EQ(TheWorld().level, level);
    EXPECT_FLOAT_EQ(Logic().decorationPerfectPosition, angle);
    EXPECT_EQ(TheWorld().stage->decorationPosition, side);
    EXPECT_EQ(Offer(), offer);
    const bool right = side == GameStage::DecorationPosition::Right;
    EXPECT_GE(angle, right ? 150.0f : 0.0f);
    EXPECT_LE(angle, right ? 180.0f : 30.0f);
}

TEST_F(VisitBuilderTest, HangingOffsetIsSeededByLevelStageAndTaskAndLeavesTheGeneratorAlone) {
    Visit(4);
    engine::Random::InitState(77);
    const engine::Random::State before = engine::Random::GetState();
    const float first = BlendableObject::DrawHangingOffset(*apple, 12, 0, 1);
    EXPECT_EQ(engine::Random::GetState(), before);
    engine::Random::value();
    EXPECT_FLOAT_EQ(BlendableObject::DrawHangingOffset(*apple, 12, 0, 1), first);
    // Saved offset 0 hangs at the range's max; 50 anywhere in its upper half.
    EXPECT_FLOAT_EQ(first, 0.2f);
    Var::gameSaveData.UpdateBlendableOffset(*apple, 50);
    for (int task = 0; task < 5; ++task) {
        const float value = BlendableObject::DrawHangingOffset(*apple, 12, 0, task);
        EXPECT_GE(value, 0.1f);
        EXPECT_LE(value, 0.2f);
    }
}

struct OfferCase {
    const char* what;
    CustomerType customer;
    int level;
    int task;
    std::vector<std::pair<std::string, bool>> expected;
};

TEST_F(VisitBuilderTest, BlendableOfferRulesByCustomerAndLevel) {
    apple->rottenSkin = rottenSkin;
    kiwi->rottenSkin = rottenSkin;
    Visit(4);
    auto single = std::make_shared<GameStage>();
    single->tasks = {{apple, 1}};
    auto pair = std::make_shared<GameStage>();
    pair->tasks = {{apple, 1}, {kiwi, 1}};

    const OfferCase cases[] = {
        {"a single task is offered three times with a rotten decoy", CustomerType::Normal, 4, 0,
         {{"Apple", false}, {"Apple", true}, {"Apple", false}}},
        {"one level too early for decoys", CustomerType::Normal, 2, 0,
         {{"Apple", false}, {"Apple", false}, {"Apple", false}}},
        {"the first level that allows decoys", CustomerType::Normal, 3, 0,
         {{"Apple", false}, {"Apple", true}, {"Apple", false}}},
        {"a yeti never gets a decoy", CustomerType::Yeti, 9, 0,
         {{"Apple", false}, {"Apple", false}, {"Apple", false}}},
        {"a witch never gets a decoy", CustomerType::Witch, 9, 0,
         {{"Apple", false}, {"Apple", false}, {"Apple", false}}},
        {"Frank's first rotten task: all rotten, no decoy", CustomerType::Frank, 9, 0,
         {{"Apple", true}, {"Apple", true}, {"Apple", true}}},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.what);
        TheWorld().stages = {single};
        TheWorld().customer->customerType = c.customer;
        TheWorld().GenerateBlendableList(c.level, 0, c.task, false);
        EXPECT_EQ(Offer(), c.expected);
    }

    // Frank on a later task: his rotten blendable first, a fresh-looking copy as the decoy.
    TheWorld().stages = {pair};
    TheWorld().customer->customerType = CustomerType::Frank;
    TheWorld().GenerateBlendableList(9, 0, 1, false);
    const auto offer = Offer();
    ASSERT_EQ(offer.size(), 3u);
    EXPECT_EQ(offer[0], std::make_pair(std::string("Kiwi"), true));
    EXPECT_EQ(offer[1], std::make_pair(std::string("Kiwi"), false));
    EXPECT_NE(Logic().blendables[1], kiwi);  // a copy, not the catalogue's definition
    EXPECT_TRUE(offer[2].second);
    // The first level with a Frank skips the decoy.
    TheWorld().GenerateBlendableList(9, 0, 1, true);
    for (const auto& [name, rotten] : Offer()) EXPECT_TRUE(rotten) << name;
}

struct GeneratedPickCase {
    int seed;
    bool special;  // a level whose customer is not a normal one
};

TEST_F(VisitBuilderTest, PastTheAuthoredLevelsTheGeneratorRhythmChoosesTheCustomerKind) {
    // Six authored levels (last index 5). Levels 3 and 4 have a glass of their own and a Frank,
    // level 5 a glass of its own and any normal customer; 0 to 2 keep the default glass, so only
    // 3, 4 and 5 are in the generated pool.
    JuiceGlass* ownGlass = Prototype<JuiceGlass>("TestGlass");
    for (int i = 3; i <= 5; ++i) resources->levels[i]->stages[0]->glass = ownGlass;
    resources->levels[3]->stages[0]->customers = {frank};
    resources->levels[4]->stages[0]->customers = {frank};
    Visit(2);
    ZarnokInitializer::generatorCustomerRhytm = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const auto levels = resources->GetLevels();

    const GeneratedPickCase cases[] = {
        {6, false}, {7, false}, {8, false}, {9, true}, {10, false}, {14, true}, {15, false}, {18, true},
    };
    for (const GeneratedPickCase& c : cases) {
        SCOPED_TRACE(c.seed);
        engine::Random::InitState(c.seed);
        const auto chosen = TheWorld().ChooseLevel(c.seed, levels);
        if (c.special) {
            EXPECT_TRUE(chosen == levels[3] || chosen == levels[4]);
        } else {
            EXPECT_EQ(chosen, levels[5]);
        }
        // The same seed always gives the same level.
        engine::Random::InitState(c.seed);
        EXPECT_EQ(TheWorld().ChooseLevel(c.seed, levels), chosen);
    }
    // Inside the authored list the level number is the index.
    EXPECT_EQ(TheWorld().ChooseLevel(4, levels), levels[4]);
}

TEST_F(VisitBuilderTest, GeneratedPickWithNothingPassingTheFiltersFallsBackToTheFirstAuthoredLevel) {
    // Every level keeps the default glass (an empty pool) and has only a Frank, so not even the
    // last filter, a normal customer among all levels, finds one.
    for (const auto& level : resources->levels) level->stages[0]->customers = {frank};
    Visit(9);
    EXPECT_EQ(TheWorld().level, resources->levels[0]);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error,
                              "No playable level for queue position 0; using the first authored level"));
    ASSERT_TRUE(TheWorld().stage);
    EXPECT_EQ(Logic().blendables.size(), 3u);
    Tick(10);
}

TEST_F(VisitBuilderTest, NoPlayableLevelsLogAndFallBackToTheFirstAuthoredLevel) {
    // A remote set made only of generator entries leaves no level to play.
    auto generator = std::make_shared<GameLevel>();
    generator->stages = resources->levels[1]->stages;
    generator->isLevelGenerator = true;
    StartUp(4);
    ZarnokInitializer::remoteGameLevels = {generator};
    LoadGame();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "levels count is 0"));
    EXPECT_EQ(TheWorld().level, resources->levels[0]);
    EXPECT_EQ(Logic().blendables.size(), 3u);
}

TEST_F(VisitBuilderTest, ALevelWithoutStagesFallsBackToTheFirstAuthoredLevel) {
    resources->levels[4]->stages.clear();
    Visit(4);
    EXPECT_EQ(TheWorld().level, resources->levels[0]);
    ASSERT_TRUE(TheWorld().stage);
    EXPECT_EQ(Logic().blendables.size(), 3u);
}

TEST_F(VisitBuilderTest, NoLevelsAtAllStillBuildsAnEmptyVisit) {
    resources->levels.clear();
    Visit(4);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "levels count is 0"));
    EXPECT_FALSE(TheWorld().level);
    EXPECT_TRUE(Logic().blendables.empty());
    Tick(10);
    // The next customers find the same empty list: it was said once.
    LoadGame();
    LoadGame();
    const auto errors = log->Texts(engine::LogLevel::Error);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "levels count is 0"), 1);
}

TEST_F(VisitBuilderTest, ARhythmWithoutCustomersServesTheVisitAlone) {
    StartUp(5);
    ZarnokInitializer::dayCustomerRhythm = {0, 0};
    ZarnokInitializer::generatorCustomerRhytm.clear();
    LoadGame();
    EXPECT_TRUE(Logic().firstCustomer);
    EXPECT_TRUE(Logic().lastCustomer);
    EXPECT_EQ(TheWorld().customers.size(), 1u);
    EXPECT_EQ(TheWorld().level, resources->levels[5]);
    // An empty generator rhythm past the authored levels still picks a level.
    Var::gameSaveData.levelPack.overallLevel = 40;
    LoadGame();
    EXPECT_TRUE(TheWorld().level);
}

}  // namespace
}  // namespace gameplaytest
