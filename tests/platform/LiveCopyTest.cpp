// Copies of live scene objects: the tree, every component's fields, handles into the copied tree
// leading to the copies, and the creation steps run on the copy as for a template.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Particles.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A component with state of every kind a game component keeps.
class Holder : public Component {
public:
    int count = 0;
    std::string label;
    std::vector<float> values;
    Ref<Holder> partner;             // another holder, inside or outside the copied tree
    Ref<SceneObject> marker;         // an object, inside or outside
    std::vector<Ref<Component>> several;
    std::function<int()> callback;   // listeners are copied as they are
    Transform* point = nullptr;      // a raw transform pointer, mended in OnCopied
    // Copied like any other field, so a copy starts from its source's counts. The tests therefore
    // expect the source's count plus one, not one.
    int awakes = 0, enables = 0, copiedCalls = 0;

    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnCopied(const ObjectCopies& copies) override {
        ++copiedCalls;
        // Ref fields are led into the copy without help, but a raw pointer would still point into
        // the source tree. Map answers with the copy's transform for one inside the copied tree
        // and with the same pointer for one outside it.
        point = copies.Map(point);
    }
};

// A class that cannot be copied: it is left out of copies.
class Unique : public Component {
public:
    // A unique_ptr member deletes the implicit copy constructor, which is what makes this class
    // impossible to copy.
    std::unique_ptr<int> owned = std::make_unique<int>(3);
};

class LiveCopyTest : public testsupport::EngineFixture {};

// Builds Glass with an active child and an inactive one, plus an object outside the tree, and
// wires handles and raw pointers across that border. The copy is then checked field by field, and
// its handles once more after the source is destroyed.
TEST_F(LiveCopyTest, TheTreeAndItsFieldsAreCopiedWithHandlesLeadingIntoTheCopy) {
    SceneObject* outside = Make("Outside");
    auto* outsideHolder = outside->AddComponent<Holder>();
    SceneObject* root = Make("Glass");
    root->layer = 5;
    root->tag = "Drink";
    root->transform().SetPosition({1, 2, 3});
    SceneObject* child = Make("Surface", &root->transform());
    child->transform().SetLocalPosition({0, 0.5f, 0});
    child->transform().SetLocalEulerAngles({0, 120, 0});
    SceneObject* hidden = Make("Straw", &root->transform());
    // Inactive before its holder is added, so that this holder never sits on an active object and
    // its copy still has Awake ahead of it.
    hidden->SetActive(false);
    auto* hiddenHolder = hidden->AddComponent<Holder>();

    auto* top = root->AddComponent<Holder>();
    auto* inner = child->AddComponent<Holder>();
    top->count = 7;
    top->label = "served";
    top->values = {0.25f, 0.5f};
    top->partner = inner;
    top->marker = child;
    // One handle of each sort: to an active part of the tree, to the outside and to the inactive
    // part. The copy must keep this order, as it is read back by index.
    top->several = {inner, outsideHolder, hiddenHolder};
    top->callback = [] { return 42; };
    top->point = &child->transform();
    inner->partner = outsideHolder;
    inner->marker = outside;
    inner->point = &outside->transform();
    // Disabled before the copy is made, to tell Awake from OnEnable: the copy's Awake must still
    // run, its OnEnable must not.
    inner->SetEnabled(false);

    SceneObject* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Glass(Clone)");
    EXPECT_EQ(copy->layer, 5);
    EXPECT_EQ(copy->tag, "Drink");
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
    ASSERT_EQ(copy->transform().childCount(), 2);
    SceneObject& copyChild = copy->transform().GetChild(0).gameObject();
    SceneObject& copyHidden = copy->transform().GetChild(1).gameObject();
    EXPECT_EQ(copyChild.name, "Surface");
    EXPECT_NEAR(copyChild.transform().localEulerAngles().y, 120, 1e-3);
    EXPECT_FALSE(copyHidden.activeSelf());

    auto* copyTop = copy->GetComponent<Holder>();
    auto* copyInner = copyChild.GetComponent<Holder>();
    auto* copyHiddenHolder = copyHidden.GetComponent<Holder>();
    // Stops the test here if a holder is missing, as the lines below read through all three
    // pointers.
    ASSERT_TRUE(copyTop && copyInner && copyHiddenHolder);
    EXPECT_EQ(copyTop->count, 7);
    EXPECT_EQ(copyTop->label, "served");
    EXPECT_EQ(copyTop->values, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(copyTop->callback(), 42);
    // Inside the tree: the copies; outside: the same objects.
    EXPECT_EQ(copyTop->partner.Get(), copyInner);
    EXPECT_EQ(copyTop->marker.Get(), &copyChild);
    EXPECT_EQ(copyTop->point, &copyChild.transform());
    ASSERT_EQ(copyTop->several.size(), 3u);
    EXPECT_EQ(copyTop->several[0].Get(), copyInner);
    EXPECT_EQ(copyTop->several[1].Get(), outsideHolder);
    EXPECT_EQ(copyTop->several[2].Get(), copyHiddenHolder);
    EXPECT_EQ(copyInner->partner.Get(), outsideHolder);
    EXPECT_EQ(copyInner->marker.Get(), outside);
    EXPECT_EQ(copyInner->point, &outside->transform());
    EXPECT_FALSE(copyInner->enabled());
    // The source is left as it was.
    EXPECT_EQ(top->partner.Get(), inner);
    // OnCopied must run on the copy and not on the source, or this pointer would now lead into the
    // copy.
    EXPECT_EQ(top->point, &child->transform());

    // Creation steps as for a template: the counters were copied, then Awake and OnEnable ran
    // where the copy is active and enabled; the inactive object waits for its activation.
    EXPECT_EQ(copyTop->copiedCalls, 1);
    // With one Awake on the source, the copy starts at 1 and its own Awake brings it to 2.
    EXPECT_EQ(copyTop->awakes, top->awakes + 1);
    EXPECT_EQ(copyTop->enables, top->enables + 1);
    EXPECT_EQ(copyInner->awakes, inner->awakes + 1);
    EXPECT_EQ(copyInner->enables, inner->enables) << "a disabled component is not enabled";
    EXPECT_FALSE(copyHiddenHolder->awoken());
    // Activation has to run the pending Awake at once: no frame passes before the next check.
    copyHidden.SetActive(true);
    EXPECT_TRUE(copyHiddenHolder->awoken());

    // The copy lives on its own: destroying the source leaves its handles whole.
    Destroy(root);
    // Lets a frame pass, so that a destruction put off until then is done before the handles are
    // read.
    Tick();
    EXPECT_EQ(copyTop->partner.Get(), copyInner);
    EXPECT_EQ(copyTop->several[1].Get(), outsideHolder);
}

// Instantiate given a component copies its whole object tree and returns the matching component of
// the copy. Both cases leave their copy under Hand, so the second is made beside the first.
TEST_F(LiveCopyTest, ACopyOfAComponentPlacesTheTreeAndAnswersWithTheCopysComponent) {
    SceneObject* parent = Make("Hand");
    parent->transform().SetPosition({10, 0, 0});
    SceneObject* root = Make("Glass");
    root->transform().SetPosition({1, 0, 0});
    root->transform().SetLocalScale({2, 2, 2});
    auto* holder = root->AddComponent<Holder>();
    holder->count = 3;
    // A child with no holder, there to show that the tree comes along although only a component is
    // passed.
    Make("Inner", &root->transform());

    struct Case {
        bool worldPositionStays;
        Vector3 localPosition;
    };
    // Hand stands at x = 10 and Glass at x = 1. Without worldPositionStays the local position 1 is
    // kept and the copy ends at world 11; with it the world position 1 is kept, so the local one
    // becomes 1 - 10 = -9.
    for (const Case c : {Case{false, {1, 0, 0}}, Case{true, {-9, 0, 0}}}) {
        SCOPED_TRACE(c.worldPositionStays);
        Holder* copy = Instantiate(*holder, &parent->transform(), c.worldPositionStays);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, holder);
        EXPECT_EQ(copy->count, 3);
        EXPECT_EQ(copy->gameObject().name, "Glass(Clone)");
        EXPECT_EQ(copy->transform().childCount(), 1);
        EXPECT_EQ(copy->transform().parent(), &parent->transform());
        EXPECT_EQ(copy->transform().localPosition(), c.localPosition);
        EXPECT_EQ(copy->transform().localScale(), (Vector3{2, 2, 2}));
    }
}

TEST_F(LiveCopyTest, EngineStateIsCopiedAndOwnMaterialsAreNotShared) {
    SceneObject* root = Make("Effect");
    root->AddComponent<RectTransform>()->sizeDelta = Vector2{300, 40};
    auto* renderer = root->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>());
    renderer->material()->SetFloat("_FillAmount", 0.75f);
    auto* particles = root->AddComponent<ParticleSystem>();
    particles->startColor = MinMaxGradient(Color::red());
    // The plane is the effect's own transform, a reference inside the copied tree, so the copy
    // must refer to its own transform in turn.
    particles->SetCollisionPlane(0, &root->transform());

    SceneObject* copy = Instantiate(*root);
    auto* copyRect = copy->GetComponent<RectTransform>();
    ASSERT_NE(copyRect, nullptr);
    EXPECT_EQ(copyRect->sizeDelta.value(), (Vector2{300, 40}));
    copyRect->sizeDelta = Vector2{10, 10};
    EXPECT_EQ(root->GetComponent<RectTransform>()->sizeDelta.value(), (Vector2{300, 40})) << "settings are the copy's own";

    auto* copyRenderer = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(copyRenderer, nullptr);
    ASSERT_NE(copyRenderer->material(), nullptr);
    EXPECT_FLOAT_EQ(copyRenderer->material()->GetFloat("_FillAmount"), 0.75f);
    copyRenderer->material()->SetFloat("_FillAmount", 0.25f);
    EXPECT_FLOAT_EQ(renderer->material()->GetFloat("_FillAmount"), 0.75f) << "the copy made its own material";

    auto* copyParticles = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(copyParticles, nullptr);
    EXPECT_EQ(copyParticles->startColor.color(), Color::red());
    EXPECT_EQ(copyParticles->GetCollisionPlane(0), &copy->transform());
}

TEST_F(LiveCopyTest, WhatCannotBeCopiedIsLeftOutWithAnError) {
    // Checked while compiling: a move-only member added to one of these classes stops the build
    // here, instead of its components being left out of copies at run time.
    static_assert(std::is_copy_constructible_v<Holder>);
    static_assert(std::is_copy_constructible_v<RectTransform> && std::is_copy_constructible_v<Animator> &&
                  std::is_copy_constructible_v<AudioSource> && std::is_copy_constructible_v<Text> &&
                  std::is_copy_constructible_v<Button> && std::is_copy_constructible_v<Camera>);
    SceneObject* root = Make("Box");
    // Added ahead of Holder, so copying must go on past the component it has to leave out.
    root->AddComponent<Unique>();
    root->AddComponent<Holder>()->count = 2;
    SceneObject* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Unique>(), nullptr);
    ASSERT_NE(copy->GetComponent<Holder>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Holder>()->count, 2);
    ASSERT_EQ(log->Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log->Texts(LogLevel::Error)[0], "A component of 'Box' cannot be copied; the copy goes without it");
}

TEST_F(LiveCopyTest, LookupsOfCanvasesGraphicsAndRectanglesFindSubclassesOnSourcesAndCopies) {
    SceneObject* source = Make("Panel");
    auto* rect = source->AddComponent<RectTransform>();
    auto* holder = source->AddComponent<Holder>();
    auto* canvas = source->AddComponent<Canvas>();
    auto* image = source->AddComponent<Image>();
    auto* text = source->AddComponent<Text>();
    auto* raycaster = source->AddComponent<GraphicRaycaster>();
    SceneObject* copy = Instantiate(*source);
    ASSERT_NE(copy, nullptr);
    const auto& made = copy->components();
    // The copies are told apart by position below, so the list must hold the six in the order they
    // were added.
    ASSERT_EQ(made.size(), 6u);
    struct Case {
        SceneObject* object;
        std::vector<Component*> expected;  // rectangle, holder, canvas, image, text, raycaster
    };
    const Case cases[] = {
        {source, {rect, holder, canvas, image, text, raycaster}},
        {copy, {made[0].get(), made[1].get(), made[2].get(), made[3].get(), made[4].get(), made[5].get()}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.object->name);
        EXPECT_EQ(k.object->GetComponent<RectTransform>(), k.expected[0]);
        EXPECT_EQ(k.object->GetComponent<Holder>(), k.expected[1]);
        EXPECT_EQ(k.object->GetComponent<Canvas>(), k.expected[2]);
        // Image and Text both match Graphic; the single lookup answers with the one added first,
        // the image.
        EXPECT_EQ(k.object->GetComponent<Graphic>(), k.expected[3]);
        // The casts go down from Component to the class that stands at that index, and the list
        // then converts them to Graphic.
        EXPECT_EQ(k.object->GetComponents<Graphic>(), (std::vector<Graphic*>{static_cast<Image*>(k.expected[3]),
                                                                            static_cast<Text*>(k.expected[4])}));
        EXPECT_EQ(k.object->GetComponent<Text>(), k.expected[4]);
        EXPECT_EQ(k.object->GetComponent<GraphicRaycaster>(), k.expected[5]);
        EXPECT_EQ(k.object->GetComponents<Component>().size(), 6u);
    }
}

}  // namespace
