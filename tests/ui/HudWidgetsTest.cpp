// The HUD on the real scene "Game": the order cards and their 2D glass, the glass markers beside
// the 3D glass, the pain text and the blendable list.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "content/layout/InPlayLayout.h"
#include "foundation/QuorvelUI.h"
#include "platform/Random.h"
#include "gameplay/GameSceneFixture.h"
#include "ui/GameUI.h"
#include "ui/HudUI.h"
#include "ui/InGameScreen.h"
#include "ui/StageProgressionUI.h"

namespace uitest {
namespace {

using gameplaytest::GameSceneTest;
using engine::Color;

// Three distinct colours, so cards that take different entries of the shuffle can be told apart by
// colour alone.
const std::vector<Color> TINTS{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

// Runs on the scene loaded with two levels completed. A test uses either the scene's own HUD
// through Hud(), or a separate strip from BuildStrip when it needs a certain number of stages.
class HudWidgetsTest : public GameSceneTest {
protected:
    // The glass picture name, its template and the phrases are put in place before StartUp and
    // LoadGame, so the scene comes up with them. With one phrase per list a random pick has a
    // single possible result, which lets the pain text be compared exactly.
    void SetUp() override {
        GameSceneTest::SetUp();
        glass->UIElement = "UIGlassTest";
        content::RegisterInPlayTemplates();  // the test glass gets its 2D picture
        resources->phrases.fingerCutPhrases = {"Ouch!"};
        resources->phrases.gameOverPhrases = {"Game over, finger gone"};
        StartUp(2);
        LoadGame();
    }

    HudUI& Hud() { return *The::gameUI->hud.Get(); }

    /// A fresh strip under the canvas, for a visit of `stages` stages played from `stageIndex`.
    StageProgressionUI& BuildStrip(int stages, int stageIndex) {
        // The stage list, the count and the stage index must be set before Initialize, because the
        // cards' number, status and position follow from them.
        World& world = *The::world.Get();
        // The same stage is repeated, so the cards of one strip differ by their index and tint and
        // not by their order.
        world.stages.assign(static_cast<std::size_t>(stages), world.stage);
        world.levelStageCount = stages;
        // A static member that outlives the scene, which is why tests put it back to 0 when they
        // finish with the strip.
        GameLogic::stageIndex = stageIndex;
        engine::SceneObject* holder = engine::SceneObject::Create("TestHud", &The::gameUI->transform());
        holder->AddComponent<engine::RectTransform>();
        auto* hud = holder->AddComponent<HudUI>();
        content::BuildHud(*hud, TINTS);
        hud->stageProgression->Initialize();
        return *hud->stageProgression.Get();
    }
};

TEST_F(HudWidgetsTest, CardsStackByStageWithTheFirstStageOnTop) {
    StageProgressionUI& strip = BuildStrip(3, 0);
    ASSERT_EQ(strip.stageElements.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Card i is raised by 20 and turned by -10 degrees per stage: card 2 sits at y 40, turned
        // by -20. DeltaAngle compares around the circle, so an angle read back as 340 still equals
        // -20.
        const StageUIElement& card = *strip.stageElements[static_cast<std::size_t>(i)];
        EXPECT_EQ(card.rectTransform->anchoredPosition().x, 0);
        EXPECT_NEAR(card.rectTransform->anchoredPosition().y, 20.0f * i, 1e-4f);
        EXPECT_NEAR(engine::Mathf::DeltaAngle(card.transform().localEulerAngles().z, -10.0f * i), 0, 1e-3f);
    }
    // Built from the last stage down, so the first stage's card is drawn last, on top.
    EXPECT_GT(strip.stageElements[0]->transform().GetSiblingIndex(), strip.stageElements[2]->transform().GetSiblingIndex());
    EXPECT_EQ(strip.currentStage.Get(), strip.stageElements[0].Get());
    EXPECT_EQ(strip.stageElements[1]->GetStatus(), StageUIElement::StageStatus::UnCompleted);
    // Three normal cards take three different tints of the shuffle.
    EXPECT_NE(strip.stageElements[0]->normalBackground->color, strip.stageElements[1]->normalBackground->color);
    EXPECT_NE(strip.stageElements[1]->normalBackground->color, strip.stageElements[2]->normalBackground->color);
    GameLogic::stageIndex = 0;
}

TEST_F(HudWidgetsTest, CardsOfStagesAlreadyPlayedAreHiddenAndTheRestMoveUp) {
    // Stage index 1 means that stage 0 has already been served when the strip is built.
    StageProgressionUI& strip = BuildStrip(3, 1);
    EXPECT_EQ(strip.stageElements[0]->GetStatus(), StageUIElement::StageStatus::Completed);
    // The played card is switched off but stays in stageElements, so index i still means stage i.
    EXPECT_FALSE(strip.stageElements[0]->gameObject().activeSelf());
    // Height follows the distance from the current stage, (i - stageIndex) * 20: card 1 drops to 0
    // and card 2 to 20, where a fresh strip would have them at 20 and 40.
    EXPECT_NEAR(strip.stageElements[1]->rectTransform->anchoredPosition().y, 0, 1e-4f);
    EXPECT_NEAR(strip.stageElements[2]->rectTransform->anchoredPosition().y, 20, 1e-4f);
    EXPECT_EQ(strip.currentStage.Get(), strip.stageElements[1].Get());
    GameLogic::stageIndex = 0;
}

TEST_F(HudWidgetsTest, SpecialCardShowsTheEffectAndTakesNoTint) {
    // The effect goes on the stage before BuildStrip, which builds the card from that stage.
    The::world->stage->effect = cocktailEffect;
    cocktailEffect->stageBackground = "stage_bg_test";
    cocktailEffect->uiIcon = "icon_test";
    StageProgressionUI& strip = BuildStrip(1, 0);
    StageUIElement& card = *strip.currentStage.Get();
    EXPECT_EQ(card.backgroundType, StageUIElement::BackgroundType::Special);
    EXPECT_EQ(card.largerBackground->sprite, "stage_bg_test");
    EXPECT_TRUE(card.effectIcon->gameObject().activeSelf());
    EXPECT_EQ(card.effectIcon->sprite, "icon_test");
    EXPECT_TRUE(card.specialBackgroundContent->activeSelf());
    EXPECT_FALSE(card.normalBackgroundContent->activeSelf());

    // A copy is special too, with the same picture, glass, colours and icon.
    engine::SceneObject* other = engine::Templates::Instantiate(content::ORDER_CARD_TEMPLATE, &strip.transform());
    StageUIElement& copy = *other->GetComponent<StageUIElement>();
    copy.Setup(card);
    EXPECT_EQ(copy.backgroundType, StageUIElement::BackgroundType::Special);
    EXPECT_EQ(copy.largerBackground->sprite, "stage_bg_test");
    EXPECT_EQ(copy.juiceGlass(), card.juiceGlass());
    EXPECT_EQ(copy.stageColors(), card.stageColors());
    // The same effect object is expected here, not an equal one.
    EXPECT_EQ(copy.cocktailEffect(), cocktailEffect);
}

TEST_F(HudWidgetsTest, SameLevelSameCardAndTheStatusMovesOnce) {
    StageProgressionUI& strip = BuildStrip(1, 0);
    StageUIElement& card = *strip.currentStage.Get();
    const Color tint = card.normalBackground->color;
    // A single card set up for the same level, as the main menu's preview does, matches it.
    engine::Random::InitState(Var::gameSaveData.levelPack.overallLevel);
    std::vector<Color> tints = TINTS;
    std::vector<std::pair<float, Color>> keyed;
    // This repeats the strip's shuffle: one draw per colour, in list order, from a generator
    // seeded with the level. An extra draw or another order would give other tints. Draws of 0.7,
    // 0.2 and 0.5, for example, would order the colours green, blue, red.
    for (const Color& c : TINTS) keyed.emplace_back(engine::Random::value(), c);
    // Sorting looks at the draw alone, and being stable it leaves colours with equal draws in list
    // order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    tints.clear();
    for (const auto& k : keyed) tints.push_back(k.second);
    engine::SceneObject* other = engine::Templates::Instantiate(content::ORDER_CARD_TEMPLATE, &strip.transform());
    StageUIElement& preview = *other->GetComponent<StageUIElement>();
    strip.InitializeSingle(0, preview, resources->GetStageGlass(true, false), tints, nullptr);
    EXPECT_EQ(preview.normalBackground->color, tint);
    EXPECT_EQ(preview.stageColors(), card.stageColors());

    // Active again changes nothing: no second drop.
    card.DropGlass();
    // The animator's record grows when something is played, so an unchanged size after SetStatus
    // shows that the drop was not started again.
    const auto drops = card.uiGlass->animator->record().size();
    card.SetStatus(StageUIElement::StageStatus::Active, true);
    EXPECT_EQ(card.uiGlass->animator->record().size(), drops);
}

TEST_F(HudWidgetsTest, GlassPictureStacksOneBandPerColourUnderItsFront) {
    StageProgressionUI& strip = BuildStrip(1, 0);
    UIGlass& picture = *strip.currentStage->uiGlass.Get();
    // The measured stage has two task colours (apple red, kiwi green).
    std::vector<engine::Image*> bands;
    // The bands are found by exclusion: active child images that are neither the template nor the
    // glass front. Children come in sibling order, which is also the drawing order, so bands[0]
    // lies at the back.
    for (int i = 0; i < picture.transform().childCount(); ++i) {
        engine::SceneObject& child = picture.transform().GetChild(i).gameObject();
        auto* image = child.GetComponent<engine::Image>();
        if (image && child.activeSelf() && &child != &picture.liquidImageTemplate->gameObject() &&
            image != picture.glassFrontImage.Get())
            bands.push_back(image);
    }
    ASSERT_EQ(bands.size(), 2u);
    // Created from the last colour down: the whole image first, then colour 0 filled to 1/2.
    EXPECT_EQ(bands[0]->type, engine::Image::Type::Simple);
    // With two colours, colour i reaches up to (i + 1) / 2 of the picture. Kiwi, the last, covers
    // the whole image; apple is drawn over its lower half, which leaves kiwi visible above it.
    EXPECT_EQ(bands[0]->color, kiwi->color);
    EXPECT_EQ(bands[1]->type, engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(bands[1]->fillAmount(), 0.5f);
    EXPECT_EQ(bands[1]->color, apple->color);
    // The front must directly follow the last band, or the liquid would be drawn over the glass.
    EXPECT_EQ(picture.glassFrontImage->transform().GetSiblingIndex(), bands[1]->transform().GetSiblingIndex() + 1);
    EXPECT_FALSE(picture.liquidImageTemplate->gameObject().activeSelf());
}

TEST_F(HudWidgetsTest, MarkersFollowTheGlassAndCompleteOncePerLayer) {
    GlassMarkers& markers = *Hud().glassMarkers.Get();
    // Show creates the markers at once but activates their parent after a delay. That is why the
    // list already has two entries while the object is still inactive, and why 121 frames, just
    // over a second, are run before the next check.
    markers.Show(true);
    ASSERT_EQ(markers.markers.size(), 2u);
    EXPECT_FALSE(markers.gameObject().activeSelf());
    Tick(121);
    ASSERT_TRUE(markers.gameObject().activeSelf());
    JuiceGlass& glass3d = Glass();
    for (int j = 0; j < 2; ++j) {
        // Marker j belongs at the top of layer j: halfway up the glass for j = 0 and at its top
        // for j = 1, moved half a unit along world x to stand beside it.
        const engine::Vector3 point = engine::Vector3::Lerp(glass3d.bottomPoint->position(), glass3d.topPoint->position(),
                                                            (j + 1) / 2.0f) + engine::Vector3{0.5f, 0, 0};
        const GlassMarkerUIElement& marker = *markers.markers[static_cast<std::size_t>(j)];
        // The 3D point is projected onto the canvas the same way the markers need it, so the check
        // holds wherever the camera stands.
        const engine::Vector2 expected =
            Quorvel::UI::UI::WorldToCanvas(*marker.rectTransform, point, *The::gameUI->canvasRect, false);
        EXPECT_NEAR(marker.rectTransform->anchoredPosition().x, expected.x, 1e-2f);
        EXPECT_NEAR(marker.rectTransform->anchoredPosition().y, expected.y, 1e-2f);
    }
    // A perfect cut of the first layer completes the first marker, once.
    Logic().colorIndex = 1;
    // Colour index 1 means the first layer is done and the second is being cut. A perfect stroke
    // alone does not complete the marker; the cut must also have advanced, which 0.1 does not
    // satisfy and 0.5 does.
    Blendable().cutAmount = 0.1f;
    ThePlayer().reachedPerfect = true;
    Tick(1);
    EXPECT_FALSE(markers.markers[0]->animationTriggered);  // not cut far enough yet
    Blendable().cutAmount = 0.5f;
    Tick(1);
    EXPECT_TRUE(markers.markers[0]->animationTriggered);
    // The second marker belongs to the layer still being cut, so it must stay as it is.
    EXPECT_FALSE(markers.markers[1]->animationTriggered);
    // The completing condition still holds during the next five frames, so an unchanged record
    // size proves the marker fires once and not per frame.
    const auto fired = markers.markers[0]->animator->record().size();
    Tick(5);
    EXPECT_EQ(markers.markers[0]->animator->record().size(), fired);
    ThePlayer().reachedPerfect = false;
    Logic().colorIndex = 0;
}

TEST_F(HudWidgetsTest, HidingBeforeTheDelayedShowKeepsTheMarkersHidden) {
    GlassMarkers& markers = *Hud().glassMarkers.Get();
    markers.Hide(true);  // already hidden: nothing changes
    EXPECT_FALSE(markers.gameObject().activeSelf());
    markers.Show(true);
    // Half a second is before the delayed show is due. The 120 frames after Hide run past that
    // moment, so a show that was still pending would have appeared by then.
    Tick(60);
    markers.Hide(true);
    Tick(120);
    EXPECT_FALSE(markers.gameObject().activeSelf());
}

TEST_F(HudWidgetsTest, PainTextPicksFromThePhraseListOfItsKind) {
    EXPECT_FALSE(Hud().painTextAnimator->gameObject().activeSelf());
    Hud().ShowPainText(HudUI::PainType::Light);
    EXPECT_TRUE(Hud().painTextAnimator->gameObject().activeSelf());
    EXPECT_EQ(Hud().painText->text, "Ouch!");
    // Light draws from fingerCutPhrases and Heavy from gameOverPhrases.
    Hud().ShowPainText(HudUI::PainType::Heavy);
    EXPECT_EQ(Hud().painText->text, "Game over, finger gone");
    // An empty list must give an empty text: no pick from it, and no phrase left over from the
    // call before.
    resources->phrases.gameOverPhrases.clear();
    Hud().ShowPainText(HudUI::PainType::Heavy);
    EXPECT_EQ(Hud().painText->text, "");
}

TEST_F(HudWidgetsTest, LevelLabelAndBlendableList) {
    LevelUI& level = *Hud().levelUI.Get();
    EXPECT_EQ(level.levelText->text, "LEVEL 3");  // saved level 2 is the third
    // The label shows the saved level plus one. For the largest int that sum does not fit an int,
    // so it has to be computed in a wider type to read 2147483648.
    Var::gameSaveData.levelPack.overallLevel = std::numeric_limits<int>::max();
    level.Show();
    EXPECT_EQ(level.levelText->text, "LEVEL 2147483648");
    Var::gameSaveData.levelPack.overallLevel = 2;

    StageFruits& fruits = *Hud().stageFruits.Get();
    // Apple is listed twice on purpose: entries are not merged, so three blendables give three
    // elements.
    Logic().blendables = {apple, kiwi, apple};
    fruits.RefreshBlendableList();
    ASSERT_EQ(fruits.blendableElements.size(), 3u);
    // Padding of 15 at both ends, three elements of 100 and two gaps of 15 make 360.
    EXPECT_FLOAT_EQ(fruits.content->rect().height, 2 * 15 + 300 + 30);
    // The first element starts below the padding at -15, and the next ones follow at steps of 115,
    // an element plus a gap.
    const float ys[] = {-15, -130, -245};
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(fruits.blendableElements[static_cast<std::size_t>(i)]->rectTransform->anchoredPosition().y, ys[i]);
    EXPECT_EQ(fruits.currentBlendable.Get(), fruits.blendableElements[0].Get());
    EXPECT_EQ(fruits.blendableElements[1]->status, BlendableUIElement::BlendableStatus::Ready);
    // With one blendable blended, element 0 changes status but stays in the list, and the current
    // one moves on to index 1.
    Logic().blendedCount = 1;
    fruits.SetNextBlendable();
    EXPECT_EQ(fruits.blendableElements[0]->status, BlendableUIElement::BlendableStatus::Blended);
    EXPECT_EQ(fruits.currentBlendable.Get(), fruits.blendableElements[1].Get());
}

}  // namespace
}  // namespace uitest
