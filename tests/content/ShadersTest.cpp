// The game's shaders as drawn: a glass's juice layers and a cut blendable, read back from pictures.

#include <gtest/gtest.h>

#include <memory>

#include "content/Shaders.h"
#include "platform/Rendering.h"
#include "platform/ScreenCapture.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr int W = 60, H = 120;

// Puts one cylinder in front of a camera with a black background, so black pixels show where
// nothing of the shape is drawn. The tests change the material's shader name or values, and At
// renders a fresh picture on each call.
class ShadersTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterShaders();
        camera = Make("Camera")->AddComponent<Camera>();
        camera->backgroundColor = Color::black();
        SceneObject* object = Make("Shape");
        object->transform().SetPosition({0, 0, 4});
        auto* filter = object->AddComponent<MeshFilter>();
        filter->mesh = "Cylinder";
        filter->size = {1, 3, 1};
        material = std::make_shared<Material>("m", "Pelmora/LayeredLiquid");
        // The renderer gets the same material object that the tests hold, which is why changes
        // made after SetUp show in the pictures.
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    // The pixel at a height of the shape (0 bottom, 1 top) on its centre line.
    std::array<uint8_t, 3> At(float height) {
        auto picture = capture.Render(W, H, camera, nullptr);
        EXPECT_TRUE(picture);
        // The cylinder's front spans 3 units at distance 3.5 of a 60 degree view.
        const float halfView = 3.5f * 0.57735f;
        // 0.57735 is the tangent of 30 degrees, half the view angle, so the picture reaches about
        // 2.02 units above and below the centre at that distance. Here y is the height in units
        // from the shape's middle.
        const float y = (height - 0.5f) * 3.0f;
        // Rows count down from the top, hence the minus. For height 0.2, y is -0.9, which gives
        // 0.72 of the picture's 120 rows: row 86.
        return picture->At(W / 2, static_cast<int>((0.5f - 0.5f * y / halfView) * H));
    }
    Camera* camera = nullptr;
    std::shared_ptr<Material> material;
    ScreenCapture capture;
};

TEST_F(ShadersTest, JuiceLayersStackFromTheBottomUpToTheFill) {
    material->SetInt("_ColorCount", 2);
    material->SetColor("_Color0", Color::red());
    material->SetColor("_Color1", Color::green());
    // The first colour ends at 0.4 and the second at the fill of 0.7, so 0.2 falls in red, 0.55 in
    // green and 0.9 above both.
    material->SetFloat("_ColorFill0", 0.4f);
    material->SetFloat("_FillAmount", 0.7f);
    const auto low = At(0.2f), mid = At(0.55f), high = At(0.9f);
    EXPECT_GT(low[0], 100);
    EXPECT_LT(low[1], 30);
    EXPECT_GT(mid[1], 100);
    EXPECT_LT(mid[0], 30);
    EXPECT_EQ(high, (std::array<uint8_t, 3>{0, 0, 0}));  // above the fill: empty glass

    material->SetFloat("_FillAmount", -0.5f);  // the authored empty state
    EXPECT_EQ(At(0.2f), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(ShadersTest, ACutBlendableLosesItsPartBelowTheCut) {
    material->shader = "Pelmora/BlendableCut";
    material->SetColor(Color::red());
    material->SetFloat("_CutAmount", 0.5f);
    EXPECT_EQ(At(0.25f), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_GT(At(0.75f)[0], 100);
}

TEST_F(ShadersTest, ABlendableShowsItsReleaseBandBetweenTheBandsEdgesOnly) {
    material->shader = "Pelmora/BlendableCut";
    material->SetColor(Color::red());
    // The skin's heights run from -3 at the bottom to 0 at the top; the band is 0.6 high about -1.5.
    material->SetFloat("_Top", 0);
    material->SetFloat("_Bottom", -3);
    material->SetFloat("_PerfectPoint", -1.5f);
    material->SetFloat("_PerfectAreaHeight", 0.6f);
    material->SetColor("_PerfectColor", Color{0, 1, 0, 1});
    struct Case {
        float usePerfectLine, bandAlpha;
        bool shown;
    };
    // The band needs both the switch and a visible colour; with either at 0 the skin's red shows
    // through at the band's height.
    for (const Case& c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "line " << c.usePerfectLine << ", band alpha " << c.bandAlpha);
        material->SetFloat("_UsePerfectLine", c.usePerfectLine);
        material->SetColor("_PerfectColor", Color{0, 1, 0, c.bandAlpha});
        // Height 0.5 is -1.5 on the skin, the middle of the band, which runs from -1.8 to -1.2.
        // Heights 0.3 and 0.7 are -2.1 and -0.9, both 0.3 outside it.
        const auto inside = At(0.5f), below = At(0.3f), above = At(0.7f);
        EXPECT_EQ(inside[1] > 100, c.shown);
        EXPECT_EQ(inside[0] > 100, !c.shown);
        for (const auto& outside : {below, above}) {
            EXPECT_GT(outside[0], 100);  // the skin's own colour either side of the band
            EXPECT_LT(outside[1], 30);
        }
    }
}

TEST_F(ShadersTest, TheBackgroundCoverPaintsTheRoomButNotWhatIsPlayedWith) {
    engine::Shader::SetGlobalColor("_SetColor", Color::blue());
    engine::Shader::SetGlobalFloat("_SetColorAmount", 1);
    material->SetColor(Color::red());
    for (const char* shader : {"Pelmora/Env", "Pelmora/Skin", "Pelmora/BlendableCut", "Pelmora/HandCut"}) {
        SCOPED_TRACE(shader);
        material->shader = shader;
        // Only the Env shader takes the cover colour, so its pixel turns blue while the other
        // three stay red.
        const bool room = std::string(shader) == "Pelmora/Env";
        const auto middle = At(0.6f);
        EXPECT_EQ(middle[2] > 100, room);
        EXPECT_EQ(middle[0] > 100, !room);
    }
    // The global values belong to no single material, so the cover is switched off again once the
    // test is done.
    engine::Shader::SetGlobalFloat("_SetColorAmount", 0);
}

}  // namespace

