/*
 * Drives objects, components and scenes through the engine's frame loop and checks which callbacks
 * run, in what order and at which moment. Recorder components append "tag.Callback" entries to the
 * shared list calls, which the tests compare with an expected sequence. Tick advances frames;
 * destruction takes effect at the end of a frame, so tests call Destroy, then Tick, then look at
 * the result. Clearing calls between steps limits a comparison to what the last step caused. Ref
 * handles show whether an object still exists where a raw pointer could not.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by the tests in this file and outlives each of them, so SetUp has to empty it.
std::vector<std::string> calls;

class Recorder : public Component {
public:
    // The tag tells several recorders apart in the one list; order is handed to the engine through
    // ExecutionOrder, where lower values run first.
    explicit Recorder(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
    void Awake() override { calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { calls.push_back(tag_ + ".Start"); }
    void Update() override { calls.push_back(tag_ + ".Update"); }
    void LateUpdate() override { calls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag_ + ".OnDestroy"); }
    int ExecutionOrder() const override { return order_; }

private:
    std::string tag_;
    int order_;
};

// Overrides no callback, so it leaves calls untouched; it serves tests of lookups and handles.
class DataOnly : public Component {};

class LifecycleTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Cleared after the base set-up, so entries from an earlier test or from the set-up itself
        // are dropped.
        calls.clear();
    }
};

TEST_F(LifecycleTest, CallbacksRunInTheDocumentedOrder) {
    auto* o = Make("a");
    o->AddComponent<Recorder>("a");
    // Awake and OnEnable have run inside AddComponent, before any frame; Start waits for the first
    // Tick.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    calls.clear();
    // Switching off and on repeats OnDisable and OnEnable at once, but Start does not run a second
    // time.
    o->SetActive(false);
    o->SetActive(true);
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
    calls.clear();
    Destroy(o);
    EXPECT_TRUE(calls.empty()) << "destroy is deferred to the end of the frame";
    Tick();
    // The object marked for destruction still gets a full Update and LateUpdate in its last frame
    // before it is disabled and destroyed.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivation) {
    auto* o = Make("a");
    // The object must be inactive before the component is added; on an active one, AddComponent
    // would run Awake straight away.
    o->SetActive(false);
    o->AddComponent<Recorder>("a");
    Tick();
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakensButWaitsForEnable) {
    auto* o = Make("a");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>("a");
    // Awake depends on the object being active, while OnEnable and Start also need the component
    // to be enabled, so activating the object yields Awake alone.
    r->SetEnabled(false);
    o->SetActive(true);
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake"}));
    calls.clear();
    r->SetEnabled(true);
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneStartFollowsExecutionOrder) {
    SceneManager::RegisterScene("OrderScene", [] {
        // Created in an order that differs from the execution order, so creation order cannot
        // produce the expected result by accident.
        SceneObject::Create("player")->AddComponent<Recorder>("player", 10);
        SceneObject::Create("world")->AddComponent<Recorder>("world", -20);
        SceneObject::Create("blender")->AddComponent<Recorder>("blender", -10);
    });
    SceneManager::LoadScene("OrderScene");
    Tick();
    // Awake and OnEnable run as a pair for one component before the next one gets its turn,
    // whereas Start, Update and LateUpdate each go through all three components before the next
    // phase begins.
    std::vector<std::string> expected = {
        "world.Awake",  "world.OnEnable",  "blender.Awake",  "blender.OnEnable", "player.Awake",
        "player.OnEnable", "world.Start",  "blender.Start",  "player.Start",     "world.Update",
        "blender.Update", "player.Update", "world.LateUpdate", "blender.LateUpdate", "player.LateUpdate"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeTree) {
    auto* parent = Make("p");
    auto* child = Make("c", &parent->transform());
    child->AddComponent<Recorder>("c");
    calls.clear();
    parent->SetActive(false);
    // The child's own flag stays true; it counts as inactive because of its parent, and that is
    // enough to disable its component.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    Tick();
    EXPECT_EQ(calls.size(), 1u) << "no Update while the parent is inactive";
}

TEST_F(LifecycleTest, RefReadsNullAfterDestroyAtFrameEnd) {
    auto* o = Make("a");
    auto* r = o->AddComponent<DataOnly>();
    Ref<SceneObject> objRef = o;
    Ref<DataOnly> compRef = r;
    Destroy(o);
    EXPECT_TRUE(objRef) << "still there until the frame ends";
    Tick();
    // From here on o and r point to destroyed objects and must not be used; the handles to the
    // object and to its component both read as null.
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsScaledTime) {
    auto* o = Make("a");
    Ref<SceneObject> ref = o;
    Destroy(o, 0.5f);
    // The delay runs out on the 60th frame, which makes a tick about 1/120 of a second; the frame
    // length and this count have to change together.
    Tick(59);
    EXPECT_TRUE(ref);
    Tick();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    auto* o = Make("a");
    auto* r = o->AddComponent<Recorder>("a");
    Tick();
    calls.clear();
    Destroy(r);
    Tick();
    // o may still be used here because just the component was destroyed, with the same closing
    // callbacks as for a whole object.
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentLookupsFollowAddsAndDestroys) {
    struct Other : Component {};
    auto* o = Make("a");
    // Asked before anything is added so that a remembered miss would make the next lookup fail.
    EXPECT_EQ(o->GetComponent<DataOnly>(), nullptr);
    auto* first = o->AddComponent<DataOnly>();
    EXPECT_EQ(o->GetComponent<DataOnly>(), first) << "a miss is not remembered past an add";
    // A lookup by base class finds a component of a derived type.
    EXPECT_EQ(o->GetComponent<Component>(), first);
    auto* second = o->AddComponent<DataOnly>();
    EXPECT_EQ(o->GetComponent<DataOnly>(), first);
    EXPECT_EQ(o->GetComponent<Other>(), nullptr);
    Destroy(first);
    Tick();
    // The lookup has to move on to the second component; a remembered pointer to the first would
    // now refer to a destroyed one.
    EXPECT_EQ(o->GetComponent<DataOnly>(), second);
    EXPECT_EQ(o->GetComponents<DataOnly>(), (std::vector<DataOnly*>{second}));
}

TEST_F(LifecycleTest, DestroyChildrenKeepsTheParent) {
    auto* p = Make("p");
    Ref<SceneObject> c1 = Make("c1", &p->transform());
    Ref<SceneObject> c2 = Make("c2", &p->transform());
    DestroyChildren(p->transform());
    Tick();
    EXPECT_FALSE(c1);
    EXPECT_FALSE(c2);
    EXPECT_EQ(p->transform().childCount(), 0);
}

TEST_F(LifecycleTest, SceneReloadDestroysObjectsButKeepsDontDestroyOnLoad) {
    SceneManager::RegisterScene("ReloadScene", [] { SceneObject::Create("thing")->AddComponent<Recorder>("thing"); });
    SceneManager::LoadScene("ReloadScene");
    Tick();
    // Points to the first scene's component, so that after the reload it can be told from the new
    // one the builder creates.
    Ref<Recorder> first = FindObjectOfType<Recorder>();
    ASSERT_TRUE(first);
    auto* keeper = Make("keeper");
    SceneManager::DontDestroyOnLoad(keeper);
    Ref<SceneObject> keeperRef = keeper;
    SceneManager::LoadScene(SceneManager::GetActiveScene()->name);
    Tick();
    EXPECT_FALSE(first) << "a handle into the unloaded scene reads as absent";
    EXPECT_TRUE(keeperRef);
    // Since the first handle reads as null, this recorder must come from the second run of the
    // scene's builder.
    EXPECT_TRUE(FindObjectOfType<Recorder>());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "ReloadScene");
}

TEST_F(LifecycleTest, BackgroundLoadHoldsAtNinetyPercent) {
    SceneManager::RegisterScene("AsyncTarget", [] { SceneObject::Create("target"); });
    auto op = SceneManager::LoadSceneAsync("AsyncTarget");
    // While this is false, loading stops at 0.9 and the old scene stays active however many frames
    // pass; once it is true, a single frame completes the switch.
    op->allowSceneActivation = false;
    Tick(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(SceneManager::GetActiveScene()->name, "AsyncTarget");
    op->allowSceneActivation = true;
    Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "AsyncTarget");
    // The level clock restarts with the activation and still reads zero at the end of that same
    // frame.
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
}

TEST_F(LifecycleTest, ComponentLookupIsDepthFirstAndSkipsInactiveUnlessAsked) {
    auto* root = Make("root");
    auto* a = Make("a", &root->transform());
    auto* a1 = Make("a1", &a->transform());
    auto* b = Make("b", &root->transform());
    auto* ra1 = a1->AddComponent<DataOnly>();
    auto* rb = b->AddComponent<DataOnly>();
    // Switches off the branch holding a1, which the plain search then skips, although a1's own
    // flag is unchanged.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<DataOnly>(), rb);
    // a1 lies two levels down and b one, so a breadth-first search would return rb here;
    // depth-first finishes the branch of a first.
    EXPECT_EQ(root->GetComponentInChildren<DataOnly>(true), ra1);
    EXPECT_EQ(root->GetComponentsInChildren<DataOnly>(true), (std::vector<DataOnly*>{ra1, rb}));
    // The upward search begins with the object itself, so a1 finds its own component.
    EXPECT_EQ(a1->GetComponentInParent<DataOnly>(), ra1);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    Make("t")->AddComponent<Thrower>();
    // Made after the throwing object, so its Update would be missing if the exception ended the
    // round of updates.
    Make("r")->AddComponent<Recorder>("r");
    Tick();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Exception: boom"));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "r.Update"), calls.end());
}

TEST_F(LifecycleTest, TemplatesBuildNamedCopies) {
    Templates::Register("Crate", [](SceneObject& root) {
        root.AddComponent<Recorder>("crate");
        SceneObject::Create("Lid", &root.transform());
    });
    auto* parent = Make("parent");
    parent->transform().SetPosition({10, 0, 0});
    calls.clear();
    // The position is given in world space: under a parent at x = 10, a world x of 1 becomes a
    // local x of 1 - 10 = -9.
    SceneObject* copy = Templates::Instantiate("Crate", {1, 2, 3}, Quaternion::identity(), &parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Crate(Clone)");
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->transform().localPosition(), (Vector3{-9, 2, 3}));
    EXPECT_NE(copy->transform().Find("Lid"), nullptr);
    // No Tick has run, so the copy was awake and enabled by the time Instantiate returned.
    EXPECT_EQ(calls, (std::vector<std::string>{"crate.Awake", "crate.OnEnable"}));
    EXPECT_EQ(Templates::Instantiate("Missing"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Template 'Missing' does not exist"));
}

// On its way out, a component hands its object's children to a keeper or gives them a new child.
class Handover : public Component {
public:
    Transform* keeper = nullptr;
    bool addChild = false;
    void OnDisable() override {
        if (keeper) {
            // Works on a copy of the list because SetParent changes the children of this transform
            // during the loop.
            std::vector<Transform*> kids = transform().children();
            for (Transform* k : kids) k->SetParent(keeper, false);
        }
        // Comes after the move, so the new child stays under the dying object instead of going to
        // the keeper with the others.
        if (addChild) SceneObject::Create("late", &transform())->AddComponent<Recorder>("late");
    }
};

TEST_F(LifecycleTest, WhatAnOnDisableMovesOutOfADyingTreeStaysAndWhatItAddsGoes) {
    auto* keeper = Make("keeper");
    auto* dying = Make("dying");
    auto* handover = dying->AddComponent<Handover>();
    handover->keeper = &keeper->transform();
    handover->addChild = true;
    auto* child = Make("child", &dying->transform());
    child->AddComponent<Recorder>("child");
    Tick();
    calls.clear();
    const Ref<SceneObject> kept(child);
    Destroy(dying);
    Tick();
    // Must hold before the raw child pointer is used below; if the child had been destroyed, the
    // test would stop here.
    ASSERT_TRUE(kept);
    EXPECT_EQ(&child->transform().parent()->gameObject(), keeper);
    EXPECT_EQ(keeper->transform().childCount(), 1);
    // The one made under the dying object went with it; the child moved out was not destroyed
    // and keeps running.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "late.OnDestroy"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "child.OnDestroy"), calls.end());
    calls.clear();
    Tick();
    // An exact match also shows that nothing from "late" is still running.
    EXPECT_EQ(calls, (std::vector<std::string>{"child.Update", "child.LateUpdate"}));
}

}  // namespace
