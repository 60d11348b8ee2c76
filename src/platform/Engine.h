#pragma once
// The engine: owns every scene object, runs the frame loop and the step-sequence scheduler.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

namespace engine {

class Scheduler;

/// One running engine. Constructing it makes it the current engine (the static facades
/// Time, SceneManager, Templates and SceneObject::Create act on it); destroying it destroys
/// every object. Tests make one per test.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; aborts when none exists.
    static Engine& Current();
    /// True while an engine exists.
    static bool Exists();

    /// Advances one frame by `realDelta` seconds (see Sequence.h for the order inside a frame).
    void Tick(float realDelta);
    /// Ticks `frames` frames of `realDelta` seconds each.
    void TickFrames(int frames, float realDelta = 1.0f / 120.0f);
    /// Ticks until `done()` holds or `maxFrames` passed; true when it held.
    bool TickUntil(const std::function<bool()>& done, int maxFrames, float realDelta = 1.0f / 120.0f);


    // ---- used by the engine's own classes ----
    Scheduler& scheduler() { return *scheduler_; }
    void RequestLoad(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(const std::string& name);
    Scene* activeScene() const { return active_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    void MoveToKeepAlive(SceneObject* root);
    SceneObject* NewObject(std::string name, Transform* parent);
    void QueueDestroy(Object* object, float delay);
    void OnComponentAttached(Component* c);
    void OnActivated(SceneObject& object);
    void OnDeactivated(SceneObject& object);
    void OnComponentEnabledChanged(Component& c);
    void OnUpdateIdleChanged(Component& c) { RefreshUpdates(c); }
    void BeginDeferredAwake();
    void EndDeferredAwake();
    /// Copies the live tree of `source` (a scene object, or a component's object): objects,
    /// transforms and every component's fields, handles into the tree pointing at the copies;
    /// `place` positions the copy's root before Awake/OnEnable run on it. Returns the copy of
    /// `source` itself (engine::Instantiate is the public face).
    Object* CopyLive(const Object& source, const std::function<void(SceneObject& root)>& place);
    void RootAdded(SceneObject* o, Scene* scene, int index = -1);
    void RootRemoved(SceneObject* o);
    std::vector<SceneObject*> AllRoots() const;
    /// Queues a tree whose rectangles wait for the next layout pass of its root canvas.
    void QueueLayout(Transform& t);
    /// The queued trees (the root canvases' layout passes take theirs off).
    std::vector<Transform*>& layoutQueue() { return layoutQueue_; }

    // Time state (read through engine::Time).
    double time = 0, unscaledTime = 0, levelLoadTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    int frameCount = 0, targetFrameRate = -1;
    int backgroundLoadFrames = 3;

private:
    struct PendingDestroy {
        Object* object;
        std::shared_ptr<LifeToken> token;
        double when;
    };
    void SwitchScene(const std::string& name);
    void DestroyComponentNow(Component& c);
    void AwakenComponent(Component& c);
    void CallDisable(Component& c);
    void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out);
    SceneObject* CopyObject(const SceneObject& source, Transform* parent, ObjectCopies& copies,
                            std::vector<Component*>& made);
    // Frees the trees of `roots`, whose objects (parents first) are `all`.
    void FreeSubtrees(const std::vector<SceneObject*>& roots, const std::vector<SceneObject*>& all);
    void FreeObject(SceneObject* o);
    void DisableAndFree(const std::vector<SceneObject*>& roots);
    // Components whose Update (or LateUpdate) runs: started, enabled and active, in execution
    // order. A pass leaves null slots for those that drop out while it runs.
    struct UpdateList {
        std::vector<Component*> items;
        std::size_t cursor = 0;  // the slot being visited while a pass runs
        bool visiting = false;
        bool holes = false;
        bool moved = false;    // an Insert during the pass shifted the slots
        void Insert(Component* c);
        void Remove(Component* c);
        static bool RunsBefore(const Component* a, const Component* b);
    };
    void RefreshUpdates(Component& c);
    void RunStarts();
    void RunUpdates(bool late);
    void RunDestroys();

    std::unique_ptr<Scheduler> scheduler_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> keepAlive_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // every object; each knows its slot
    UpdateList updates_, lateUpdates_;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> deferredAwake_;
    int deferDepth_ = 0;
    std::vector<PendingDestroy> destroys_;
    std::vector<Transform*> layoutQueue_;  // tops of trees whose rectangles wait for the canvas pass
    std::string pendingLoad_;
    std::shared_ptr<AsyncOperation> asyncLoad_;
};

}  // namespace engine
