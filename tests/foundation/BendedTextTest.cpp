// The text bent once around a vertical cylinder: its vertex rule and how it is drawn.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/QuorvelUI.h"
#include "platform/Rendering.h"
#include "platform/ScreenCapture.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

TEST(BendedTextMesh, VerticesWrapOnceAroundTheCylinder) {
    BendedText text;
    text.diameter = 10;
    struct Case {
        float x;
        Vector3 bent;
    };
    // Along a preferred width of 8: a quarter of the width is a quarter turn.
    const std::vector<Case> cases = {
        {0, {-10, 3, 0}}, {2, {0, 3, 10}}, {4, {10, 3, 0}}, {6, {0, 3, -10}}, {8, {-10, 3, 0}}, {-2, {0, 3, -10}},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> vertices{{c.x, 3, 7}};
        text.ModifyMesh(vertices, 8);
        EXPECT_NEAR(vertices[0].x, c.bent.x, 1e-4f) << c.x;
        EXPECT_FLOAT_EQ(vertices[0].y, c.bent.y) << c.x;
        EXPECT_NEAR(vertices[0].z, c.bent.z, 1e-4f) << c.x;
    }
    std::vector<Vector3> flat{{2, 1, 0}};
    text.ModifyMesh(flat, 0);
    EXPECT_EQ(flat[0], (Vector3{2, 1, 0})) << "a text without width stays flat";
    EXPECT_FALSE(engine::Text().HasMeshModifier());
}

class BendedTextDrawing : public testsupport::EngineFixture {
protected:
    // The columns of a picture that hold text pixels (white on the black camera background).
    std::pair<int, int> InkColumns(engine::Text& label) {
        label.text = "BENDING AROUND";
        label.fontSize = 200;
        label.alignment = engine::TextAnchor::MiddleCenter;
        engine::Canvas::ForceUpdateCanvases();
        auto picture = capture.Render(W, H, camera, nullptr);
        EXPECT_TRUE(picture);
        int first = W, last = -1;
        for (int y = 0; picture && y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (picture->At(x, y)[0] > 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }
    template <class T>
    T& Label() {
        engine::SceneObject* root = Make("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        engine::SceneObject* object = Make("Label", &root->transform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchorMin = engine::Vector2{0, 0};
        rect->anchorMax = engine::Vector2{1, 1};
        rect->sizeDelta = engine::Vector2{0, 0};
        return *object->AddComponent<T>();
    }
    void SetUp() override {
        EngineFixture::SetUp();
        engine::SceneObject* object = Make("Camera");
        camera = object->AddComponent<engine::Camera>();
        camera->backgroundColor = engine::Color::black();
    }
    static constexpr int W = 320, H = 120;
    engine::Camera* camera = nullptr;
    engine::ScreenCapture capture;
};

TEST_F(BendedTextDrawing, ABentLineIsDrawnWithinTheCylindersWidth) {
    engine::Text& plain = Label<engine::Text>();
    const auto [plainFirst, plainLast] = InkColumns(plain);
    ASSERT_GT(plainLast, plainFirst) << "the plain line is drawn";
    plain.gameObject().transform().parent()->gameObject().SetActive(false);

    BendedText& bent = Label<BendedText>();
    bent.diameter = 150;  // canvas units: the line folds into 300 units around the centre
    const auto [first, last] = InkColumns(bent);
    ASSERT_GT(last, first) << "the bent line is drawn";
    // The line covers one whole turn: it spans the cylinder's width and no more.
    const float unitWidth = static_cast<float>(W) / bent.rectTransform()->rect().width;
    const float cylinder = 2 * bent.diameter * unitWidth;
    ASSERT_GT(plainLast - plainFirst, cylinder * 1.2f) << "the flat line is wider than the cylinder";
    EXPECT_LE(last - first, cylinder + 3);
    EXPECT_GE(last - first, cylinder * 0.8f);
    // Around the rectangle's pivot, the centre of the picture.
    EXPECT_NEAR((first + last) / 2.0, W / 2.0, 8);
}

}  // namespace
