// Layout on change: which rectangles a frame lays out again, and the registry of raycasters.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks when rectangles are laid out again, and where they end up, on a small tree: a canvas
// holding a centred 400 x 200 parent, with a stretched child and a corner box inside it. SetUp
// ends with a Tick, so each test starts from a finished layout, changes something, runs another
// frame and looks at the result. layoutCount tells whether a rectangle was laid out and
// GetScreenRect where it is. Reading a rectangle can itself lay it out, so counts must be checked
// before rectangles are read. The last test leaves layout aside and follows which raycasters the
// event system asks.
class UiLayoutTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::Reset();
        canvasObject = Make("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        Make("EventSystem")->AddComponent<EventSystem>();
        parent = Rect("Parent", canvasObject->transform(), {0, 0}, {400, 200});
        // Stretched over the parent with a 10-unit margin, and a small box in its corner.
        fill = Rect("Fill", parent->transform(), {0, 0}, {-20, -20});
        // With anchors on the parent's opposite corners, sizeDelta is added to the parent's size:
        // 400 x 200 with -20 gives 380 x 180.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        corner = Rect("Corner", parent->transform(), {-5, -5}, {20, 10});
        // Anchor and pivot are both the upper right corner, so the (-5, -5) offset is measured
        // from there: the parent ends at (740, 1060), the box at (735, 1055), and it starts at
        // (715, 1045).
        corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
        Tick();
    }
    // Some tests change the screen size, which is shared state, so it is put back for whatever
    // runs next.
    void TearDown() override {
        Screen::Reset();
        EngineFixture::TearDown();
    }

    // Inside the fixture this name hides the engine's rectangle type, which is why the tests write
    // engine::Rect in full.
    RectTransform* Rect(const std::string& name, Transform& under, Vector2 pos, Vector2 size) {
        auto* rt = Make(name, &under)->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        // The image gives a raycast something to hit; the raycaster test relies on it.
        rt->gameObject().AddComponent<Image>();
        return rt;
    }
    // The order canvas, parent, fill, corner is what the indices 0 to 3 refer to in the test of
    // the unchanged tree.
    std::vector<int> Counts() const {
        return {canvasObject->GetComponent<RectTransform>()->layoutCount(), parent->layoutCount(),
                fill->layoutCount(), corner->layoutCount()};
    }

    SceneObject* canvasObject = nullptr;
    RectTransform* parent = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* corner = nullptr;
};

TEST_F(UiLayoutTest, AChangedParentLaysOutItsChildrenAgain) {
    struct Case {
        const char* label;
        std::function<void(RectTransform&)> change;
        engine::Rect fill, corner;  // screen rectangles after the next frame
    };
    // Four cases shift the parent's centre by (100, 50) to (640, 1010) in different ways, so they
    // expect the same result: fill starts at 640 - 200 + 10 = 450 and 1010 - 100 + 10 = 920. The
    // wider parent starts at 340, which puts fill at 350.
    const std::vector<Case> cases = {
        {"anchored position", [](RectTransform& p) { p.SetAnchoredPosition({100, 50}); },
         {450, 920, 380, 180}, {815, 1095, 20, 10}},
        {"moved through its Transform", [](RectTransform& p) { p.transform().SetLocalPosition({100, 50, 0}); },
         {450, 920, 380, 180}, {815, 1095, 20, 10}},
        {"new size", [](RectTransform& p) { p.sizeDelta = {600, 200}; }, {350, 920, 580, 180}, {915, 1095, 20, 10}},
        {"new pivot", [](RectTransform& p) { p.pivot = {0, 0}; }, {450, 920, 380, 180}, {815, 1095, 20, 10}},
        {"new parent", [&](RectTransform& p) {
             auto* holder = Rect("Holder", canvasObject->transform(), {100, 50}, {10, 10});
             p.transform().SetParent(&holder->transform(), false);
             p.SetAnchoredPosition({0, 0});
         },
         {450, 920, 380, 180}, {815, 1095, 20, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Undoes the previous case, including a changed parent, so that the cases do not depend on
        // each other.
        parent->transform().SetParent(&canvasObject->transform(), false);
        parent->pivot = {0.5f, 0.5f};
        parent->sizeDelta = {400, 200};
        parent->SetAnchoredPosition({0, 0});
        // Set before the settling Tick, so that the pivot is the one thing that changes
        // afterwards. The centre is then at (440, 910); with pivot (0, 0) that point becomes the
        // lower left corner, and the parent covers 440 to 840.
        if (c.label == std::string("new pivot")) parent->SetAnchoredPosition({-100, -50});
        Tick();
        const int fillBefore = fill->layoutCount(), cornerBefore = corner->layoutCount();
        c.change(*parent);
        if (c.label == std::string("new size")) parent->SetAnchoredPosition({100, 50});
        Tick();
        EXPECT_GT(fill->layoutCount(), fillBefore);
        EXPECT_GT(corner->layoutCount(), cornerBefore);
        EXPECT_EQ(fill->GetScreenRect(), c.fill);
        EXPECT_EQ(corner->GetScreenRect(), c.corner);
    }
}

TEST_F(UiLayoutTest, AnUnchangedTreeIsNotLaidOutAgain) {
    const std::vector<int> before = Counts();
    Tick(5);  // reading rectangles lays out nothing
    EXPECT_EQ(corner->GetScreenRect(), (engine::Rect{715, 1045, 20, 10}));
    EXPECT_EQ(Counts(), before);

    // A change below the parent leaves the parent and its other child alone.
    corner->sizeDelta = {40, 10};
    Tick();
    const std::vector<int> after = Counts();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], before[2]);
    // Exactly one more: a single change must not lay the box out twice in a frame.
    EXPECT_EQ(after[3], before[3] + 1);
}

TEST_F(UiLayoutTest, AHiddenCanvasQueuesNothingAndIsLaidOutWhenShownOrRead) {
    // Another root canvas keeps running its pass while this one is hidden.
    SceneObject* other = Make("OtherCanvas");
    other->AddComponent<RectTransform>();
    other->AddComponent<Canvas>();
    Tick();
    struct Case {
        const char* label;
        std::function<void(bool)> show;
    };
    const std::vector<Case> cases = {
        {"object inactive", [&](bool on) { canvasObject->SetActive(on); }},
        {"canvas disabled", [&](bool on) { canvasObject->GetComponent<Canvas>()->SetEnabled(on); }},
    };
    // Grows to 500 and then 600, so each case brings a size that the tree has not been laid out
    // with before.
    float width = 400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.show(false);
        width += 100;
        parent->sizeDelta = {width, 200};
        corner->sizeDelta = {30, 10};
        Tick(3);
        // After three frames nothing below the hidden canvas may be waiting in the queue, though
        // the parent and the corner box were both changed.
        auto& queue = Engine::Current().layoutQueue();
        EXPECT_TRUE(std::none_of(queue.begin(), queue.end(), [&](Transform* t) {
            return t->IsChildOf(canvasObject->transform());
        }));
        // Shown again, the next pass lays out what changed while hidden, unread.
        const int fillBefore = fill->layoutCount();
        c.show(true);
        Tick();
        EXPECT_GT(fill->layoutCount(), fillBefore);
        // For width 500 the parent starts at 540 - 250 = 290, so fill starts at 300 and is 480
        // wide.
        EXPECT_EQ(fill->GetScreenRect(), (engine::Rect{540 - width / 2 + 10, 870, width - 20, 180}));

        // Read while hidden, a rectangle is laid out at once.
        c.show(false);
        parent->sizeDelta = {width, 300};
        Tick();
        // The frame before has passed the hidden canvas by, so this read must do the layout
        // itself: 300 - 20 = 280.
        EXPECT_EQ(fill->rect().height, 280);
        c.show(true);
        parent->sizeDelta = {width, 200};
        corner->sizeDelta = {20, 10};
        Tick();
    }
}

TEST_F(UiLayoutTest, ANewScreenSizeReachesEveryRectangleAtTheNextPass) {
    canvasObject->AddComponent<CanvasScaler>();  // 1080 x 1920, match width
    Screen::SetResolution(540, 960);
    Tick();
    // Half the reference width gives scale 540 / 1080 = 0.5, which halves each number of the
    // unscaled {350, 870, 380, 180}. The canvas keeps its 1080 units of width.
    EXPECT_EQ(fill->GetScreenRect(), (engine::Rect{175, 435, 190, 90}));
    EXPECT_EQ(canvasObject->GetComponent<RectTransform>()->rect().width, 1080);
}

TEST_F(UiLayoutTest, TheScalerFollowsEveryChangeOfScreenReferenceAndMatch) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();  // 1080 x 1920, match width
    auto* canvas = canvasObject->GetComponent<Canvas>();
    struct Step {
        int width, height;
        Vector2 reference;
        float match;
        float scale;
    };
    // Match 0 takes the width ratio and match 1 the height ratio: 540 x 1920 against 1080 x 1920
    // gives 0.5 or 1, and against 540 x 960 by height 1920 / 960 = 2. The third step changes the
    // height alone and must leave the scale at 0.5.
    for (const Step& s : {Step{1080, 1920, {1080, 1920}, 0, 1}, Step{540, 960, {1080, 1920}, 0, 0.5f},
                          Step{540, 1920, {1080, 1920}, 0, 0.5f}, Step{540, 1920, {1080, 1920}, 1, 1},
                          Step{540, 1920, {540, 960}, 1, 2}, Step{540, 1920, {1080, 1920}, 1, 1},
                          Step{1080, 1920, {1080, 1920}, 0, 1}}) {
        Screen::SetResolution(s.width, s.height);
        scaler->referenceResolution = s.reference;
        scaler->matchWidthOrHeight = s.match;
        // Both factors are read before the Tick, so they must follow the new values at once; the
        // canvas's transform is checked after the frame.
        EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(), s.scale) << s.width << "x" << s.height << " match " << s.match;
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), s.scale);
        Tick();
        EXPECT_FLOAT_EQ(canvasObject->transform().localScale().x, s.scale);
    }
}

TEST_F(UiLayoutTest, ARootCanvasDisturbedBetweenFramesIsPlacedAgainAtTheNextPass) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();  // 1080 x 1920 on a 1080 x 1920 screen
    RectTransform* root = canvasObject->GetComponent<RectTransform>();
    Transform& t = canvasObject->transform();
    Tick();
    const engine::Rect placed = fill->GetScreenRect();
    struct Case {
        const char* what;
        std::function<void()> disturb;
    };
    const Case cases[] = {
        {"moved", [&] { t.SetLocalPosition({10, 20, 0}); }},
        {"turned", [&] { t.SetLocalRotation(Quaternion::Euler(0, 0, 30)); }},
        {"scaled", [&] { t.SetLocalScale({2, 2, 2}); }},
        {"resized", [&] { root->sizeDelta = {300, 300}; }},
        {"re-anchored", [&] { root->anchorMin = {0.5f, 0.5f}; }},
        {"re-pivoted", [&] { root->pivot = {0, 0}; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Tick();  // a quiet frame first: the canvas is found in place
        k.disturb();
        Tick();
        EXPECT_EQ(t.localPosition(), (Vector3{540, 960, 0}));
        EXPECT_EQ(t.localScale(), Vector3::one());
        EXPECT_EQ(root->sizeDelta.value(), (Vector2{1080, 1920}));
        // The root's rotation, anchors and pivot are not checked directly; they show in where the
        // child ends up.
        EXPECT_EQ(fill->GetScreenRect(), placed);
    }
    // The scaler switched off, then a constant scale: each takes effect at the next pass.
    Screen::SetResolution(540, 960);
    Tick();
    scaler->SetEnabled(false);
    Tick();
    EXPECT_EQ(t.localScale(), Vector3::one());
    Tick();
    scaler->SetEnabled(true);
    Tick();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 0.25f;
    Tick();
    // At 0.25 pixels per unit, covering 540 x 960 pixels takes 540 / 0.25 = 2160 by 960 / 0.25 =
    // 3840 units.
    EXPECT_EQ(t.localScale(), (Vector3{0.25f, 0.25f, 0.25f}));
    EXPECT_EQ(root->sizeDelta.value(), (Vector2{2160, 3840}));
    // The scaler destroyed: one canvas unit is a pixel again.
    Destroy(scaler);
    Tick(2);
    EXPECT_EQ(t.localScale(), Vector3::one());
    EXPECT_EQ(root->sizeDelta.value(), (Vector2{540, 960}));
}

TEST_F(UiLayoutTest, ARaycasterEnabledMidFrameIsSeenFromTheNextRaycast) {
    SceneObject* top = Make("TopCanvas");
    top->AddComponent<RectTransform>();
    // A higher order than the fixture's canvas, so once its raycaster is on, the popup's hit must
    // come first.
    top->AddComponent<Canvas>()->sortingOrder = 5;
    auto* raycaster = top->AddComponent<GraphicRaycaster>();
    raycaster->SetEnabled(false);
    SceneObject* popup = &Rect("Popup", top->transform(), {0, 0}, {100, 100})->gameObject();
    Tick();

    const PointerEventData centre{{540, 960}, -1};
    std::vector<RaycastResult> hits;
    EventSystem::current()->RaycastAll(centre, hits);
    ASSERT_FALSE(hits.empty());
    // The popup lies under the pointer too, but its raycaster is off. Fill comes before its parent
    // because children are drawn on top.
    EXPECT_EQ(hits.front().gameObject, &fill->gameObject());

    // No Tick follows, so the change has to reach the very next cast without waiting for a frame.
    raycaster->SetEnabled(true);
    EventSystem::current()->RaycastAll(centre, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, popup);

    top->SetActive(false);
    EventSystem::current()->RaycastAll(centre, hits);
    ASSERT_FALSE(hits.empty());
    // The vector still held the popup's hit from the cast before, so this also shows that a cast
    // replaces old results instead of adding to them.
    EXPECT_EQ(hits.front().gameObject, &fill->gameObject());
}

}  // namespace
