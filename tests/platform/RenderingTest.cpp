// Materials and renderers as data, shader globals, and the camera's projections.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Rendering.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RenderingTest : public testsupport::EngineFixture {
protected:
    // Shader globals and the screen are static and outlive the scene objects, so they are reset
    // here to keep one test's values out of the next.
    void TearDown() override {
        Shader::ResetGlobals();
        Screen::Reset();
        EngineFixture::TearDown();
    }
};

TEST_F(RenderingTest, RendererCopiesSharedMaterialsOnFirstAccessOnly) {
    auto shared = std::make_shared<Material>("Skin", "Custom/Cut");
    shared->SetFloat("_CutAmount", 0.25f);
    auto* a = Make("HandA")->AddComponent<MeshRenderer>();
    auto* b = Make("HandB")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // Asking for material() gives the renderer its own copy, so changes through it leave the
    // shared asset and the other renderer alone.
    Material* own = a->material();
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own);  // kept, not copied again
    EXPECT_TRUE(a->HasInstance());
    EXPECT_EQ(own->name, "Skin (Instance)");
    own->SetFloat("_CutAmount", 0.9f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_CutAmount"), 0.25f);
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Putting a shared asset in again means the next access copies that one.
    auto bloody = std::make_shared<Material>("BloodyBlade");
    // Drops the private copy; without that, material() would go on returning the old instance.
    a->SetMaterial(bloody);
    EXPECT_FALSE(a->HasInstance());
    EXPECT_NE(a->material(), bloody.get());
    EXPECT_EQ(Make("Empty")->AddComponent<MeshRenderer>()->material(), nullptr);
}

TEST_F(RenderingTest, MaterialPropertiesAndIndependentCopies) {
    Material m("Splatter");
    EXPECT_FALSE(m.HasProperty("_Color"));
    // An unset colour reads as white although HasProperty denies it, so a default is not proof
    // that the property exists.
    EXPECT_EQ(m.color(), Color::white());
    m.SetColor(Color::red());
    m.SetMainTextureOffset({0, 0.5f});
    m.EnableKeyword("_EMISSION");
    m.SetVector("_Range", {1, 2, 3, 4});
    // Names map to ids that stay the same for the whole run, which is why an id may be kept in a
    // static. Below, a value set by id is read back by name.
    static const int CUT = Shader::PropertyToID("_CutAmount");
    m.SetFloat(CUT, 0.3f);

    // The copy takes over properties and keywords by value, so later changes on either side stay
    // there.
    Material copy(m);
    copy.SetColor(Color::blue());
    copy.DisableKeyword("_EMISSION");
    EXPECT_EQ(m.color(), Color::red());
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(copy.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(copy.mainTextureOffset(), (Vector2{0, 0.5f}));
    EXPECT_EQ(copy.mainTextureScale(), (Vector2{1, 1}));
    EXPECT_FLOAT_EQ(copy.GetFloat("_CutAmount"), 0.3f);
    EXPECT_TRUE(copy.HasProperty("_Range"));
    EXPECT_EQ(Shader::PropertyToID("_CutAmount"), CUT);

    Shader::SetGlobalFloat("_SetColorAmount", 0.75f);
    Shader::SetGlobalColor("_SetColor", Color::black());
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_SetColorAmount"), 0.75f);
    EXPECT_EQ(Shader::GetGlobalColor(Shader::PropertyToID("_SetColor")), Color::black());
}

TEST_F(RenderingTest, CameraProjectsPointsAndFindsTheMainCamera) {
    SceneObject* o = Make("GameCamera");
    auto* cam = o->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);  // not tagged yet
    o->tag = "MainCamera";
    ASSERT_EQ(Camera::main(), cam);
    // Placed 10 behind the origin at height 1, so the point (0, 1, 0) lies on the view axis at
    // depth 10.
    o->transform().SetPosition({0, 1, -10});

    const Vector3 centre = cam->WorldToViewportPoint({0, 1, 0});
    EXPECT_NEAR(centre.x, 0.5f, 1e-5);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5);
    EXPECT_NEAR(centre.z, 10, 1e-5);
    // The top edge of a 60-degree view at distance 10 is tan(30) * 10 above the axis.
    const Vector3 top = cam->WorldToViewportPoint({0, 1 + std::tan(30 * Mathf::Deg2Rad) * 10, 0});
    EXPECT_NEAR(top.y, 1, 1e-4);
    const Vector3 screen = cam->WorldToScreenPoint({0, 1, 0});
    // Viewport 0.5 maps to the middle of a 1080 x 1920 screen.
    EXPECT_NEAR(screen.x, 540, 1e-3);
    EXPECT_NEAR(screen.y, 960, 1e-3);
    // The z of a viewport point is the distance from the camera, so projecting the result again
    // must give back the same x and y.
    const Vector3 back = cam->ViewportToWorldPoint({0.2f, 0.9f, 7});
    const Vector3 again = cam->WorldToViewportPoint(back);
    EXPECT_NEAR(again.x, 0.2f, 1e-4);
    EXPECT_NEAR(again.y, 0.9f, 1e-4);

    // The tag alone is not enough: a disabled camera is passed over by main().
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
