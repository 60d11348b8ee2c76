// Level data: the remote level set in both directions, cocktails to levels, task counts, rewards,
// the customer choice and the editor tidying.

#include <gtest/gtest.h>

#include <set>

#include "CatalogueFixture.h"
#include "data/PelmoraGameConfig.h"
#include "platform/Random.h"

namespace {

class LevelDataTest : public CatalogueFixture {
protected:
    // Runs the conversion against the fixture's catalogue, so changes a test makes to that
    // catalogue affect later calls.
    std::vector<std::shared_ptr<GameLevel>> Convert(const std::string& json) {
        return GameLevel::FromJsonRemotesToLocals(json, *catalogue);
    }
    // Wraps comma-separated level records in the outer object that the converter expects.
    static std::string Set(const std::string& items) { return "{\"Items\": [" + items + "]}"; }
};

// Emptiness works its way up: a stage without tasks is dropped, a level left without stages is
// dropped, and a set without levels is simply empty. None of this counts as an error.
TEST_F(LevelDataTest, EmptyOrBlankSetsGiveNoLevels) {
    for (const char* json : {"", "   ", "{\"Items\": []}", "{}", "{\"Items\": [{\"Stages\": []}]}",
                             "{\"Items\": [{\"Stages\": [{\"Tasks\": []}]}]}"})
        EXPECT_TRUE(Convert(json).empty()) << json;
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

// The four texts fail in different ways: cut off, an array at the top, text for a count, and a
// fraction for an integer field. One bad value deep inside a task refuses the whole set.
TEST_F(LevelDataTest, ASetThatCannotBeReadLogsOneErrorAndGivesNoLevels) {
    for (const char* json : {"{\"Items\": [", "[1, 2]", "{\"Items\": [{\"Stages\": [{\"Tasks\": [{\"Count\": \"two\"}]}]}]}",
                             "{\"Items\": [{\"IsLevelGenerator\": 1.5}]}"}) {
        log->Clear();
        EXPECT_TRUE(Convert(json).empty()) << json;
        EXPECT_EQ(log->Texts(engine::LogLevel::Error).size(), 1u) << json;
    }
    // The catalogue's own levels stay in play.
    catalogue->levels = {std::make_shared<GameLevel>()};
    // A failed conversion assigns an empty list, and GetLevels then returns the catalogue's levels
    // instead of the remote ones.
    ZarnokInitializer::remoteGameLevels = Convert("not json");
    EXPECT_EQ(catalogue->GetLevels(), catalogue->levels);
}

// The limit is on the total of a stage: 60 + 40 = 100 is accepted and 60 + 41 = 101 is refused,
// although each count alone would pass. Two counts of 2147483647 would wrap to -2 in a 32-bit sum
// and slip under the limit, so the total must not be allowed to overflow.
TEST_F(LevelDataTest, AStageAskingForMoreThanAHundredBlendablesRefusesTheSet) {
    struct Case {
        const char* tasks;
        bool used;
    };
    for (const Case& c : {Case{R"([{"VegName": "Apple", "Count": 2147483647}])", false},
                          Case{R"([{"VegName": "Apple", "Count": 101}])", false},
                          Case{R"([{"VegName": "Apple", "Count": 60}, {"VegName": "Kiwi", "Count": 41}])", false},
                          Case{R"([{"VegName": "Apple", "Count": 2147483647}, {"VegName": "Kiwi", "Count": 2147483647}])", false},
                          Case{R"([{"VegName": "Apple", "Count": 60}, {"VegName": "Kiwi", "Count": 40}])", true}}) {
        log->Clear();
        const auto levels = Convert(Set(std::string(R"({"Stages": [{"Tasks": )") + c.tasks + "}]}"));
        EXPECT_EQ(levels.size(), c.used ? 1u : 0u) << c.tasks;
        const auto errors = log->Texts(engine::LogLevel::Error);
        if (c.used) {
            EXPECT_TRUE(errors.empty()) << c.tasks;
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.tasks;
            // The error has to quote the field name, so that the bad part of the set can be found
            // from the log.
            EXPECT_NE(errors[0].find("\"Count\""), std::string::npos) << errors[0];
        }
    }
}

TEST_F(LevelDataTest, NamesResolveAgainstTheCatalogueAndUnknownOnesAreDropped) {
    // Unknown names are mixed with known ones at every place a name can appear, and unusable
    // counts are mixed with good ones, so that dropping one entry can be seen not to disturb its
    // neighbours.
    const std::string json = Set(R"({
        "IsLevelGenerator": 0, "GeneratorIndex": 7, "GeneratorMaxReward": 80, "EnvName": "EnvTwo",
        "Stages": [
            {"Title": "Gone", "Tasks": [{"VegName": "Dragonfruit", "Count": 2}]},
            {"Title": "Kept", "MaxReward": 35, "GlassName": "GlassC", "EffectName": "EffectB",
             "CustomerNames": ["Ben", "Nobody", "Frank"], "DecorNames": ["UmbrellaB", "Twin", "Nothing"],
             "Tasks": [{"VegName": "Kiwi", "Count": 0}, {"VegName": "Ghost", "Count": 1}, {"VegName": "Apple", "Count": -3},
                       {"VegName": "Taco", "Count": 2}]}
        ]})");
    auto levels = Convert(json);
    ASSERT_EQ(levels.size(), 1u);
    const GameLevel& level = *levels[0];
    EXPECT_FALSE(level.isLevelGenerator);
    EXPECT_EQ(level.generatorFromLevelIndex, 0) << "only a generator keeps its index";
    // The reward is kept although the level is not a generator, unlike the index above.
    EXPECT_EQ(level.generatorMaxReward, 80);
    EXPECT_EQ(level.environment, catalogue->environments[1]);
    ASSERT_EQ(level.stages.size(), 1u) << "a stage whose only task is unknown is dropped";
    const GameStage& stage = *level.stages[0];
    EXPECT_EQ(stage.title, "Kept");
    EXPECT_EQ(stage.maxReward, 35);
    EXPECT_EQ(stage.glass.Get(), glassC);
    EXPECT_EQ(stage.effect.Get(), effectB);
    // The record gives no spawn mode, so this is the default.
    EXPECT_EQ(stage.vegiesSpawnMode, GameStage::SpawnMode::Ordered);
    // "Nobody" is dropped and the others close up in their original order.
    ASSERT_EQ(stage.customers.size(), 2u);
    EXPECT_EQ(stage.customers[0].Get(), ben);
    EXPECT_EQ(stage.customers[1].Get(), frank);
    ASSERT_EQ(stage.decorations.size(), 2u);
    EXPECT_EQ(stage.decorations[0].Get(), umbrellaB);
    EXPECT_EQ(stage.decorations[1].Get(), strawTwin) << "the decoration lookup searches straws first";
    // Four tasks go in and only "Ghost" is dropped. Counts of 0 and -3 do not remove a task but
    // are raised to 1, because each task asks for at least one item.
    ASSERT_EQ(stage.tasks.size(), 3u);
    EXPECT_EQ(stage.tasks[0].vegetable, kiwi);
    EXPECT_EQ(stage.tasks[0].count, 1);
    EXPECT_EQ(stage.tasks[1].vegetable, apple);
    EXPECT_EQ(stage.tasks[1].count, 1);
    EXPECT_EQ(stage.tasks[2].count, 2);
}

TEST_F(LevelDataTest, MissingNamesFallBackToTheFirstGlassAndEnvironment) {
    struct Case {
        const char* record;
        bool generator;
        int index;
    };
    // Only the value 1 makes a generator: the first record says 2, so it becomes an ordinary level
    // and loses its index 5. The second covers an unknown environment, an empty glass name and an
    // unknown effect.
    const Case cases[] = {
        {R"({"IsLevelGenerator": 2, "GeneratorIndex": 5, "Stages": [{"Tasks": [{"VegName": "Kiwi"}]}]})", false, 0},
        {R"({"IsLevelGenerator": 1, "GeneratorIndex": 5, "EnvName": "Elsewhere", "Stages": [{"GlassName": "", "EffectName": "Sparkle", "Tasks": [{"VegName": "Kiwi"}]}]})",
         true, 5},
    };
    for (const Case& c : cases) {
        auto levels = Convert(Set(c.record));
        ASSERT_EQ(levels.size(), 1u) << c.record;
        EXPECT_EQ(levels[0]->isLevelGenerator, c.generator);
        EXPECT_EQ(levels[0]->generatorFromLevelIndex, c.index);
        EXPECT_EQ(levels[0]->environment, catalogue->environments[0]);
        EXPECT_EQ(levels[0]->stages[0]->glass.Get(), glassDefault);
        // An effect is optional and has no fallback, so an unknown name leaves it empty where a
        // glass would take the first in the catalogue.
        EXPECT_FALSE(levels[0]->stages[0]->effect);
        // Neither record gives a count, which reads as 1.
        EXPECT_EQ(levels[0]->stages[0]->tasks[0].count, 1);
    }
    // Without glasses or environments there is nothing to fall back to: no levels, one error.
    catalogue->juiceGlasses.clear();
    // Reuses a record that converted a moment ago, so the missing glasses are the only reason for
    // it to fail.
    EXPECT_TRUE(Convert(Set(cases[0].record)).empty());
    EXPECT_EQ(log->Texts(engine::LogLevel::Error).size(), 1u);
}

// Checks export and import against each other: a level is written as JSON, read back, and written
// again.
TEST_F(LevelDataTest, GeneratedRecordsConvertBackToTheSameLevel) {
    auto level = std::make_shared<GameLevel>();
    level->isLevelGenerator = true;
    level->generatorFromLevelIndex = 3;
    // Not carried into the JSON: the export writes 50 whatever the level holds. The value is
    // chosen far from 50 to make that visible.
    level->generatorMaxReward = 999;
    level->environment = catalogue->environments[1];
    auto stage = std::make_shared<GameStage>();
    stage->title = "Tropic";
    stage->maxReward = 40;
    stage->glass = glassB;
    stage->effect = effectA;
    stage->customers = {cleo};
    stage->decorations = {umbrellaA};
    stage->tasks = {{kiwi, 2}, {apple, 1}};
    level->stages = {stage};

    const std::string json = level->GenerateJSON();
    EXPECT_EQ(json.find('\n'), std::string::npos) << "compact";
    const engine::Json record = engine::Parse(json);
    EXPECT_EQ(record["IsLevelGenerator"], 1);
    EXPECT_EQ(record["GeneratorIndex"], 3);
    EXPECT_EQ(record["GeneratorMaxReward"], 50) << "keeps the record default";
    EXPECT_EQ(record["EnvName"], "EnvTwo");
    EXPECT_EQ(record["Stages"][0]["GlassName"], "GlassB");
    EXPECT_EQ(record["Stages"][0]["Tasks"][0]["VegName"], "Kiwi");
    EXPECT_EQ(record["Stages"][0]["Tasks"][0]["Count"], 2);
    EXPECT_EQ(record["Stages"][0]["SpawnMode"], 0);

    auto back = Convert("{\"Items\": [" + json + "]}");
    ASSERT_EQ(back.size(), 1u);
    // Comparing the two texts covers every exported field at once, but cannot show a field that is
    // lost in both directions. The checks on customers and decorations therefore look at the
    // objects themselves.
    EXPECT_EQ(back[0]->GenerateJSON(), json);
    EXPECT_EQ(back[0]->stages[0]->customers[0].Get(), cleo);
    EXPECT_EQ(back[0]->stages[0]->decorations[0].Get(), umbrellaA);

    // A level with no environment and a stage with no glass or effect must still export, with
    // empty names in place of the missing objects.
    GameLevel bare;
    bare.stages = {std::make_shared<GameStage>()};
    const engine::Json empty = engine::Parse(bare.GenerateJSON());
    EXPECT_EQ(empty["EnvName"], "");
    EXPECT_EQ(empty["Stages"][0]["GlassName"], "");
    EXPECT_EQ(empty["Stages"][0]["EffectName"], "");
}

TEST_F(LevelDataTest, CocktailsMakeOneStageEachAndGeneratorsSkipGenerators) {
    auto sunrise = std::make_shared<GameCocktail>();
    sunrise->title = "Sunrise";
    sunrise->price = 45;
    sunrise->glass = glassC;
    sunrise->effect = effectB;
    sunrise->decorationPosition = GameStage::DecorationPosition::Right;
    sunrise->randomPosition = false;
    sunrise->customers = {anna};
    sunrise->decorations = {sliceA};
    // Kiwi is listed twice on purpose: each entry becomes a task of its own with count 1, and
    // repeats are not merged into a count of 2.
    sunrise->vegetables = {kiwi, kiwi, apple};
    sunrise->environment = catalogue->environments[0];
    auto level = sunrise->ToGameLevel();
    EXPECT_FALSE(level->isLevelGenerator);
    EXPECT_EQ(level->environment, catalogue->environments[0]);
    ASSERT_EQ(level->stages.size(), 1u);
    const GameStage& stage = *level->stages[0];
    EXPECT_EQ(stage.title, "Sunrise");
    EXPECT_EQ(stage.maxReward, 45);
    EXPECT_EQ(stage.glass.Get(), glassC);
    EXPECT_FALSE(stage.randomPosition);
    EXPECT_EQ(stage.decorationPosition, GameStage::DecorationPosition::Right);
    ASSERT_EQ(stage.tasks.size(), 3u);
    EXPECT_EQ(stage.tasks[1].vegetable, kiwi);
    EXPECT_EQ(stage.tasks[1].count, 1);
    // A cocktail exports in the level format, with its title on the single stage.
    EXPECT_EQ(engine::Parse(sunrise->GenerateJSON())["Stages"][0]["Title"], "Sunrise");

    auto inner = std::make_shared<GameCocktail>();
    inner->isGenerator = true;
    auto generator = std::make_shared<GameCocktail>();
    generator->isGenerator = true;
    generator->generatorFromLevel = 12;
    // Two of the four entries give stages. Sunrise counts both times, while the nested generator
    // and the null entry are skipped, so generators do not expand inside one another.
    generator->randomCocktails = {sunrise, inner, sunrise, nullptr};
    auto generated = generator->ToGameLevel();
    EXPECT_TRUE(generated->isLevelGenerator);
    EXPECT_EQ(generated->generatorFromLevelIndex, 12);
    EXPECT_EQ(generated->stages.size(), 2u);

    generator->price = -5;
    generator->Validate();
    EXPECT_EQ(generator->price, 0);
}

TEST_F(LevelDataTest, TaskCountsRewardsAndTidying) {
    GameStage stage;
    // Each task counts as at least one, so 1, 0 and -2 total 3 where a plain sum would give -1. In
    // ordered mode the count is fixed, and the range is simply (3, 3).
    stage.tasks = {{kiwi, 1}, {apple, 0}, {taco, -2}};
    EXPECT_EQ(stage.totalTaskCount(), 3);
    EXPECT_EQ(stage.totalVegieCountRange(), RangeI(3, 3));
    stage.vegiesSpawnMode = GameStage::SpawnMode::Random;
    // In random mode the total is drawn from this range and the task counts no longer matter.
    stage.SetTotalVegieCountRange(RangeI(2, 4));
    std::set<int> counts;
    // Both ends of the range must turn up. If the draw is even, the chance of missing a given
    // value in 60 tries is (2/3)^60, about 3 in 100 billion.
    for (int i = 0; i < 60; ++i) counts.insert(stage.totalTaskCount());
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(stage.totalVegieCountRange(), RangeI(2, 4));

    // A reward of 0 means "not set" and takes the tuning default. Any positive value is used as it
    // is.
    stage.maxReward = 0;
    EXPECT_EQ(stage.GetReward(), PelmoraGameConfig::Current().defaultStageReward);
    stage.maxReward = 70;
    EXPECT_EQ(stage.GetReward(), 70);

    stage.maxReward = -4;
    // For a reversed range, Validate keeps the lower bound and raises the upper one to it: (5, 2)
    // becomes (5, 5).
    stage.SetTotalVegieCountRange(RangeI(5, 2));
    stage.Validate();
    EXPECT_EQ(stage.maxReward, 0);
    EXPECT_EQ(stage.totalVegieCountRange(), RangeI(5, 5));
    EXPECT_EQ(stage.tasks[1].count, 1);
    EXPECT_EQ(stage.tasks[2].count, 1);

    GameLevel level;
    level.generatorFromLevelIndex = -1;
    // Out of bounds at both ends: 0 is raised to 1 and 300 is cut to 100.
    level.generatorStageRange = RangeI(0, 300);
    level.generatorVegiesRange = RangeI(9, 3);
    level.Validate();
    EXPECT_EQ(level.generatorFromLevelIndex, 0);
    EXPECT_EQ(level.generatorStageRange, RangeI(1, 100));
    EXPECT_EQ(level.generatorVegiesRange, RangeI(9, 9));
}

TEST_F(LevelDataTest, TheRepeatGuardDrawsEveryNormalCustomerOnceThenAnyone) {
    GameStage stage;
    // A copy, because PickCustomer removes each customer it draws from the pool, and the
    // catalogue's own list must stay complete for the fallback.
    std::vector<engine::Ref<Customer>> pool = catalogue->templates.normalCustomers;
    std::set<Customer*> drawn;
    // Three draws give three different customers only if none is repeated, which the set
    // comparison checks without depending on the order.
    for (int i = 0; i < 3; ++i) drawn.insert(stage.PickCustomer(true, &pool, catalogue->templates.normalCustomers).Get());
    EXPECT_EQ(drawn, (std::set<Customer*>{anna, ben, cleo}));
    EXPECT_TRUE(pool.empty());
    // With the pool used up, the pick falls back to the full list and does not return an empty
    // reference.
    EXPECT_NE(stage.PickCustomer(true, &pool, catalogue->templates.normalCustomers).Get(), nullptr);
    // A stage with customers of its own picks among them, skipping empty entries.
    stage.customers = {frank, nullptr};
    // The pool is still empty here and does not matter, since the stage's own customers take
    // precedence. Ten draws make it unlikely that a pick of the null entry would go unnoticed.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(stage.PickCustomer(true, &pool, catalogue->templates.normalCustomers).Get(), frank);
    // The same seed gives the same customer.
    GameStage open;
    // The generator is shared, so it is seeded again before each of the two draws. Otherwise the
    // second draw would continue the sequence of the first.
    engine::Random::InitState(9);
    Customer* first = open.GetRandomCustomer(false).Get();
    engine::Random::InitState(9);
    EXPECT_EQ(open.GetRandomCustomer(false).Get(), first);
    // Frank is not among the normal customers, so he must not turn up for a stage that names
    // nobody.
    EXPECT_NE(first, frank);
}

}  // namespace
