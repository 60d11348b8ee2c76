// Which canvas a rectangle belongs to, after the canvas tree changes under it: a reparent, a
// canvas added above, a canvas destroyed. The answer is kept between frames, so each change must
// reach the next layout pass and the next raycast.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Rendering.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class UiCanvasTreeTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::Reset();  // 1080 x 1920
        plain = RootCanvas("Plain", 1);
        doubled = RootCanvas("Doubled", 2);
        panel = Panel("Panel", plain->transform(), {100, 0}, {100, 100});
        inner = Panel("Inner", panel->transform(), {0, 0}, {-20, -20});
        inner->anchorMin = {0, 0};
        inner->anchorMax = {1, 1};
        Tick();
    }
    void TearDown() override {
        Screen::Reset();
        EngineFixture::TearDown();
    }

    // A screen-space root canvas drawn at `scale` pixels per unit.
    Canvas* RootCanvas(const std::string& name, float scale) {
        SceneObject* o = Make(name);
        o->AddComponent<RectTransform>();
        auto* scaler = o->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        scaler->scaleFactor = scale;
        o->AddComponent<GraphicRaycaster>();
        return o->AddComponent<Canvas>();
    }
    RectTransform* Panel(const std::string& name, Transform& under, Vector2 pos, Vector2 size) {
        auto* rt = Make(name, &under)->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        rt->gameObject().AddComponent<Image>();
        return rt;
    }
    // The objects the raycaster of `canvas` hits at a screen point, top-most first.
    static std::vector<SceneObject*> Hits(const Canvas& canvas, Vector2 point) {
        std::vector<SceneObject*> out;
        for (const RaycastResult& r : canvas.GetComponent<GraphicRaycaster>()->Raycast(point))
            out.push_back(r.gameObject.Get());
        return out;
    }

    static std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
        std::vector<std::string> out;
        for (const SceneObject* o : objects) out.push_back(o ? o->name : "(gone)");
        return out;
    }

    Canvas* plain = nullptr;
    Canvas* doubled = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* inner = nullptr;
};

TEST_F(UiCanvasTreeTest, ATreeMovedToAnotherCanvasIsLaidOutAndHitThere) {
    ASSERT_EQ(inner->GetScreenRect(), (engine::Rect{600, 920, 80, 80}));
    EXPECT_EQ(Hits(*plain, {640, 960}), (std::vector<SceneObject*>{&inner->gameObject(), &panel->gameObject()}));

    // Changed while its canvas is hidden, it waits for that canvas's pass...
    plain->gameObject().SetActive(false);
    inner->sizeDelta = {-40, -40};
    const int before = inner->layoutCount();
    Tick();
    EXPECT_EQ(inner->layoutCount(), before);
    // ...until it is moved under a shown canvas, whose pass lays it out (not the read below).
    panel->transform().SetParent(&doubled->transform(), false);
    Tick();
    EXPECT_GT(inner->layoutCount(), before);
    EXPECT_EQ(inner->GetScreenRect(), (engine::Rect{680, 900, 120, 120}));
    EXPECT_EQ(inner->GetComponent<Image>()->canvas()->rootCanvas(), doubled);
    EXPECT_TRUE(Hits(*plain, {720, 960}).empty());
    EXPECT_EQ(Hits(*doubled, {720, 960}), (std::vector<SceneObject*>{&inner->gameObject(), &panel->gameObject()}));
}

TEST_F(UiCanvasTreeTest, ACanvasAddedOrDestroyedChangesWhichCanvasIsTheRoot) {
    // A canvas on the panel nests under the plain one; the plain one still lays the tree out.
    Canvas* nested = panel->gameObject().AddComponent<Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), plain);
    EXPECT_EQ(inner->GetComponent<Image>()->canvas(), nested);
    inner->sizeDelta = {-40, -40};
    int before = inner->layoutCount();
    Tick();
    EXPECT_GT(inner->layoutCount(), before);
    EXPECT_EQ(inner->GetScreenRect(), (engine::Rect{610, 930, 60, 60}));

    // A canvas put above the plain root takes the tree over.
    SceneObject* holder = Make("Holder");
    plain->transform().SetParent(&holder->transform(), false);
    Canvas* top = holder->AddComponent<Canvas>();
    EXPECT_FALSE(plain->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), top);
    EXPECT_EQ(plain->rootCanvas(), top);

    // Once it is destroyed the plain canvas is the root again and lays the tree out on its own.
    Destroy(top);
    Tick();
    EXPECT_TRUE(plain->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), plain);
    inner->sizeDelta = {-20, -20};
    before = inner->layoutCount();
    Tick();
    EXPECT_GT(inner->layoutCount(), before);
    EXPECT_EQ(inner->GetScreenRect(), (engine::Rect{600, 920, 80, 80}));
    EXPECT_EQ(Hits(*plain, {640, 960}), (std::vector<SceneObject*>{&inner->gameObject(), &panel->gameObject()}));
}

TEST_F(UiCanvasTreeTest, ADestroyedRootCanvasLeavesItsTreeToTheCanvasBelow) {
    Canvas* nested = panel->gameObject().AddComponent<Canvas>();
    Tick();
    Destroy(plain);
    Tick();
    EXPECT_TRUE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), nested);
    EXPECT_EQ(inner->GetComponent<Image>()->canvas()->rootCanvas(), nested);
    // The panel is now a root of its own: it covers the screen, and the inner rectangle with it.
    inner->sizeDelta = {-40, -40};
    const int before = inner->layoutCount();
    Tick();
    EXPECT_GT(inner->layoutCount(), before);
    EXPECT_EQ(inner->GetScreenRect(), (engine::Rect{20, 20, 1040, 1880}));
}

TEST_F(UiCanvasTreeTest, ARaycastSeesEveryChangeToTheTreeSinceTheLastCast) {
    panel->gameObject().SetActive(false);  // each case builds its own box at the screen centre
    const Vector2 centre{540, 960};
    struct Case {
        const char* label;
        std::function<void(RectTransform& box, RectTransform& top)> change;
        std::vector<std::string> hits;  // top-most first, from the plain canvas's raycaster
    };
    const std::vector<Case> cases = {
        {"graphic added", [&](RectTransform& box, RectTransform&) { Panel("New", box.transform(), {0, 0}, {10, 10}); },
         {"New", "Top", "Box"}},
        {"object hidden", [](RectTransform&, RectTransform& top) { top.gameObject().SetActive(false); }, {"Box"}},
        {"object shown again",
         [&](RectTransform& box, RectTransform& top) {
             top.gameObject().SetActive(false);
             Panel("Aside", box.transform(), {300, 0}, {10, 10});  // a change while it is hidden
             ASSERT_EQ(Names(Hits(*plain, centre)), (std::vector<std::string>{"Box"}));
             top.gameObject().SetActive(true);
         },
         {"Top", "Box"}},
        {"sibling order",
         [&](RectTransform& box, RectTransform&) {
             RectTransform* under = Panel("Under", box.transform(), {0, 0}, {10, 10});
             ASSERT_EQ(Names(Hits(*plain, centre)), (std::vector<std::string>{"Under", "Top", "Box"}));
             under->transform().SetAsFirstSibling();
         },
         {"Top", "Under", "Box"}},
        {"moved to another canvas",
         [&](RectTransform&, RectTransform& top) { top.transform().SetParent(&doubled->transform(), false); }, {"Box"}},
        {"object destroyed",
         [&](RectTransform&, RectTransform& top) {
             Destroy(&top.gameObject());
             Tick();
         },
         {"Box"}},
        {"image destroyed",
         [&](RectTransform&, RectTransform& top) {
             Destroy(top.GetComponent<Image>());
             Tick();
         },
         {"Box"}},
        {"raycaster of its own below",
         [](RectTransform& box, RectTransform&) {
             box.gameObject().AddComponent<Canvas>();
             box.gameObject().AddComponent<GraphicRaycaster>();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RectTransform* box = Panel("Box", plain->transform(), {0, 0}, {100, 100});
        RectTransform* top = Panel("Top", box->transform(), {0, 0}, {50, 50});
        ASSERT_EQ(Names(Hits(*plain, centre)), (std::vector<std::string>{"Top", "Box"}));
        const Ref<SceneObject> topObject(&top->gameObject());
        c.change(*box, *top);
        EXPECT_EQ(Names(Hits(*plain, centre)), c.hits);
        if (topObject) Destroy(topObject.Get());
        Destroy(&box->gameObject());
        Tick();
    }
}

}  // namespace
