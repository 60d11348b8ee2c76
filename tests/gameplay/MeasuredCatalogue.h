/*
 * Builds a complete, tiny set of game data in code, so that tests can predict positions and cuts
 * by arithmetic. RegisterTemplates stores a builder per template name, and BuildCatalogue then
 * turns those templates into prototypes under an inactive holder and hands them to a
 * ResourceManager on a persistent object. The first must therefore run before the second.
 * Vegetables and levels are made last, as they copy pointers to the prototypes. The members stay
 * open to tests, which change levels, skins or customers before loading the scene.
 */
#pragma once
// A small, hand-measured catalogue for playing the real scene "Game" in tests and benchmarks:
//   blender top 3, blade 0.5, lowest point 0.3; hand finger from its origin (bottom) up 2.5;
//   blendables 1 tall hanging 0.2 below the hand (saved offset 0), perfect band of 0.2 centred
//   0.3 below the top, i.e. at cuts 0.6 to 0.8; linear blending curve, blend time 5 s x 0.2 = 1 s.
// At rest the hand stands at the blender's top (3), the blendable from 2.8 down to 1.8.

#include <memory>
#include <string>
#include <vector>

#include "data/ResourceManager.h"
#include "data/Vegetable.h"
#include "data/ZarnokInitializer.h"
#include "gameplay/BarController.h"
#include "gameplay/BlendableSkin.h"
#include "gameplay/BlenderSkin.h"
#include "gameplay/CocktailEffect.h"
#include "gameplay/Customer.h"
#include "gameplay/GameLevel.h"
#include "gameplay/HandSkin.h"
#include "gameplay/JuiceGlass.h"
#include "gameplay/TableSkin.h"
#include "platform/Particles.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace gameplaytest {

// The position is local to the root, so the point moves along with every placed copy. The scene
// object owns the returned transform.
inline engine::Transform* Point(engine::SceneObject& root, const char* name, engine::Vector3 local) {
    engine::SceneObject* point = engine::SceneObject::Create(name, &root.transform());
    point->transform().SetLocalPosition(local);
    return &point->transform();
}

// Puts the renderer on the object passed in. Callers that need a separate mesh create a child
// first, while the blade uses its existing object. The result belongs to that object, so callers
// must not delete it.
inline engine::Renderer* AddRenderer(engine::SceneObject& object, std::shared_ptr<engine::Material> material) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

/// The catalogue on a persistent object, with its templates registered.
struct MeasuredCatalogue {
    static constexpr float HAND_TOP = 2.5f;
    static constexpr float BLENDER_TOP = 3.0f;
    static constexpr float BLADE = 0.5f;

    // ---- catalogue ----

    static std::shared_ptr<engine::Material> NewMaterial(const std::string& name) {
        // Makes a new material on each call. The builders call it in their bodies, so every run of
        // a builder gets a material of its own.
        return std::make_shared<engine::Material>(name);
    }

    // The builders capture nothing and use only static members, so they do not depend on this
    // catalogue object staying alive.
    void RegisterTemplates() {
        engine::Templates::Register("TestHand", [](engine::SceneObject& root) {
            auto* skin = root.AddComponent<HandSkin>();
            skin->isUnlockedFromStart = true;
            skin->bottomPoint = Point(root, "Bottom", {0, 0, 0});
            skin->topPoint = Point(root, "Top", {0, HAND_TOP, 0});
            skin->skinRenderer = AddRenderer(*engine::SceneObject::Create("Skin", &root.transform()), NewMaterial("hand"));
            skin->boneRenderer = AddRenderer(*engine::SceneObject::Create("Bone", &root.transform()), NewMaterial("bone"));
        });
        engine::Templates::Register("TestBlender", [](engine::SceneObject& root) {
            auto* skin = root.AddComponent<BlenderSkin>();
            skin->isUnlockedFromStart = true;
            skin->topPoint = Point(root, "Top", {0, BLENDER_TOP, 0});
            skin->bladePoint = Point(root, "Blade", {0, BLADE, 0});
            // Lies 0.2 under the blade, so the two heights can be told apart.
            skin->lowestPoint = Point(root, "Lowest", {0, 0.3f, 0});
            skin->streamPoint = Point(root, "Stream", {0, 2, 0});
            skin->blade = &engine::SceneObject::Create("BladeMesh", &root.transform())->transform();
            skin->bladeRenderer = AddRenderer(skin->blade->gameObject(), NewMaterial("blade"));
        });
        engine::Templates::Register("TestGlass", [](engine::SceneObject& root) {
            auto* glass = root.AddComponent<JuiceGlass>();
            glass->isUnlockedFromStart = true;
            glass->bottomPoint = Point(root, "Bottom", {0, 0, 0});
            glass->topPoint = Point(root, "Top", {0, 1, 0});
            // No liquidTopRenderer is set, so this glass has no separate surface to show.
            glass->liquidRenderer = AddRenderer(*engine::SceneObject::Create("Liquid", &root.transform()), NewMaterial("liquid"));
        });
        engine::Templates::Register("TestBlendable", [](engine::SceneObject& root) {
            auto* skin = root.AddComponent<BlendableSkin>();
            // The origin is at the top and the body reaches down to -1, the reverse of the hand,
            // whose origin is its bottom.
            skin->topPoint = Point(root, "Top", {0, 0, 0});
            skin->bottomPoint = Point(root, "Bottom", {0, -1, 0});
            auto material = NewMaterial("blendable");
            material->SetFloat("_UsePerfectLine", 1);
            // Measured from the top point at 0: the centre at -0.3 is 0.7 above the bottom, and
            // half of the 0.2 height on either side gives the cuts 0.6 to 0.8.
            material->SetFloat("_PerfectPoint", -0.3f);
            material->SetFloat("_PerfectAreaHeight", 0.2f);
            skin->renderer = AddRenderer(*engine::SceneObject::Create("Mesh", &root.transform()), material);
        });
        engine::Templates::Register("TestTable", [](engine::SceneObject& root) {
            auto* table = root.AddComponent<TableSkin>();
            table->tableContent = &engine::SceneObject::Create("Content", &root.transform())->transform();
            table->topSignCanvas = engine::SceneObject::Create("TopSign", &root.transform());
        });
        engine::Templates::Register("TestBar", [](engine::SceneObject& root) {
            auto* bar = root.AddComponent<BarController>();
            // Both views get points at x 0, 1 and 2, differing only in depth. Visit tests also
            // build a queue of four, so do not assume one point per customer.
            for (int i = 0; i < 3; ++i) {
                bar->customerGameViewPoints.push_back(Point(root, "GameView", {static_cast<float>(i), 0, 4}));
                bar->customerBarViewPoints.push_back(Point(root, "BarView", {static_cast<float>(i), 0, 8}));
            }
            bar->randomOfferSpawnPoint = Point(root, "OfferSpawn", {-3, 0, 4});
        });
        // Every field keeps its default, and CustomerTest relies on that for a customer without
        // looks or puke effect.
        engine::Templates::Register("TestCustomer", [](engine::SceneObject& root) { root.AddComponent<Customer>(); });
        engine::Templates::Register("TestFrank", [](engine::SceneObject& root) {
            root.AddComponent<Customer>()->customerType = CustomerType::Frank;
        });
        // Same size as the normal blendable, but its material gets no perfect-line values.
        engine::Templates::Register("TestRottenBlendable", [](engine::SceneObject& root) {
            auto* skin = root.AddComponent<BlendableSkin>();
            skin->topPoint = Point(root, "Top", {0, 0, 0});
            skin->bottomPoint = Point(root, "Bottom", {0, -1, 0});
            skin->renderer = AddRenderer(*engine::SceneObject::Create("Mesh", &root.transform()), NewMaterial("rotten"));
        });
        engine::Templates::Register("TestEffect", [](engine::SceneObject& root) {
            auto* effect = root.AddComponent<CocktailEffect>();
            effect->particleSystems.push_back(root.AddComponent<engine::ParticleSystem>());
        });
    }

    // Needs the prototypes holder to be set already. The copy is renamed to its template name, and
    // passing true lets the search include inactive objects, as everything under the holder is
    // inactive. Each call makes another prototype, so two calls with one name give different
    // pointers; tests use this to get a glass that differs from the default one.
    template <class T>
    T* Prototype(const std::string& templateName) {
        engine::SceneObject* copy = engine::Templates::Instantiate(templateName, prototypes);
        copy->name = templateName;
        return copy->GetComponentInChildren<T>(true);
    }

    // Copies the current blendableSkin pointer, so that prototype must exist by now. No rotten
    // skin is set; tests that need one assign it afterwards.
    std::shared_ptr<Vegetable> MakeVegetable(const std::string& name, engine::Color color) {
        auto v = std::make_shared<Vegetable>();
        v->name = name;
        v->skin = blendableSkin;
        v->color = color;
        v->blendTimeMultiplier = 0.2f;
        v->handOffsetRange = RangeF{0, 0.2f};
        return v;
    }

    // Each level gets its own single stage, so a test can change one level's glass or customers
    // without touching the others. The vegetables are shared, so a change to apple shows up in
    // every level. The stage names no customers and uses the default glass.
    std::shared_ptr<GameLevel> MakeLevel(std::vector<std::shared_ptr<Vegetable>> tasks) {
        auto stage = std::make_shared<GameStage>();
        for (auto& v : tasks) stage->tasks.push_back(StageTask{v, 1});
        stage->glass = glass;
        stage->randomPosition = true;
        auto level = std::make_shared<GameLevel>();
        level->stages.push_back(stage);
        return level;
    }

    /// Call with a scene loaded; the catalogue survives later loads.
    void BuildCatalogue() {
        catalogueObject = engine::SceneObject::Create("Catalogue");
        // Without this, the next scene load would destroy the prototypes and the resource manager
        // along with the scene.
        engine::SceneManager::DontDestroyOnLoad(catalogueObject);
        engine::SceneObject* holder = engine::SceneObject::Create("Prototypes", &catalogueObject->transform());
        // Switched off before the first prototype is created, so that none of them is ever active
        // in the scene.
        holder->SetActive(false);
        prototypes = &holder->transform();

        // These two come before the vegetables and levels below, which would otherwise store null
        // pointers.
        glass = Prototype<JuiceGlass>("TestGlass");
        blendableSkin = Prototype<BlendableSkin>("TestBlendable");
        // The rotten skin, Frank and this first effect are not handed to the resource manager;
        // tests pass them in where they need them.
        rottenSkin = Prototype<BlendableSkin>("TestRottenBlendable");
        frank = Prototype<Customer>("TestFrank");
        cocktailEffect = Prototype<CocktailEffect>("TestEffect");
        environment = std::make_shared<Environment>();
        environment->tableSkinTemplate = Prototype<TableSkin>("TestTable");

        resources = catalogueObject->AddComponent<ResourceManager>();
        resources->handSkins.push_back(Prototype<HandSkin>("TestHand"));
        resources->blenderSkins.push_back(Prototype<BlenderSkin>("TestBlender"));
        resources->juiceGlasses.push_back(glass);
        resources->bar = Prototype<BarController>("TestBar");
        resources->templates.normalCustomers.push_back(Prototype<Customer>("TestCustomer"));
        resources->environments.push_back(environment);
        // A straight line keeps blending proportional: half of the blend time gives a curve value
        // of 0.5.
        resources->curves.blending = engine::AnimationCurve::Linear(0, 0, 1, 1);
        // A second prototype, so its pointer differs from cocktailEffect although both come from
        // the same template.
        resources->effects.rottenCocktailEffect = Prototype<CocktailEffect>("TestEffect");
        apple = MakeVegetable("Apple", {1, 0, 0, 1});
        kiwi = MakeVegetable("Kiwi", {0, 1, 0, 1});
        resources->vegetables = {apple, kiwi};
        // Level numbers 0 to 5 index this list directly; from 6 on the level is a generated pick.
        // With two tasks of one each, a level needs two blendables.
        for (int i = 0; i < 6; ++i) resources->levels.push_back(MakeLevel({apple, kiwi}));

        catalogueObject->AddComponent<ZarnokInitializer>();
    }

    // Plain pointers that own nothing: the objects live under catalogueObject. Once that is
    // destroyed, as UseShippedContent does, they must not be used again.
    engine::SceneObject* catalogueObject = nullptr;
    engine::Transform* prototypes = nullptr;
    ResourceManager* resources = nullptr;
    JuiceGlass* glass = nullptr;
    BlendableSkin* blendableSkin = nullptr;
    BlendableSkin* rottenSkin = nullptr;
    Customer* frank = nullptr;
    CocktailEffect* cocktailEffect = nullptr;
    std::shared_ptr<Environment> environment;
    // Shared with the resource manager and the level tasks, so edits made here reach the running
    // game's definitions.
    std::shared_ptr<Vegetable> apple, kiwi;
};

}  // namespace gameplaytest
