// The scene "Game" started directly with the shipped content: the start-up steps run in the
// controller, a blendable can be blended and counted, and holding on loses the level.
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
        // This test brings its own catalogue: forget the measured one.
        engine::Destroy(catalogueObject);
        Tick(1);
        The::ResetForTests();
        GameInitializer::ResetForTests();
        content = content::LoadShippedContent();
        engine::SceneManager::RegisterScene("ShippedGame", [c = content] { content::BuildGameScene(c); });
        engine::SceneManager::LoadScene("ShippedGame");
        Tick(1);
    }
    std::shared_ptr<const content::ContentSet> content;
};

TEST_F(ShippedContentTest, DirectStartRunsStartUpAndPlaysABlendable) {
    ASSERT_TRUE(The::gameLogic);
    EXPECT_TRUE(GameInitializer::initialized);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "SaveData.json"));
    // A fresh save is the first customer of day 0: the bar greets it.
    EXPECT_EQ(Logic().currentGameState, State::BarUpgradeTutorial);
    ASSERT_EQ(Logic().blendables.size(), 3u);

    EnterPlay();
    ASSERT_TRUE(Blendable().skin);
    Press();
    TickUntil([&] { return ThePlayer().reachedPerfect; }, 3000);
    Release();
    Tick(2);
    EXPECT_EQ(Logic().blendedCount, 1);
    EXPECT_GT(Glass().fillAmount, 0.0f);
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
