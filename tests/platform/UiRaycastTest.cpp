// UI layout, the raycaster's order and filters, and the event system's click rules.

#include <gtest/gtest.h>

#include <memory>

#include "platform/Input.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks where UI rectangles land on the screen, which of them a raycast hits and in what order,
// and when a press and release count as a click. Each test starts from a root canvas with a
// raycaster, plus an event system, and adds panels and buttons beneath it. Layout tests read the
// computed rectangles straight away, while pointer tests script steps on the shared `input` driver
// and then call Tick so that frames act on them. Screen and Input are static, so the fixture
// resets both around each test.
class UiTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::Reset();
        Input::Reset();
        input = std::make_shared<ScriptedInput>();
        // The engine and the fixture share this driver, so whatever a test scripts through `input`
        // is what the event system reads.
        Input::SetDriver(input);
        canvasObject = Make("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        Make("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        // Puts the static state back before the base fixture goes down.
        // ScalerKeepsTheReferenceLayoutOnOtherScreens changes the resolution and relies on this to
        // undo it.
        Input::Reset();
        Screen::Reset();
        EngineFixture::TearDown();
    }

    // A rectangle with an image, centred on its anchors at `pos`.
    SceneObject* Panel(const std::string& name, Transform& parent, Vector2 pos, Vector2 size) {
        // The anchors stay at their default, the parent's centre, so `pos` is the offset from
        // there to the panel's own centre. Tests that need other anchors set them afterwards.
        SceneObject* o = Make(name, &parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        o->AddComponent<Image>();
        return o;
    }
    // A clickable button that counts its clicks.
    Button* MakeButton(const std::string& name, Transform& parent, Vector2 pos, int* clicks) {
        // At (0, 0) on the root canvas the button covers x 440 to 640 and y 910 to 1010. The
        // listener keeps the raw `clicks` pointer, so the counter must live as long as the button
        // can be clicked.
        Button* b = Panel(name, parent, pos, {200, 100})->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Scripts the whole gesture before any frame runs, then ticks often enough for press, move and
    // release to be handled. Equal `down` and `up` give a click without movement.
    void Click(Vector2 down, Vector2 up) {
        input->Press(down);
        input->Move(up);
        input->Release();
        Tick(3);
    }
    static constexpr Vector2 CENTRE{540, 960};  // screen centre: anchored (0, 0) on the root canvas

    std::shared_ptr<ScriptedInput> input;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiTest, LayoutPlacesRectanglesOnTheScreen) {
    SceneObject* panel = Panel("Panel", canvasObject->transform(), {100, -50}, {200, 100});
    // The canvas centre is (540, 960), so the panel's centre is (640, 910); taking off half of 200
    // x 100 gives the lower-left corner (540, 860).
    EXPECT_EQ(panel->GetComponent<RectTransform>()->GetScreenRect(), (Rect{540, 860, 200, 100}));

    // Anchored to the parent's top-right corner, pivot at its own top-right.
    SceneObject* corner = Make("Corner", &panel->transform());
    auto* rt = corner->AddComponent<RectTransform>();
    // With anchors and pivot all at (1, 1), the position is measured from the panel's corner (740,
    // 960) to this rectangle's own top-right. That puts the top-right at (735, 955), and 20 x 10
    // less gives (715, 945).
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->sizeDelta = {20, 10};
    rt->SetAnchoredPosition({-5, -5});
    EXPECT_EQ(rt->GetScreenRect(), (Rect{715, 945, 20, 10}));

    // Stretched to the parent with 10 units of margin; follows when the parent grows.
    SceneObject* fill = Make("Fill", &panel->transform());
    auto* frt = fill->AddComponent<RectTransform>();
    frt->anchorMin = {0, 0};
    frt->anchorMax = {1, 1};
    // When the anchors are apart, sizeDelta is added to the span between them: 200 - 20 = 180 wide
    // and 100 - 20 = 80 high, centred in the panel.
    frt->sizeDelta = {-20, -20};
    EXPECT_EQ(frt->GetScreenRect(), (Rect{550, 870, 180, 80}));
    // The panel grows about its central pivot at x = 640 and now spans 440 to 840. The stretched
    // child becomes 400 - 20 = 380 wide, while the corner child keeps its size and moves to 840 -
    // 5 - 20 = 815.
    panel->GetComponent<RectTransform>()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400);
    EXPECT_EQ(frt->GetScreenRect(), (Rect{450, 870, 380, 80}));
    EXPECT_EQ(rt->GetScreenRect(), (Rect{815, 945, 20, 10}));

    // Scale of the transform scales the rectangle about the pivot.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(panel->GetComponent<RectTransform>()->GetScreenRect(), (Rect{540, 885, 200, 50}));
}

TEST_F(UiTest, MovingTheTransformBecomesTheAnchoredPosition) {
    SceneObject* panel = Panel("Panel", canvasObject->transform(), {0, 0}, {100, 100});
    auto* rt = panel->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};  // bottom-left of the canvas
    rt->SetAnchoredPosition({60, 70});
    EXPECT_EQ(panel->transform().position(), (Vector3{60, 70, 0}));  // world = screen pixels
    // Moving the transform must be carried back into the anchored position. With the anchors at
    // the canvas origin the two are equal, and half the size of 100 x 100 taken off gives the
    // corner (250, 350).
    panel->transform().SetPosition({300, 400, 0});
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{300, 400}));
    EXPECT_EQ(rt->GetScreenRect(), (Rect{250, 350, 100, 100}));
}

TEST_F(UiTest, ScalerKeepsTheReferenceLayoutOnOtherScreens) {
    canvasObject->AddComponent<CanvasScaler>();  // 1080 x 1920, match width
    // The width is matched, so the factor is 540 / 1080 = 0.5.
    Screen::SetResolution(540, 960);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    SceneObject* panel = Panel("Panel", canvasObject->transform(), {100, 0}, {200, 100});
    // Position and size are both halved: the centre lies at 270 + 50 = 320 across and 480 up, and
    // the size is 100 x 50. The canvas's own rect stays 1080 units wide, because it is measured
    // before scaling.
    EXPECT_EQ(panel->GetComponent<RectTransform>()->GetScreenRect(), (Rect{270, 455, 100, 50}));
    EXPECT_EQ(canvasObject->GetComponent<RectTransform>()->rect().width, 1080);
}

TEST_F(UiTest, RaycastReturnsTopMostFirstAndSkipsWhatCannotBeHit) {
    Transform& root = canvasObject->transform();
    // All the panels except NotHere cover the centre, so each one missing from the hits is left
    // out by its own filter and not by its position.
    SceneObject* below = Panel("Below", root, {0, 0}, {300, 300});
    SceneObject* above = Panel("Above", root, {0, 0}, {100, 100});
    SceneObject* child = Panel("Child", below->transform(), {0, 0}, {50, 50});
    Panel("NotHere", root, {400, 0}, {100, 100});
    SceneObject* off = Panel("Off", root, {0, 0}, {100, 100});
    off->SetActive(false);
    // NoTarget and PassThrough are later siblings and would come out on top if they counted. One
    // is excluded by its image's flag, the other by its group.
    Panel("NoTarget", root, {0, 0}, {100, 100})->GetComponent<Image>()->raycastTarget = false;
    SceneObject* passGroup = Panel("PassThrough", root, {0, 0}, {100, 100});
    passGroup->AddComponent<CanvasGroup>()->blocksRaycasts = false;

    // Asks this one raycaster directly, so neither a frame nor pointer input is needed.
    const auto hits = canvasObject->GetComponent<GraphicRaycaster>()->Raycast(CENTRE);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, above);  // later sibling draws over the earlier one and its child
    EXPECT_EQ(hits[1].gameObject, child);
    EXPECT_EQ(hits[2].gameObject, below);
}

TEST_F(UiTest, HigherCanvasSortingOrderIsOnTop) {
    // A second root canvas needs its own raycaster to take part; RaycastAll then merges the hits
    // of both canvases into one list.
    SceneObject* top = Make("TopCanvas");
    top->AddComponent<RectTransform>();
    top->AddComponent<Canvas>()->sortingOrder = 5;
    top->AddComponent<GraphicRaycaster>();
    SceneObject* popup = Panel("Popup", top->transform(), {0, 0}, {100, 100});
    // Made later, but on the lower canvas.
    SceneObject* page = Panel("Page", canvasObject->transform(), {0, 0}, {100, 100});

    std::vector<RaycastResult> hits;
    EventSystem::current()->RaycastAll({CENTRE, -1}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, popup);
    EXPECT_EQ(hits[1].gameObject, page);
}

TEST_F(UiTest, PressAndReleaseOnTheSameButtonClicksOnce) {
    int a = 0, b = 0;
    MakeButton("A", canvasObject->transform(), {0, 0}, &a);
    // B covers y 1210 to 1310, well clear of A, so the centre lies over A only and the centre +
    // (0, 300) over B only.
    MakeButton("B", canvasObject->transform(), {0, 300}, &b);
    Click(CENTRE, CENTRE + Vector2{50, 0});  // moving within the button still clicks
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    Click(CENTRE, CENTRE + Vector2{0, 300});  // started on A, ended on B: neither
    Click(CENTRE + Vector2{0, 300}, CENTRE);  // and the other way round
    Click(CENTRE, {10, 10});                  // released over nothing
    // The counters are not reset after the first click, so an unchanged 1 and 0 mean that none of
    // the three gestures clicked.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(UiTest, SwitchedOffControlsCatchThePressButDoNotClick) {
    int under = 0, blocked = 0, restored = 0, off = 0;
    MakeButton("Under", canvasObject->transform(), {0, 0}, &under);
    // This panel is a later sibling of Under and covers it. Its group switches off the buttons
    // inside it but still blocks raycasts.
    SceneObject* panel = Panel("Panel", canvasObject->transform(), {0, 0}, {1000, 1000});
    panel->AddComponent<CanvasGroup>()->interactable = false;
    MakeButton("Blocked", panel->transform(), {0, 0}, &blocked);
    SceneObject* inner = Panel("Inner", panel->transform(), {0, 300}, {300, 300});
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    // Cuts Inner off from the panel's group, so Restored is interactable again although an
    // ancestor group is not.
    innerGroup->ignoreParentGroups = true;
    MakeButton("Restored", inner->transform(), {0, 0}, &restored);
    // Off sits over the panel but is not its child, so its own flag is tested here and not the
    // group's.
    MakeButton("Off", canvasObject->transform(), {0, -300}, &off)->interactable = false;

    Click(CENTRE, CENTRE);
    EXPECT_EQ(blocked, 0);
    EXPECT_EQ(under, 0);  // the group does not let the press through to the button below
    Click(CENTRE + Vector2{0, 300}, CENTRE + Vector2{0, 300});
    EXPECT_EQ(restored, 1);
    Click(CENTRE + Vector2{0, -300}, CENTRE + Vector2{0, -300});
    EXPECT_EQ(off, 0);
}

TEST_F(UiTest, ButtonGoneBeforeTheReleaseIsNotClicked) {
    int clicks = 0;
    Button* b = MakeButton("A", canvasObject->transform(), {0, 0}, &clicks);
    input->Press(CENTRE);
    // This frame takes in the press while the button still exists. The next Tick completes the
    // destruction, so the release finds its pressed object gone, and `b` must not be used from
    // there on.
    Tick();
    Destroy(&b->gameObject());
    Tick();
    input->Release();
    Tick(2);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, PointerOverAnswersForTheCurrentPointer) {
    Panel("Panel", canvasObject->transform(), {0, 0}, {100, 100});
    input->Move(CENTRE);
    Tick();
    EventSystem* es = EventSystem::current();
    ASSERT_NE(es, nullptr);
    // This first question matters for the rest of the test: the later checks read LastPointerHit
    // after a Tick alone and depend on the hit being refreshed each frame once someone has asked.
    EXPECT_TRUE(es->IsPointerOverGameObject());
    EXPECT_EQ(es->LastPointerHit()->name, "Panel");
    input->Move({5, 5});
    Tick();
    EXPECT_FALSE(es->IsPointerOverGameObject());
    EXPECT_EQ(es->LastPointerHit(), nullptr);
    // Once asked, the answer follows the UI under a resting pointer too, with no button held.
    SceneObject* corner = Panel("Corner", canvasObject->transform(), {-535, -955}, {10, 10});
    Tick();
    EXPECT_EQ(es->LastPointerHit(), corner);
    corner->SetActive(false);
    Tick();
    EXPECT_EQ(es->LastPointerHit(), nullptr);
}

TEST_F(UiTest, APressOnAControlThatAppearedUnderARestingPointerClicksIt) {
    // No frame casts while the pointer rests unpressed; the press itself must.
    input->Move(CENTRE);
    Tick(3);
    int clicks = 0;
    MakeButton("Late", canvasObject->transform(), {0, 0}, &clicks);
    // Nothing in this test asks whether the pointer is over the UI, so these frames must not be
    // counted on to notice the new button.
    Tick(3);
    input->Press(CENTRE);
    Tick();
    input->Release();
    Tick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, GroupsAndImagesClampTheirValues) {
    SceneObject* o = Panel("Panel", canvasObject->transform(), {0, 0}, {10, 10});
    auto* outer = canvasObject->AddComponent<CanvasGroup>();
    auto* inner = o->AddComponent<CanvasGroup>();
    // Alpha is held within 0 to 1, so 2 is stored as 1. The effective value multiplies along the
    // parents: 1 x 0.5 = 0.5, and later 0 x 0.5 = 0.
    outer->SetAlpha(2);
    inner->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(outer->alpha(), 1);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*o), 0.5f);
    outer->SetAlpha(-1);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*o), 0);
    auto* image = o->GetComponent<Image>();
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    image->SetFillAmount(-0.1f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
}

TEST_F(UiTest, ScrollRectMovesItsContent) {
    SceneObject* view = Panel("View", canvasObject->transform(), {0, 0}, {200, 200});
    SceneObject* content = Panel("Content", view->transform(), {0, 0}, {200, 600});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    // The view spans y 860 to 1060 and the content 660 to 1260, so 200 units stick out at either
    // end and the position is halfway.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    scroll->SetVerticalNormalizedPosition(1);  // top
    // At 1 the content's top edge meets the view's top at 1060; at 0 its bottom edge meets the
    // view's bottom at 860.
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->GetScreenRect().yMax(), 1060);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->GetComponent<RectTransform>()->GetScreenRect().yMin(), 860);
    // The content is exactly as wide as the view, so there is no horizontal travel, and x is
    // reported as 0.
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 0);
}

}  // namespace
