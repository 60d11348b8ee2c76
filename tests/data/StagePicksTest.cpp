// The per-stage picks: the same level gives every caller the same glass, decoration and effect,
// whatever was drawn before; the level list prefers the remote set.

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "platform/PelmoraSdk.h"
#include "platform/Random.h"

namespace {

// Each test starts with one level holding one stage, and with the owned-from-start items already
// entered in the save. The tests then change what the stage asks for and what is owned, and
// compare the picks of the shared catalogue.
class StagePicksTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        save().ValidateAlwaysUnlockedUnlockables();
        stage = std::make_shared<GameStage>();
        // The side is set on the stage, not on a decoration. The decoration picks must carry it
        // into their result, which the tests below compare.
        stage->decorationPosition = GameStage::DecorationPosition::Right;
        level = std::make_shared<GameLevel>();
        level->stages.push_back(stage);
    }
    Var::GameSaveData& save() { return Var::gameSaveData; }

    std::shared_ptr<GameStage> stage;
    std::shared_ptr<GameLevel> level;
};

TEST_F(StagePicksTest, TheStageGlassIsUsedWhenOwnedElseALevelSeededPick) {
    EXPECT_EQ(catalogue->PickStageGlass(stage.get(), 5, false, false), glassDefault) << "not from the stage: the default";
    stage->glass = glassFree;
    Own(*glassFree);
    EXPECT_EQ(catalogue->PickStageGlass(stage.get(), 5, true, false), glassFree);
    stage->glass = glassC;  // not owned: a pick among the owned glasses other than the default
    Own(*glassB);
    // The level number seeds the fallback, so twenty numbers try it with different seeds.
    // GlassFree and GlassB are the acceptable results; GlassC is not owned, and the default may
    // not come up while another glass is owned.
    for (int level = 0; level < 20; ++level) {
        JuiceGlass* picked = catalogue->PickStageGlass(stage.get(), level, true, false);
        EXPECT_TRUE(picked == glassFree || picked == glassB) << level;
    }
}

TEST_F(StagePicksTest, OwningOnlyTheDefaultGlassGivesTheDefault) {
    // GlassFree has to lose both its start flag and its saved entry, or it would remain a
    // candidate. With GlassC not owned either, the fallback has nothing to draw from and must
    // return the default.
    glassFree->isUnlockedFromStart = false;
    save().unlockedSkinsAll.clear();
    stage->glass = glassC;
    EXPECT_EQ(catalogue->PickStageGlass(stage.get(), 3, true, false), glassDefault);
}

TEST_F(StagePicksTest, TheRatingAfterTheLevelSeesTheGlassAndDecorationOfThePlay) {
    stage->glass = glassC;
    Own(*glassB);
    Own(*sliceA);
    Own(*umbrellaB);
    stage->decorations = {sliceTwin};  // not owned: a seeded pick among the owned decorations
    // During level 12 every caller asks in its own order, with other draws in between.
    std::vector<JuiceGlass*> glasses;
    std::vector<std::string> decorations;
    for (int caller = 0; caller < 4; ++caller) {
        // Each caller leaves the shared random generator in a different state: caller 0 makes no
        // extra draws and caller 3 makes nine. A pick that read this state instead of seeding from
        // the level could differ between callers.
        engine::Random::InitState(1000 + caller);
        for (int draw = 0; draw < caller * 3; ++draw) engine::Random::value();
        // Odd callers ask for the decoration first and even callers for the glass first, so
        // neither pick may depend on the other having run.
        if (caller % 2) {
            decorations.push_back(catalogue->PickStageDecor(level.get(), stage.get(), 12, false)->name);
            glasses.push_back(catalogue->PickStageGlass(stage.get(), 12, true, false));
        } else {
            glasses.push_back(catalogue->PickStageGlass(stage.get(), 12, true, false));
            decorations.push_back(catalogue->PickStageDecor(level.get(), stage.get(), 12, false)->name);
        }
    }
    // After the level the counter is 13; the rating asks with levelComplete and gets the same.
    glasses.push_back(catalogue->PickStageGlass(stage.get(), 13, true, true));
    decorations.push_back(catalogue->PickStageDecor(level.get(), stage.get(), 13, true)->name);
    // Entries 0 to 3 come from the callers during level 12 and entry 4 from the rating. The rating
    // passes 13 with the completion flag set, so the pick must go back to the seed of level 12 to
    // match entry 0.
    for (std::size_t i = 1; i < glasses.size(); ++i) {
        EXPECT_EQ(glasses[i], glasses[0]) << i;
        EXPECT_EQ(decorations[i], decorations[0]) << i;
    }
}

// A stage decoration is taken as it stands when one of three conditions holds, one per case.
// Otherwise the pick falls back to what the player owns.
TEST_F(StagePicksTest, TheStageDecorationIsUsedWhenItIsSpecialFromStartOrOwned) {
    using DT = DecorationCollection::DecorType;
    struct Case {
        UnlockableTag* decoration;
        bool owned;
        const char* expected;
    };
    const Case cases[] = {
        {umbrellaB, false, "UmbrellaB"},  // special
        {sliceB, false, "SliceB"},        // owned from the start
        {sliceA, true, "SliceA"},         // has an entry
    };
    for (const Case& c : cases) {
        stage->decorations = {c.decoration};
        if (c.owned) Own(*c.decoration);
        auto decor = catalogue->PickStageDecor(level.get(), stage.get(), 4, false);
        ASSERT_TRUE(decor) << c.expected;
        EXPECT_EQ(decor->name, c.expected);
        EXPECT_TRUE(decor->isUnlocked);
        EXPECT_EQ(decor->position, GameStage::DecorationPosition::Right);
        // The result also refers back to the very object the stage named, not just to an equal
        // name.
        EXPECT_EQ(decor->unlockableTag.Get(), c.decoration);
    }
    // Not owned: one of the owned slices and umbrellas, on the stage's side.
    stage->decorations = {sliceTwin};
    // SliceA is a candidate here only because the last case above made it owned; SliceB and
    // UmbrellaA are owned from the start. UmbrellaB was used as a special item without gaining an
    // entry, so it may not appear.
    auto picked = catalogue->PickStageDecor(level.get(), stage.get(), 4, false);
    ASSERT_TRUE(picked);
    EXPECT_TRUE(picked->name == "SliceA" || picked->name == "SliceB" || picked->name == "UmbrellaA") << picked->name;
    EXPECT_NE(picked->type, DT::Straw);
    EXPECT_EQ(picked->position, GameStage::DecorationPosition::Right);
}

TEST_F(StagePicksTest, WithNoOwnedDecorationThereIsNoDecorationInsteadOfAFault) {
    // This removes the entries made in SetUp, so the fallback has no candidates. The result is
    // then an empty optional, which a caller has to test before reading the name or position.
    save().unlockedSkinsAll.clear();
    stage->decorations = {sliceTwin};
    EXPECT_FALSE(catalogue->PickStageDecor(level.get(), stage.get(), 7, false).has_value());
    // A stage that lists no decorations ends in the same empty result when nothing is owned.
    stage->decorations.clear();
    EXPECT_FALSE(catalogue->PickStageDecor(level.get(), stage.get(), 7, false).has_value());
}

TEST_F(StagePicksTest, AGeneratorLevelDrawsItsStageDecoration) {
    stage->decorations = {sliceB, umbrellaA, strawA};
    level->isLevelGenerator = true;
    std::set<std::string> seen;
    // For a generator level the draw is made from the stage's own list, straw included, and the
    // level number varies it. Thirty levels have to bring up all three entries.
    for (int l = 0; l < 30; ++l) seen.insert(catalogue->PickStageDecor(level.get(), stage.get(), l, false)->name);
    EXPECT_EQ(seen.size(), 3u);
    level->isLevelGenerator = false;
    // Without the generator flag the level number has no effect: the first listed decoration,
    // SliceB, is owned and is used each time.
    for (int l = 0; l < 5; ++l) EXPECT_EQ(catalogue->PickStageDecor(level.get(), stage.get(), l, false)->name, "SliceB");
}

TEST_F(StagePicksTest, FrankAlwaysGetsTheRottenEffect) {
    stage->effect = effectB;
    // The customer is looked at before the stage. Anna and a null customer both leave the stage's
    // effect in place, while Frank replaces it with the catalogue's rotten effect.
    EXPECT_EQ(catalogue->PickStageCocktailEffect(stage.get(), anna), effectB);
    EXPECT_EQ(catalogue->PickStageCocktailEffect(stage.get(), nullptr), effectB);
    EXPECT_EQ(catalogue->PickStageCocktailEffect(stage.get(), frank), catalogue->effects.rottenCocktailEffect.Get());
    EXPECT_EQ(catalogue->GetStageCocktailEffect(stage.get()), effectB) << "no visit: no customer";
}

TEST_F(StagePicksTest, TheCycleRewardIsTheFirstNewSkinOfThePathElseMoney) {
    auto path = std::make_shared<LevelProgressionUnlockPath>();
    // The order of this path decides the reward. BlenderA is passed over as owned, which makes
    // HandB the first result.
    path->unlockPath = {blenderA, handB, glassC, blenderB};
    catalogue->levelProgressionUnlockPath = path;
    EXPECT_EQ(catalogue->GetLevelProgressionUnlockable()->GetNameOfUnlockable(), "HandB") << "BlenderA is owned from the start";
    Own(*handB);
    // A skipped reward is passed over just like an owned one. With HandB owned and GlassC skipped,
    // the walk reaches BlenderB, the last entry.
    save().skippedProgressionRewards.emplace_back(*glassC, true, false);
    EXPECT_EQ(catalogue->GetLevelProgressionUnlockable()->GetNameOfUnlockable(), "BlenderB");
    Own(*blenderB);
    // Each path entry is now owned or skipped, so the walk runs off the end and a money prize of
    // 1000 takes its place.
    auto money = catalogue->GetLevelProgressionUnlockable();
    ASSERT_EQ(money->GetTypeOfUnlockable(), UnlockableType::Money);
    EXPECT_EQ(money->GetUnlockablePrice(), 1000);
    EXPECT_EQ(money->GetLuckyWheelWeight(), 1);
    EXPECT_EQ(money->GetLuckyWheelPrizeSprite(), "progression_money");
    // Remote tuning may give a negative amount; the prize then pays nothing rather than taking money.
    engine::Pelmora::SetRemoteGameSettings(engine::JsonTree{{"levelProgressionMoneyAmount", -2147483647 - 1}});
    EXPECT_EQ(catalogue->GetLevelProgressionUnlockable()->GetUnlockablePrice(), 0);
    // The remote settings are emptied again so that the negative amount does not outlast this
    // check.
    engine::Pelmora::SetRemoteGameSettings(engine::JsonTree{});
}

TEST_F(StagePicksTest, TheRandomOfferIsADrawAmongTheSkinsNotOwned) {
    EXPECT_EQ(catalogue->GetRandomOfferReward(), nullptr) << "no offer list";
    catalogue->randomOfferRewards = {handB, glassC, blenderB};
    std::set<::Skin*> seen;
    // Forty seeds are enough for each of the three offers to turn up; the set drops repeats and
    // would also expose an offer from outside the list.
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(seed);
        seen.insert(catalogue->GetRandomOfferReward());
    }
    EXPECT_EQ(seen, (std::set<::Skin*>{handB, glassC, blenderB}));
    Own(*handB);
    Own(*blenderB);
    // Two of the three are owned, so GlassC is the sole candidate and no seed is needed. Once it
    // is owned too, the answer is null, as with an empty list, and callers must expect that.
    EXPECT_EQ(catalogue->GetRandomOfferReward(), glassC);
    Own(*glassC);
    EXPECT_EQ(catalogue->GetRandomOfferReward(), nullptr);
}

TEST_F(StagePicksTest, RemoteLevelsReplaceTheAuthoredOnesAndGeneratorsAreDropped) {
    auto authored = std::make_shared<GameLevel>();
    auto generator = std::make_shared<GameLevel>();
    generator->isLevelGenerator = true;
    // The generator sits between two playable levels to show that dropping it keeps the order of
    // the others.
    catalogue->levels = {authored, generator, level};
    EXPECT_EQ(catalogue->GetLevels(), (std::vector<std::shared_ptr<GameLevel>>{authored, level}));
    auto remote = std::make_shared<GameLevel>();
    ZarnokInitializer::remoteGameLevels = {remote};
    EXPECT_EQ(catalogue->GetLevels(), (std::vector<std::shared_ptr<GameLevel>>{remote}));
    // The list holds this same shared level, so setting the flag here changes the remote set.
    // Generators are dropped after the remote set has been chosen, and there is no return to the
    // authored levels when none remain.
    remote->isLevelGenerator = true;
    EXPECT_TRUE(catalogue->GetLevels().empty()) << "a remote set of generators only leaves nothing to play";
}

TEST_F(StagePicksTest, CocktailsBecomeTheLevelsWhenTheCatalogueIsCreated) {
    engine::SceneObject* object = Make("SecondCatalogue");
    // The object is inactive while the component is filled in, so its start-up work waits for the
    // activation below and finds the levels and cocktails in place. Added to an active object, it
    // would start with empty lists.
    object->SetActive(false);
    auto* second = object->AddComponent<ResourceManager>();
    second->levels = {level};
    auto cocktail = std::make_shared<GameCocktail>();
    cocktail->vegetables = {apple, kiwi};
    second->cocktails = {cocktail};
    object->SetActive(true);
    ASSERT_EQ(second->levels.size(), 1u);
    // The authored level is replaced, not joined, by one built from the cocktail. Its two
    // vegetables, apple and kiwi, give the first stage two tasks.
    EXPECT_NE(second->levels[0], level);
    EXPECT_EQ(second->levels[0]->stages[0]->tasks.size(), 2u);
    // Activation also registers this catalogue in The, in place of the one the fixture made.
    EXPECT_EQ(The::resources.Get(), second);
}

}  // namespace
