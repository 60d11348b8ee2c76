// The in-play page on the real scene "Game": the grade mark for each kind of stroke and customer,
// and the decoration timing bar's perfect zone at its edges.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/GameSceneFixture.h"
#include "platform/Json.h"
#include "ui/GameUI.h"
#include "ui/HudUI.h"
#include "ui/InGameScreen.h"
#include "ui/SelectionWidgets.h"
#include "ui/StageProgressionUI.h"

namespace uitest {
namespace {

using gameplaytest::GameSceneTest;

class InPlayScreenTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        resources->phrases.rottenBlendables = {"Yuck, rotten!"};
        resources->phrases.frankRottenBlendables = {"Too fresh!"};
        StartUp(2);
        LoadGame();
        Logic().SetGameState(GameLogic::GameState::Gameplay, false);  // opens the in-play page
        ASSERT_TRUE(Screen().gameObject().activeInHierarchy());
    }
    InGameScreen& Screen() { return *The::gameUI->ingameScreen.Get(); }
};

struct GradeCase {
    const char* name;
    float blendGood, blendGreat, p;
    CustomerType customer;
    bool rottenInstance, hasRottenSkin;
    std::string text;        // expected mark text
    std::string percentage;  // empty: hidden
};

class GradeMarkTest : public InPlayScreenTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(GradeMarkTest, ShowsTheGradeAndThePercentageWhereItApplies) {
    const GradeCase& c = GetParam();
    engine::Pelmora::SetRemoteGameSettings(engine::Json{{"blendGood", c.blendGood}, {"blendGreat", c.blendGreat}});
    The::world->customer->customerType = c.customer;
    auto blendable = std::make_shared<Vegetable>(*apple);
    blendable->isInstanceRotten = c.rottenInstance;
    if (c.hasRottenSkin) blendable->rottenSkin = rottenSkin;
    Blendable().sourceBlendable = blendable;

    Screen().ShowBlendMark(0, c.p, 1.0f);
    EXPECT_TRUE(Screen().blendProgressObject->activeSelf());
    EXPECT_EQ(Screen().blendProgress->text, c.text);
    const bool shown = Screen().blendProgressAmount->gameObject().activeSelf();
    EXPECT_EQ(shown, !c.percentage.empty());
    if (shown) {
        EXPECT_EQ(Screen().blendProgressAmount->text, c.percentage);
    }
    // The mark hides itself after its delay and 0.17 s more.
    Tick(150);
    EXPECT_FALSE(Screen().blendProgressObject->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Grades, GradeMarkTest,
    ::testing::Values(
        GradeCase{"Perfect", 0.95f, 0.95f, 1.0f, CustomerType::Normal, false, false, "PERFECT!", ""},
        GradeCase{"Great", 0.95f, 0.95f, 0.97f, CustomerType::Normal, false, false, "GREAT!", "97%"},
        GradeCase{"GreatJustBelowPerfect", 0.95f, 0.95f, 0.9999f, CustomerType::Normal, false, false, "GREAT!", "99%"},
        GradeCase{"GoodWithPercentage", 0.95f, 0.98f, 0.965f, CustomerType::Normal, false, false, "GOOD!", "96%"},
        GradeCase{"GoodBelowTheBand", 0.95f, 0.98f, 0.90f, CustomerType::Normal, false, false, "GOOD!", ""},
        GradeCase{"RottenForANormalCustomer", 0.95f, 0.95f, 0.97f, CustomerType::Normal, true, true, "Yuck, rotten!", ""},
        GradeCase{"RottenIsFineForAWitch", 0.95f, 0.95f, 0.97f, CustomerType::Witch, true, true, "GREAT!", "97%"},
        GradeCase{"FreshIsRottenForFrank", 0.95f, 0.95f, 1.0f, CustomerType::Frank, false, true, "Too fresh!", ""},
        GradeCase{"RottenIsFineForFrank", 0.95f, 0.95f, 1.0f, CustomerType::Frank, true, true, "PERFECT!", ""}),
    [](const ::testing::TestParamInfo<GradeCase>& info) { return std::string(info.param.name); });

TEST_F(InPlayScreenTest, TimingBarPerfectZoneEdges) {
    GameLogic& logic = Logic();
    logic.decorationPerfectPosition = 165;
    Screen().SetupDecorationPointerBar();
    // The bar is 840 wide with a 140-wide zone (30 on the 0..180 scale) and a 44-high pointer.
    EXPECT_FLOAT_EQ(Screen().maxPointerPos, 840 - 44);
    EXPECT_NEAR(Screen().decorPerfectPositionRectTransform->anchoredPosition().x, -350 + 700 * 165.0f / 180, 1e-3f);

    logic.decorationPos = 150.0f;
    EXPECT_FALSE(Screen().IsDecorationPlacedPerfectly());
    logic.decorationPos = 150.1f;
    EXPECT_TRUE(Screen().IsDecorationPlacedPerfectly());
    logic.decorationPos = 179.9f;
    EXPECT_TRUE(Screen().IsDecorationPlacedPerfectly());

    // A stop at the right end is 180 on the scale.
    auto& pointer = *Screen().decorPointerRectTransform;
    pointer.SetAnchoredPosition({Screen().maxPointerPos, 0});
    Screen().SetDecorationToPointerPosition();
    EXPECT_FLOAT_EQ(logic.decorationPos, 180);

    // A bar of no width has no zone to hit and does not fail.
    Screen().decorPositionBarRectTransform->sizeDelta = {0, 70};
    Screen().SetupDecorationPointerBar();
    Screen().SetDecorationToPointerPosition();
    EXPECT_FALSE(Screen().IsDecorationPlacedPerfectly());
}

TEST_F(InPlayScreenTest, PointerSweepsToAndFroUntilStopped) {
    Screen().decorPointerAnimator->gameObject().SetActive(true);
    Screen().SetupDecorationPointerBar();
    Screen().StartDecorationPointerSequence();
    auto& pointer = *Screen().decorPointerRectTransform;
    // The first step has run: the pointer has barely left one end.
    const float x = pointer.anchoredPosition().x;
    ASSERT_TRUE(x < 1 || x > Screen().maxPointerPos - 1) << x;
    const float start = x < 1 ? 0 : Screen().maxPointerPos;
    const float other = x < 1 ? Screen().maxPointerPos : 0;
    Tick(121);  // one sweep of 1 s reaches the other end
    EXPECT_NEAR(pointer.anchoredPosition().x, other, 1.0f);
    Tick(121);  // and comes back
    EXPECT_NEAR(pointer.anchoredPosition().x, start, 1.0f);
    Screen().SetDecorationToPointerPosition();
    const float stopped = pointer.anchoredPosition().x;
    Tick(30);
    EXPECT_FLOAT_EQ(pointer.anchoredPosition().x, stopped);
}

TEST_F(InPlayScreenTest, GuardsKeepTheLoopGoingOnThinData) {
    // No authored tints: the one card of the level is built with a plain background.
    StageProgressionUI& cards = *The::gameUI->hud->stageProgression.Get();
    ASSERT_EQ(cards.stageElements.size(), 1u);
    EXPECT_EQ(cards.currentStage.Get(), cards.stageElements[0].Get());
    EXPECT_EQ(cards.currentStage->GetStatus(), StageUIElement::StageStatus::Active);
    EXPECT_EQ(cards.currentStage->normalBackground->color, engine::Color::white());
    EXPECT_FALSE(cards.currentStage->glassHolder->gameObject().activeSelf());  // shown with the start cue

    // Fewer than three offered blendables: the missing buttons stay hidden.
    Logic().blendables = {apple};
    BlendableSelect& select = *Screen().blendableSelect;
    select.Setup(true);
    select.Show();
    Tick(120);
    EXPECT_TRUE(select.buttonsInteractable);
    EXPECT_TRUE(select.blendableButton[0]->gameObject().activeSelf());
    EXPECT_FALSE(select.blendableButton[1]->gameObject().activeSelf());
    EXPECT_FALSE(select.blendableButton[2]->gameObject().activeSelf());

    // The header with no finished glass yet, and a glass swap whose old glass was never
    // finished: the new glass is kept as the finished one.
    GameLogic::completedGlasses.clear();
    Screen().ShowCompleteHeader();
    Logic().StartCoroutine(Logic().GlassChangeSequence(glass));
    Tick(2);
    ASSERT_EQ(GameLogic::completedGlasses.size(), 1u);
    EXPECT_EQ(GameLogic::completedGlasses[0].Get(), The::blender->skin->glass.Get());
    EXPECT_EQ(GameLogic::completedGlasses[0]->selfTemplate.Get(), glass);
}

}  // namespace
}  // namespace uitest
