// The scene "Game" started directly with the shipped content: the start-up steps run in the
// controller, every task of the level can be blended and counted, and holding on loses the level.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameSceneFixture.h"
#include "content/ContentLoader.h"

namespace gameplaytest {
namespace {

using State = GameLogic::GameState;

class ShippedContentTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        content = UseShippedContent();
        engine::SceneManager::LoadScene("ShippedGame");
        Tick(1);
    }
    std::shared_ptr<const content::ContentSet> content;
};

TEST_F(ShippedContentTest, DirectStartRunsStartUpAndPlaysTheWholeLevel) {
    ASSERT_TRUE(The::gameLogic);
    EXPECT_TRUE(GameInitializer::initialized);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "SaveData.json"));
    // A fresh save is the first customer of day 0: the bar greets it.
    EXPECT_EQ(Logic().currentGameState, State::BarUpgradeTutorial);
    ASSERT_EQ(Logic().blendables.size(), 3u);

    EnterPlay();
    ASSERT_TRUE(Blendable().skin);
    const int tasks = The::world->TaskEntryCount();
    ASSERT_GT(tasks, 1);
    for (int task = 0; task < tasks; ++task) {
        SCOPED_TRACE(task);
        if (task > 0) {
            // The hand carries the counted blendable away and waits for the next choice.
            Tick(150);
            ChooseBlendable(0);
            TickUntil([&] { return !Logic().cutscene; }, 400);
        }
        Press();
        TickUntil([&] { return ThePlayer().blendingType == Player::BlendingType::Blendable; }, 3000);
        TickUntil([&] { return ThePlayer().reachedPerfect; }, 3000);
        Release();
        Tick(2);
        EXPECT_EQ(Logic().blendedCount, task + 1);
        // Each stroke released in the band adds a full share of the glass.
        EXPECT_NEAR(Glass().fillAmount, static_cast<float>(task + 1) / static_cast<float>(tasks), 1e-4f);
    }
    // The last task finished the stage and the level.
    EXPECT_NEAR(GameLogic::levelBlendAmount, 1.0f, 1e-4f);
    ASSERT_EQ(GameLogic::completedGlasses.size(), 1u);
    EXPECT_EQ(GameLogic::completedGlasses[0].Get(), &Glass());
    EXPECT_FALSE(The::blender->turnedOn);
}

TEST_F(ShippedContentTest, HoldingOnLosesTheLevel) {
    EnterPlay();
    Press();
    TickUntil([&] { return Logic().currentGameState == State::GameOver; }, 6000);
    EXPECT_TRUE(ThePlayer().handCut);
    EXPECT_EQ(Logic().blendedCount, 0);
}

}  // namespace
}  // namespace gameplaytest
