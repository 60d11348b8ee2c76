// The shipped scene as drawn: a widget the game hides with its animation leaves the picture as if
// it had never been shown, and an opened curtain leaves no trace of its colour.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gameplay/GameSceneFixture.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/ScreenCapture.h"
#include "platform/UI.h"
#include "ui/GameUI.h"
#include "ui/HudUI.h"
#include "ui/InGameScreen.h"
#include "ui/SelectionWidgets.h"
#include "ui/ShutterUI.h"
#include "ui/StageProgressionUI.h"

namespace uitest {
namespace {

using gameplaytest::GameSceneTest;

constexpr int W = 270, H = 480;

class HiddenWidgetsPictureTest : public GameSceneTest {
protected:
    // Screen() reads The::gameUI, so the scene has to be loaded before a test uses it. The 60
    // ticks, half a second at 120 a second, let the page run on before a picture is taken.
    void SetUp() override {
        GameSceneTest::SetUp();
        StartUp(2);
        LoadGame();
        Logic().SetGameState(GameLogic::GameState::Gameplay, false);  // opens the in-play page
        Tick(60);
    }
    InGameScreen& Screen() { return *The::gameUI->ingameScreen.Get(); }
    engine::CapturedImage Picture() {
        auto picture = capture.Render(W, H, nullptr, nullptr);
        EXPECT_TRUE(picture);
        return picture ? *picture : engine::CapturedImage{};
    }
    // The pixels of a screen rectangle (origin bottom-left) in a picture.
    static std::vector<std::array<uint8_t, 3>> Pixels(const engine::CapturedImage& p, const engine::Rect& r) {
        // Rectangles come in screen units and the picture is W by H, so each axis gets its own
        // factor.
        const float sx = static_cast<float>(W) / static_cast<float>(engine::Screen::width());
        const float sy = static_cast<float>(H) / static_cast<float>(engine::Screen::height());
        std::vector<std::array<uint8_t, 3>> out;
        // Picture rows count down from the top, so the rectangle's upper edge gives the first row.
        // With sy = 0.25, a rectangle from y 400 to 800 covers rows 280 to 379. Clamping keeps
        // indices inside the picture, and a rectangle wholly outside yields an empty result.
        for (int y = std::max(0, static_cast<int>(H - r.yMax() * sy)); y < std::min(H, static_cast<int>(H - r.yMin() * sy)); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin() * sx)); x < std::min(W, static_cast<int>(r.xMax() * sx)); ++x)
                out.push_back(p.At(x, y));
        return out;
    }
    engine::ScreenCapture capture;
};

// The functions look the widget up when called, because the scene's objects exist only after
// SetUp.
struct HideCase {
    const char* name;
    std::function<engine::SceneObject*(InGameScreen&)> widget;
    std::function<void(InGameScreen&)> show, hide;
};

void Trigger(engine::Animator* animator, const char* trigger) {
    if (!animator) return;
    // The object is switched on first, so the trigger goes to an active animator.
    animator->gameObject().SetActive(true);
    animator->SetTrigger(trigger);
}

TEST_F(HiddenWidgetsPictureTest, AWidgetHiddenByItsAnimationLeavesThePictureAsIfNeverShown) {
    const std::vector<HideCase> cases{
        {"glass choice", [](InGameScreen& s) { return &s.glassSelect->gameObject(); },
         [](InGameScreen& s) { s.glassSelect->Show(); }, [](InGameScreen& s) { s.glassSelect->Hide(true); }},
        {"order cards", [](InGameScreen&) { return &The::gameUI->hud->stageProgression->gameObject(); },
         [](InGameScreen&) { The::gameUI->hud->stageProgression->Show(0); },
         [](InGameScreen&) { The::gameUI->hud->stageProgression->Hide(); }},
        {"level header", [](InGameScreen& s) { return &s.completeHeaderAnimator->gameObject(); },
         [](InGameScreen& s) {
             s.completeHeaderText->text = "Banana Split";
             Trigger(s.completeHeaderAnimator.Get(), "Open");
         },
         [](InGameScreen& s) { s.completeHeaderAnimator->SetTrigger("Close"); }},
        {"delete button", [](InGameScreen& s) { return &s.deleteCocktailButtonAnimator->gameObject(); },
         [](InGameScreen& s) { Trigger(s.deleteCocktailButtonAnimator.Get(), "Open"); },
         [](InGameScreen& s) { s.deleteCocktailButtonAnimator->SetTrigger("Close"); }},
    };
    // The cases share one scene. Each ends with its widget inactive, which keeps it out of the
    // pictures of the cases after it.
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* widget = c.widget(Screen());
        ASSERT_TRUE(widget);
        c.show(Screen());
        Tick(180);
        // Measured once while shown and reused for all three pictures, so they compare pixel for
        // pixel even if hiding moves or scales the widget.
        const engine::Rect place = widget->GetComponent<engine::RectTransform>()->GetScreenRect();
        const auto shown = Pixels(Picture(), place);
        // Two empty vectors are equal, so without this check an off-screen widget would pass the
        // final comparison.
        ASSERT_FALSE(shown.empty());
        c.hide(Screen());
        Tick(180);
        const auto hidden = Pixels(Picture(), place);
        // Deactivating the object gives the reference picture; whatever the hide animation left
        // visible makes the two differ.
        widget->SetActive(false);
        Tick(2);
        const auto without = Pixels(Picture(), place);
        EXPECT_NE(shown, without);  // it was drawn while shown
        EXPECT_EQ(hidden, without);
    }
}

TEST_F(HiddenWidgetsPictureTest, AnOpenedCurtainLeavesNoPixelOfItsColour) {
    // Counts the pixels within 12 of either cloth shade on every channel. Red 120 misses the full
    // shade (20 away from 140) but fits the fold (5.2 away from 114.8).
    auto curtainPixels = [&] {
        const engine::CapturedImage p = Picture();
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const auto c = p.At(x, y);
                // The cloth is the curtain colour with darker folds (0.82 of it).
                for (const float shade : {1.0f, 0.82f}) {
                    if (std::abs(c[0] - 140 * shade) < 12 && std::abs(c[1] - 26 * shade) < 12 &&
                        std::abs(c[2] - 31 * shade) < 12) {
                        ++n;
                        break;
                    }
                }
            }
        return n;
    };
    ShutterUI& shutter = *The::gameUI->shutterUI;
    shutter.CloseHorizontal(true);
    Tick(30);  // a quarter of a second: moving, half covered
    const int moving = curtainPixels();
    // Of 129600 pixels, between 25920 and 116640 must match. The lower bound also proves that the
    // counter recognises the cloth, without which the final zero would mean nothing.
    EXPECT_GT(moving, W * H / 5);
    EXPECT_LT(moving, W * H * 9 / 10);
    Tick(60);
    EXPECT_GT(curtainPixels(), W * H * 95 / 100);
    shutter.OpenHorizontal();
    Tick(90);
    // Exactly zero also requires that nothing else in the scene is drawn within the tolerance of
    // these two shades.
    EXPECT_EQ(curtainPixels(), 0);
}

}  // namespace
}  // namespace uitest
