// The loading page: the bar over frames against the SDK's start-up progress, the initializer's two
// steps around the background load, and the game scene held back until the save is in.

#include <gtest/gtest.h>

#include <vector>

#include "content/LoadingScene.h"
#include "data/GameInitializer.h"
#include "platform/PelmoraSdk.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"
#include "ui/LoadingScreen.h"

namespace {

// Records when the loading page runs each start-up step.
class RecordingInitializer : public GameInitializer {
public:
    static inline int beforeFrame = -1;
    static inline int afterFrame = -1;
    void InitializeGameBeforeLoading() override { beforeFrame = engine::Time::frameCount(); }
    void InitializeGameAfterLoading() override {
        afterFrame = engine::Time::frameCount();
        initialized = true;
    }
};

engine::PelmoraConfig SdkConfig() {
    engine::PelmoraConfig config;
    config.appKey = "abcdefg";
    return config;
}

class LoadingScreenTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RecordingInitializer::beforeFrame = RecordingInitializer::afterFrame = -1;
        gameBuiltFrame = -1;
        initializedWhenBuilt = false;
        engine::SceneManager::RegisterScene("Loading", [this] { BuildLoading(); });
        engine::SceneManager::RegisterScene(LoadingUI::GAME_SCENE_NAME, [this] {
            gameBuiltFrame = engine::Time::frameCount();
            initializedWhenBuilt = GameInitializer::initialized;
        });
        engine::SceneManager::SetBackgroundLoadFrames(10);
    }

    // The real loading page over a frame of 1000 units, with a stand-in initializer.
    void BuildLoading() {
        Make("Initializer")->AddComponent<RecordingInitializer>();
        engine::SceneObject* canvas = Make("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* frameObject = Make("Frame", &canvas->transform());
        frame = frameObject->AddComponent<engine::RectTransform>();
        frame->sizeDelta = {1000, 40};
        engine::SceneObject* barObject = Make("Bar", &frameObject->transform());
        bar = barObject->AddComponent<engine::RectTransform>();
        bar->anchorMin = {0, 0};
        bar->anchorMax = {1, 1};
        bar->sizeDelta = {0, 0};
        loading = canvas->AddComponent<LoadingUI>();
        loading->loadingBarParentRect = frame;
        loading->loadingBar = barObject->AddComponent<engine::Image>();
        fade = Make("Fade", &canvas->transform())->AddComponent<engine::Animator>();
        loading->fadeAnimator = fade;
    }

    // The bar's fill read back from its width: loadingOffset at 0, the whole frame at 1.
    float Fill() const {
        const float width = frame->rect().width;
        const float right = bar->offsetMax().x;
        return (right - (loading->loadingOffset - width)) / (width - loading->loadingOffset);
    }

    void Start() {
        engine::SceneManager::LoadScene("Loading");
        Tick();
    }

    engine::Ref<LoadingUI> loading;
    engine::Ref<engine::RectTransform> frame;
    engine::Ref<engine::RectTransform> bar;
    engine::Ref<engine::Animator> fade;
    int gameBuiltFrame = -1;
    bool initializedWhenBuilt = false;
};

TEST_F(LoadingScreenTest, BarWidthGrowsLinearlyFromTheOffsetToTheFrame) {
    Start();
    for (float fill : {0.0f, 0.25f, 1.0f}) {
        loading->SetLoadingFill(fill);
        EXPECT_NEAR(bar->rect().width, 50.0f + fill * 950.0f, 1e-3f) << fill;
    }
}

TEST_F(LoadingScreenTest, WithTheSdkReadyTheBarStepsOneFrameTimePerFrame) {
    engine::Pelmora::SetInitFrames(1);
    engine::Pelmora::init(SdkConfig());
    Start();
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    ASSERT_FALSE(fade->record().empty());
    EXPECT_EQ(fade->record().front().name, "OpenGame");

    // 0.5 s of fade-in, then the step is taken in the next frame and the bar moves by it.
    Tick(60);
    Tick(1);
    const float step = DEFAULT_DELTA;
    int frames = 1;
    EXPECT_NEAR(Fill(), step, 1e-5f);
    while (RecordingInitializer::beforeFrame < 0 && frames < 500) {
        const float before = Fill();
        Tick();
        ++frames;
        // Each frame adds one step; only the last may be cut short at 0.85.
        if (RecordingInitializer::beforeFrame < 0) {
            EXPECT_GT(Fill() - before, 0.0f) << frames;
            EXPECT_LE(Fill() - before, step + 1e-5f) << frames;
        }
    }
    // 0.85 / (1/120) = 102 steps, and the step after the bar arrives follows a frame later.
    EXPECT_NEAR(frames, 103, 1);
    EXPECT_NEAR(Fill(), 0.9775f, 1e-4f);  // Lerp(0.85, 1, 0.85) while the scene loads
    ASSERT_TRUE(loading->gameLoad());
    EXPECT_FALSE(loading->gameLoad()->allowSceneActivation);
}

TEST_F(LoadingScreenTest, TheBarNeverRunsAheadOfTheSdk) {
    engine::Pelmora::SetInitFrames(600);
    engine::Pelmora::init(SdkConfig());
    Start();
    Tick(61);
    for (int i = 0; i < 200; ++i) {
        Tick();
        const float sdk = 0.85f * engine::Pelmora::initializedProgress();
        EXPECT_LE(Fill(), sdk + 1e-5f) << i;
        if (i > 20) {
            EXPECT_NEAR(Fill(), sdk, 1e-4f) << i;  // caught up: the SDK sets the pace
        }
    }
    EXPECT_LT(RecordingInitializer::beforeFrame, 0);
}

TEST_F(LoadingScreenTest, WithoutSdkProgressTheGameIsNeverLoaded) {
    Start();  // the SDK was never started: its progress stays 0
    Tick(600);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_LT(RecordingInitializer::beforeFrame, 0);
    EXPECT_EQ(gameBuiltFrame, -1);
}

TEST_F(LoadingScreenTest, TheGameSceneStartsOnlyAfterTheSaveStep) {
    engine::Pelmora::SetInitFrames(1);
    engine::Pelmora::init(SdkConfig());
    Start();
    TickUntil([&] { return RecordingInitializer::beforeFrame >= 0; });
    const int loadStart = RecordingInitializer::beforeFrame;
    TickUntil([&] { return Fill() >= 1.0f; });
    const int full = engine::Time::frameCount();
    EXPECT_NEAR(full - loadStart, 10, 1);  // the background load reaches 0.9 after its frames
    TickUntil([&] { return RecordingInitializer::afterFrame >= 0; });

    // 0.2 s at a full bar, then the 0.5 s closing fade, then the save step; the scene comes after.
    EXPECT_NEAR(RecordingInitializer::afterFrame - full, 84, 2);
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->record().back().name, "CloseGame");
    EXPECT_EQ(gameBuiltFrame, -1);
    TickUntil([&] { return gameBuiltFrame >= 0; });
    EXPECT_TRUE(initializedWhenBuilt);
    EXPECT_GT(gameBuiltFrame, RecordingInitializer::afterFrame);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, LoadingUI::GAME_SCENE_NAME);
}

}  // namespace
