// The layered liquid of the glass, its effects and its decoration sets.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "gameplay/DecorationCollection.h"
#include "gameplay/Templating.h"

namespace gameplaytest {
namespace {

// Works on a cup of its own, apart from any glass in a played scene. The tests read both the cup's
// fields and the properties of its liquid material, because a change has to reach the two
// together.
class JuiceGlassTest : public GameSceneTest {
protected:
    // The base SetUp has to run first, because it builds the catalogue that sets the glass
    // prototype copied here. The assertion leaves SetUp before a null cup could be dereferenced.
    void SetUp() override {
        GameSceneTest::SetUp();
        cup = InstantiateTemplate(glass, engine::Vector3{}, engine::Quaternion::identity(), nullptr);
        ASSERT_TRUE(cup);
        material = cup->liquidRenderer->material();
    }
    JuiceGlass* cup = nullptr;
    engine::Material* material = nullptr;
};

TEST_F(JuiceGlassTest, FillNeverGoesDownWhenAskedNotTo) {
    cup->Setup({engine::Color::red()}, nullptr);
    // The second argument set to true means the fill may only rise: from 0.4, a request for 0.3 is
    // dropped. With false the same request lowers it to 0.3.
    cup->SetLiquidFill(0.4f, false);
    cup->SetLiquidFill(0.3f, true);
    EXPECT_FLOAT_EQ(cup->fillAmount, 0.4f);
    EXPECT_FLOAT_EQ(material->GetFloat("_FillAmount"), 0.4f);
    cup->SetLiquidFill(0.3f, false);
    EXPECT_FLOAT_EQ(cup->fillAmount, 0.3f);
}

TEST_F(JuiceGlassTest, EachNewLayerClosesThePreviousOneAtTheFillReached) {
    cup->Setup({engine::Color::red(), engine::Color::green()}, nullptr);
    EXPECT_EQ(material->GetInt("_ColorCount"), 2);
    // Before any layer is closed, the first boundary stands at 1, the full height. SetColorFill(0,
    // ...) then pulls it down to the fill reached so far, 0.45, in the field and in the material
    // alike.
    EXPECT_FLOAT_EQ(material->GetFloat("_ColorFill0"), 1.0f);
    cup->SetLiquidFill(0.45f, true);
    cup->SetColorFill(0, engine::Color::green());
    EXPECT_FLOAT_EQ(cup->colorFills[0], 0.45f);
    EXPECT_FLOAT_EQ(material->GetFloat("_ColorFill0"), 0.45f);
    cup->SetColorFill(-1, engine::Color::green());  // ignored
    cup->SetColorByID(5, engine::Color::blue());     // outside the colours: ignored
    EXPECT_EQ(cup->colors.size(), 2u);
}

TEST_F(JuiceGlassTest, LayersPastTheShaderSlotsAreIgnored) {
    // Seven colours are one more than the material may receive, so _Color6 must never appear on
    // it, and neither may a boundary from _ColorFill5 up.
    const std::vector<engine::Color> seven(7, engine::Color::red());
    cup->Setup(seven, nullptr);
    EXPECT_EQ(material->GetInt("_ColorCount"), JuiceGlass::COLOR_SLOTS);
    EXPECT_FALSE(material->HasProperty("_Color6"));
    EXPECT_FALSE(material->HasProperty("_ColorFill5"));
    cup->SetLiquidFill(0.9f, true);
    // Layer 4 still records the fill of 0.9. Layers 5 and 6 must be accepted without creating a
    // material property.
    for (int layer = 4; layer < 7; ++layer) cup->SetColorFill(layer, engine::Color::red());
    EXPECT_FLOAT_EQ(cup->colorFills[4], 0.9f);
    EXPECT_FALSE(material->HasProperty("_ColorFill5"));
    EXPECT_FALSE(material->HasProperty("_ColorFill6"));
    // The cup's own list keeps all seven colours, so index 6 is valid there and gets changed,
    // while the material is left alone.
    cup->SetColorByID(6, engine::Color::blue());
    EXPECT_EQ(cup->colors[6], engine::Color::blue());
    EXPECT_FALSE(material->HasProperty("_Color6"));
}

TEST_F(JuiceGlassTest, SurfaceColourIsTheLastLayerLightened) {
    // The catalogue's TestGlass has no liquidTopRenderer, so this test registers a glass that
    // does. Its bottom at 0 and top at 1 make the fill amount equal to a height.
    engine::Templates::Register("TestGlassWithTop", [](engine::SceneObject& root) {
        auto* g = root.AddComponent<JuiceGlass>();
        g->bottomPoint = Point(root, "Bottom", {0, 0, 0});
        g->topPoint = Point(root, "Top", {0, 1, 0});
        g->liquidTopRenderer = AddRenderer(*engine::SceneObject::Create("Top", &root.transform()), NewMaterial("top"));
    });
    engine::SceneObject* object = engine::Templates::Instantiate("TestGlassWithTop");
    auto* withTop = object->GetComponent<JuiceGlass>();
    // The surface stays hidden until SetupTopRenderer shows it, which here happens after the
    // colours and the fill are set.
    EXPECT_FALSE(withTop->liquidTopRenderer->gameObject().activeSelf());
    withTop->Setup({engine::Color::red(), engine::Color{0.5f, 0.2f, 0.1f, 1}}, nullptr);
    withTop->SetLiquidFill(0.5f, false);
    withTop->SetupTopRenderer();
    EXPECT_TRUE(withTop->liquidTopRenderer->gameObject().activeSelf());
    const engine::Color surface = withTop->liquidTopRenderer->material()->GetColor("_Color");
    // Red, green and blue each rise by 0.25 over the last layer, for example 0.2 to 0.45. Alpha
    // goes from 1 to 2, so the result is not clamped to 1.
    EXPECT_NEAR(surface.r, 0.75f, 1e-6f);
    EXPECT_NEAR(surface.g, 0.45f, 1e-6f);
    EXPECT_NEAR(surface.b, 0.35f, 1e-6f);
    EXPECT_NEAR(surface.a, 2.0f, 1e-6f);
    // A fill of 0.5 lies at height 0.5 in this glass, and the surface sits 0.04 below that.
    EXPECT_NEAR(withTop->liquidTopRenderer->transform().position().y, 0.46f, 1e-5f);
}

TEST_F(JuiceGlassTest, OneEffectAtATime) {
    cup->EnableGlassEffect(cocktailEffect);
    ASSERT_TRUE(cup->glassEffectInstance);
    EXPECT_EQ(cup->glassEffectTemplate.Get(), cocktailEffect);
    cup->EnableRottenEffect();  // a cocktail effect is already on
    EXPECT_FALSE(cup->hasRottenVegetable);
    // The instance must be gone right after this call, with no frame in between, so that the
    // rotten effect can take its place.
    cup->StopGlassEffect(true, 7);
    EXPECT_FALSE(cup->glassEffectInstance);
    cup->EnableRottenEffect();
    EXPECT_TRUE(cup->hasRottenVegetable);
    EXPECT_TRUE(cup->glassEffectInstance);
}

TEST_F(JuiceGlassTest, DecorationsShowTheChosenOneOfEachKindPresent) {
    engine::SceneObject* object = Make("Decorations");
    auto* set = object->AddComponent<Decorations3D>();
    set->strawsRoot = Point(*object, "Straws", {});
    set->umbrellasRoot = Point(*object, "Umbrellas", {});
    // The umbrella root starts off, so the last check would notice if a kind missing from the
    // choice had its root switched on.
    set->umbrellasRoot->gameObject().SetActive(false);
    auto decor = [&](engine::Transform* root, const char* name) {
        engine::SceneObject* d = engine::SceneObject::Create(name, root);
        return engine::Ref<engine::SceneObject>(d);
    };
    set->strawDecors = {decor(set->strawsRoot, "Red straw"), decor(set->strawsRoot, "Blue straw")};
    set->umbrellaDecors = {decor(set->umbrellasRoot, "Pink umbrella")};
    // The straw root also starts off, which makes the call itself responsible for showing it.
    // Within the kind, the decoration is picked by its object name.
    set->strawsRoot->gameObject().SetActive(false);

    set->EnableRandomDecorations({{DecorationCollection::DecorType::Straw, "Blue straw"}});
    EXPECT_TRUE(set->strawsRoot->gameObject().activeSelf());
    EXPECT_FALSE(set->strawDecors[0]->activeSelf());
    EXPECT_TRUE(set->strawDecors[1]->activeSelf());
    // A kind that is not chosen still has its own decorations switched off, even though its root
    // is left as it was.
    EXPECT_FALSE(set->umbrellaDecors[0]->activeSelf());
    EXPECT_FALSE(set->umbrellasRoot->gameObject().activeSelf());  // absent kinds keep their root
}

}  // namespace
}  // namespace gameplaytest
