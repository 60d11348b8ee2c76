/*
 * Tests scene components through the whole chain that they trigger. Randomizers switch child
 * objects on and off, impacts go from a delivered collision through the matching band to pooled
 * sounds, pooled effects and vibration, and canvas code turns world points into positions for
 * interface elements. Results are read from the scene itself, from the recorded device calls and
 * from the state of the shared random generator. Components are set up on inactive objects where
 * activation reads their settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Audio.h"
#include "foundation/CollisionFeedback.h"
#include "foundation/GameEffect.h"
#include "foundation/ObjectRandomizer.h"
#include "foundation/QuorvelUI.h"
#include "foundation/Vibration.h"
#include "platform/AndroidDevice.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

using engine::Random;
using engine::Vector3;

class Randomizer : public testsupport::EngineFixture {
protected:
    // The object is inactive while the component is added and filled, because a randomizer set to
    // Awake acts on activation and would otherwise find an empty list. Switching it on has to be
    // the last step.
    ObjectRandomizer* MakeRandomizer(int objectCount, int active, ObjectRandomizer::RandomizeOnType on) {
        auto* object = Make("randomizer");
        object->SetActive(false);
        auto* r = object->AddComponent<ObjectRandomizer>();
        for (int i = 0; i < objectCount; ++i) r->objects.emplace_back(Make("o" + std::to_string(i), &object->transform()));
        r->activeObjectCount = active;
        r->randomizeOn = on;
        object->SetActive(true);
        return r;
    }
    // Reads each object's own flag, so the parent's state does not matter. The objects must still
    // exist, since each is dereferenced.
    static int ActiveCount(const ObjectRandomizer& r) {
        return static_cast<int>(std::count_if(r.objects.begin(), r.objects.end(), [](auto& o) { return o->activeSelf(); }));
    }
};

// The wanted count is held between 0 and the number of objects: 9 of 4 gives 4, -2 gives 0. The
// run counts as done even when nothing is switched on, but the index list is then left without a
// value.
TEST_F(Randomizer, SwitchesOnTheRequestedCount) {
    struct Case {
        int objects;
        int active;
        int on;
        bool hasIndexes;
    };
    for (const Case& c : {Case{4, 1, 1, true}, Case{4, 3, 3, true}, Case{4, 9, 4, true}, Case{4, 0, 0, false},
                          Case{4, -2, 0, false}, Case{0, 1, 0, false}}) {
        ObjectRandomizer* r = MakeRandomizer(c.objects, c.active, ObjectRandomizer::RandomizeOnType::Awake);
        EXPECT_TRUE(r->randomized);
        EXPECT_EQ(ActiveCount(*r), c.on) << c.objects << "/" << c.active;
        EXPECT_EQ(r->lastRandIndexes.has_value(), c.hasIndexes);
        if (c.hasIndexes) {
            EXPECT_EQ(static_cast<int>(r->lastRandIndexes->size()), c.on);
        }
    }
}

TEST_F(Randomizer, TriggersForcedAndDontRepeat) {
    // Activation alone does not trigger this one; it waits for the first frame.
    ObjectRandomizer* onStart = MakeRandomizer(3, 1, ObjectRandomizer::RandomizeOnType::Start);
    EXPECT_FALSE(onStart->randomized);
    Tick();
    EXPECT_TRUE(onStart->randomized);
    const auto first = *onStart->lastRandIndexes;
    // The first argument forces a new pick on a randomizer that has already run, the second keeps
    // the last pick out of the new one.
    onStart->Randomize(false, false);
    EXPECT_EQ(*onStart->lastRandIndexes, first) << "not forced: nothing changes";
    // With three objects and one active, two candidates remain each time. Twenty rounds make it
    // very unlikely that a pick which ignored the rule would slip through.
    for (int i = 0; i < 20; ++i) {
        const int previous = onStart->lastRandIndexes->front();
        onStart->Randomize(true, true);
        ASSERT_EQ(onStart->lastRandIndexes->size(), 1u);
        EXPECT_NE(onStart->lastRandIndexes->front(), previous);
        EXPECT_EQ(ActiveCount(*onStart), 1);
    }
    // Leaving out the last pick would leave no candidates here, so the rule has to give way and
    // all three come on.
    onStart->lastRandIndexes = std::vector<int>{0, 1, 2};  // all of them: nothing is left out
    onStart->activeObjectCount = 3;
    onStart->Randomize(true, true);
    EXPECT_EQ(ActiveCount(*onStart), 3);

    ObjectRandomizer* manual = MakeRandomizer(3, 1, ObjectRandomizer::RandomizeOnType::Manually);
    Tick();
    EXPECT_FALSE(manual->randomized);
    // The form that takes a trigger acts only when it matches the randomizer's own setting.
    manual->Randomize(ObjectRandomizer::RandomizeOnType::Start);
    EXPECT_FALSE(manual->randomized);
    manual->Randomize(ObjectRandomizer::RandomizeOnType::Manually);
    EXPECT_TRUE(manual->randomized);
    // Switches on the one object and switches the others off. An index past the end, as with 3
    // below, leaves them all off.
    manual->EnableObjectByIndex(2);
    EXPECT_TRUE(manual->objects[2]->activeSelf());
    EXPECT_EQ(ActiveCount(*manual), 1);
    manual->EnableObjectByIndex(3);
    EXPECT_EQ(ActiveCount(*manual), 0);
}

// The pick starts from all indexes and removes random ones until the wanted count is left, so the
// result stays in ascending order. The number and bounds of the draws are fixed here, because
// changing them would alter what a given seed produces.
TEST_F(Randomizer, DrawOrderAndSystemRandomStretch) {
    ObjectRandomizer* r = MakeRandomizer(4, 2, ObjectRandomizer::RandomizeOnType::Manually);
    Random::InitState(11);
    // Two removals from {0, 1, 2, 3}, each one draw over the current count.
    std::vector<int> expected = {0, 1, 2, 3};
    expected.erase(expected.begin() + Random::Range(0, 4));
    expected.erase(expected.begin() + Random::Range(0, 3));
    const Random::State after = Random::GetState();
    Random::InitState(11);
    r->Randomize(true, false);
    EXPECT_EQ(*r->lastRandIndexes, expected);
    // Equal end states show that two draws were made, no more and no fewer.
    EXPECT_EQ(Random::GetState(), after);

    r->useSystemRandom = true;
    Random::InitState(5);
    const Random::State before = Random::GetState();
    r->Randomize(true, false);
    EXPECT_EQ(Random::GetState(), before) << "the shared sequence is left as it was";
}

// Puts a prop with a physics body next to a filled pool, so a hit can be followed to the hosts
// that it occupies.
class ImpactFeedbackTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Templates::Clear();
        engine::Templates::Register("Dust", [](engine::SceneObject& root) { root.AddComponent<GameEffect>(); });
        pool = Make("Pool")->AddComponent<ObjectPooling>();
        // The pool makes its hosts in this frame; hits need them afterwards.
        Tick();
        auto* object = Make("prop");
        // Kept inactive until the sleeping flag is set, as the component passes its settings on to
        // the body when it is activated.
        object->SetActive(false);
        body = object->AddComponent<engine::Rigidbody>();
        prop = object->AddComponent<ExtendedRigidbody>();
        prop->sleeping = true;
        object->SetActive(true);
    }
    void TearDown() override {
        engine::Templates::Clear();
        EngineFixture::TearDown();
    }
    // Hands over a collision with one contact at (1, 0, 2) directly, without a physics step. The
    // velocity lies along one axis, so its length, which serves as the impact force, is just the
    // given speed.
    void Hit(float speed, Vector3 normal = {0, 1, 0}) {
        engine::Collision collision;
        collision.relativeVelocity = {speed, 0, 0};
        collision.contacts.push_back({{1, 0, 2}, normal, 0});
        engine::Physics::DeliverCollision(prop->gameObject(), collision);
    }
    // Free hosts are inactive, so the active children of the holder are the ones in use.
    int BusyAudioHosts() const {
        int busy = 0;
        for (int i = 0; i < pool->audioParent->childCount(); ++i)
            if (pool->audioParent->GetChild(i).gameObject().activeSelf()) ++busy;
        return busy;
    }
    ObjectPooling* pool = nullptr;
    engine::Rigidbody* body = nullptr;
    ExtendedRigidbody* prop = nullptr;
};

// Both bounds are exclusive: 2 and 5 fall outside a band from 2 to 5. A maximum of 0 does not act
// as a limit, since {0, 0} admits 100 and {-1, 0} admits 7.
TEST_F(ImpactFeedbackTest, BandBounds) {
    using Set = ExtendedRigidbody::CollisionFeedback;
    auto band = [](float lo, float hi) {
        Set s;
        s.minImpact = lo;
        s.maxImpact = hi;
        return s;
    };
    struct Case {
        Set set;
        float force;
        bool within;
    };
    for (const Case& c : {Case{band(0, 0), 0, true}, Case{band(0, 0), 100, true}, Case{band(-1, 0), 7, true},
                          Case{band(2, 5), 3, true}, Case{band(2, 5), 2, false}, Case{band(2, 5), 5, false},
                          Case{band(0, 5), 0, false}, Case{band(0, 5), 4.9f, true}, Case{band(-3, 2), -1, true}})
        EXPECT_EQ(ExtendedRigidbody::ImpactForceWithinRange(c.set, c.force), c.within)
            << c.set.minImpact << ".." << c.set.maxImpact << " at " << c.force;
}

TEST_F(ImpactFeedbackTest, FirstBandActsWithSoundEffectAndPulse) {
    // The body took both values on activation; nothing in the test has touched it since.
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(body->maxAngularVelocity, 60);
    ExtendedRigidbody::CollisionFeedback soft;
    soft.minImpact = 0.5f;
    soft.maxImpact = 2;
    soft.vibrationType = ExtendedRigidbody::ImpactVibration::Small;
    ExtendedRigidbody::CollisionFeedback hard;
    hard.minImpact = 1;
    hard.maxImpact = 10;
    hard.sounds = {std::make_shared<engine::AudioClip>("thud", 1.0f)};
    hard.volume = 0.1f;
    hard.randomPitch = 0.2f;
    hard.effectTemplates = {"Dust"};
    hard.alignEffectToSurface = true;
    hard.vibrationType = ExtendedRigidbody::ImpactVibration::Large;
    // The two bands overlap between 1 and 2, so their order in the list decides which one acts
    // there.
    prop->collisionSets = {soft, hard};

    Hit(1.5f);  // both admit it: only the first acts, and it has only a pulse
    EXPECT_EQ(BusyAudioHosts(), 0);
    ASSERT_EQ(engine::AndroidDevice::calls().size(), 1u);
    EXPECT_EQ(engine::AndroidDevice::calls()[0].amplitudes, (std::vector<int>{0, 60}));

    // Empties the record so that index 0 below is the call made by the next hit.
    engine::AndroidDevice::ClearRecord();
    // A force of 4 is above the soft band's maximum of 2, so the hard one acts.
    Hit(4, Vector3{0, 0, -1});
    EXPECT_EQ(BusyAudioHosts(), 1);
    GameSound* sound = nullptr;
    for (int i = 0; i < pool->audioParent->childCount(); ++i)
        if (pool->audioParent->GetChild(i).gameObject().activeSelf())
            sound = pool->audioParent->GetChild(i).gameObject().GetComponent<GameSound>();
    ASSERT_NE(sound, nullptr);
    // The volume grows with the force: 0.1 x 4 = 0.4.
    EXPECT_FLOAT_EQ(sound->source->volume, 0.4f);
    EXPECT_EQ(sound->source->minDistance, 4);
    EXPECT_EQ(sound->source->spatialBlend, 1);
    // A random pitch of 0.2 allows 0.2 either way around 1.
    EXPECT_GE(sound->source->pitch(), 0.8f);
    EXPECT_LE(sound->source->pitch(), 1.2f);
    EXPECT_EQ(sound->transform().position(), (Vector3{1, 0, 2}));
    EXPECT_EQ(engine::AndroidDevice::calls()[0].amplitudes, (std::vector<int>{0, 255}));

    // The dust copy faced +z; against a wall facing -z the projection is 0, so it keeps its turn.
    int busyEffects = 0;
    for (int i = 0; i < pool->effectParent->childCount(); ++i) {
        auto& host = pool->effectParent->GetChild(i).gameObject();
        if (!host.activeSelf()) continue;
        ++busyEffects;
        auto* copy = host.GetComponent<GameEffectPooledObject>()->tempEffect.Get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform().position(), (Vector3{1, 0, 2}));
        EXPECT_NEAR(copy->transform().forward().z, 1, 1e-5f);
    }
    EXPECT_EQ(busyEffects, 1);

    // On a slope: turned to look along the surface, with the contact normal as its up.
    const Vector3 slope{0, 0.6f, -0.8f};
    // The slope normal has length 1 (0.36 + 0.64). Projecting +z onto the surface gives (0, 0.48,
    // 0.36), which is (0, 0.8, 0.6) at length 1. Its z of 0.6 is how the loop below tells this
    // copy from the earlier one, still facing +z.
    Hit(4, slope);
    int turned = 0;
    for (int i = 0; i < pool->effectParent->childCount(); ++i) {
        auto& host = pool->effectParent->GetChild(i).gameObject();
        // Hosts that have not played a template have no copy and are skipped along with the
        // inactive ones.
        auto* copy = host.GetComponent<GameEffectPooledObject>()->tempEffect.Get();
        if (!host.activeSelf() || copy == nullptr) continue;
        const Vector3 forward = copy->transform().forward();
        if (forward.z > 0.99f) continue;  // the copy of the earlier hit
        ++turned;
        EXPECT_NEAR(Vector3::Dot(forward, slope), 0, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(copy->transform().up(), slope), 1, 1e-4f);
        EXPECT_GT(forward.z, 0);
    }
    EXPECT_EQ(turned, 1);

    engine::AndroidDevice::ClearRecord();
    // Even the hard band ends below 10.
    Hit(50);  // no band admits it
    EXPECT_TRUE(engine::AndroidDevice::calls().empty());
}

// The band admits any force, so a missing pulse can only come from the empty contact list or the
// inactive object. The last hit is the counter-check: the same band gives one pulse once the
// object is active again.
TEST_F(ImpactFeedbackTest, InactiveObjectsAndEmptyContactsGetNothing) {
    ExtendedRigidbody::CollisionFeedback any;
    any.minImpact = any.maxImpact = 0;
    any.vibrationType = ExtendedRigidbody::ImpactVibration::Medium;
    prop->collisionSets = {any};
    engine::Physics::DeliverCollision(prop->gameObject(), engine::Collision{});
    EXPECT_TRUE(engine::AndroidDevice::calls().empty());
    prop->gameObject().SetActive(false);
    Hit(1);
    EXPECT_TRUE(engine::AndroidDevice::calls().empty());
    prop->gameObject().SetActive(true);
    Hit(1);
    EXPECT_EQ(engine::AndroidDevice::calls().size(), 1u);
}

class CanvasPlacement : public testsupport::EngineFixture {};

TEST_F(CanvasPlacement, WorldPointsToCanvasPositions) {
    auto* cameraObject = Make("Camera");
    // The conversion is given no camera, so the scene needs one marked as the main camera.
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    auto* canvasObject = Make("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    auto* canvas = canvasObject->AddComponent<engine::RectTransform>();
    canvas->sizeDelta = {1080, 1920};
    auto* element = Make("Marker", &canvasObject->transform())->AddComponent<engine::RectTransform>();
    element->sizeDelta = {100, 200};

    // The point lies straight ahead of the camera, which puts it at the canvas centre, the origin
    // of these positions.
    const engine::Vector2 centre = Quorvel::UI::UI::WorldToCanvas(*element, Vector3{0, 0, 10}, *canvas, false);
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.y, 0, 1e-3f);
    // Clamping keeps the whole element inside, not just its centre: the left edge is at -540 and
    // half the element's width is 50, so x stops at -490.
    const engine::Vector2 left = Quorvel::UI::UI::WorldToCanvas(*element, Vector3{-1000, 0, 10}, *canvas, true);
    EXPECT_FLOAT_EQ(left.x, 50 - 540);
    const engine::Vector2 unclamped = Quorvel::UI::UI::WorldToCanvas(*element, Vector3{-1000, 0, 10}, *canvas, false);
    EXPECT_LT(unclamped.x, -540);

    auto* follower = element->gameObject().AddComponent<UIFollowWorldPoint>();
    auto* target = Make("Target");
    target->transform().SetPosition({0, 0, 10});
    follower->targetPoint = target;
    // Starts away from the centre so that a move by the follower shows.
    element->SetAnchoredPosition({300, 300});
    Tick();
    EXPECT_EQ(element->anchoredPosition(), (engine::Vector2{300, 300})) << "no canvas known yet";
    UIFollowWorldPoint::SetCanvasLookup([canvas] { return canvas; });
    Tick();
    EXPECT_NEAR(element->anchoredPosition().x, 0, 1e-3f);
    // The lookup is static and holds a pointer to this test's canvas. Left in place, it would
    // dangle once the scene is gone.
    UIFollowWorldPoint::SetCanvasLookup(nullptr);
}
