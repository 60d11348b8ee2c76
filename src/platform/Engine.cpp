/*
 * Drives the simulation: each Tick advances the clocks, performs a requested scene switch, then
 * runs starts, updates, waiting sequences, late updates and destructions in that order. Objects
 * are owned by one flat list, while scenes and parents hold plain pointers into it, so teardown
 * must unlink an object everywhere before it is freed. A component moves through flags (awoken,
 * enable called, started, destroyed), and the lists of components to start or update are derived
 * from them. Callbacks may create, disable or destroy things at nearly every step, so flags are
 * set before calls and work lists are moved out before they are walked.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/AudioMix.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"

namespace engine {

namespace {
// Set by the constructor and cleared as the last step of the destructor, so OnDisable and
// OnDestroy callbacks that run during teardown can still reach Engine::Current().
Engine* current = nullptr;

// Runs one callback; an exception is logged and the frame goes on, as a game runtime does.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception: ") + e.what());
    }
}

// Calls `visit` for each component of `list` in execution order (stable), skipping those that a
// previous visit destroyed: their memory may be gone, so liveness is read from a held token.
template <class F>
void VisitInOrder(std::vector<Component*> list, F&& visit) {
    // The list is a copy owned by this call, so a visit may append to the member list it came from
    // without disturbing the walk.
    std::stable_sort(list.begin(), list.end(),
                     [](const Component* a, const Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    std::vector<std::shared_ptr<LifeToken>> tokens;
    tokens.reserve(list.size());
    // Tokens are gathered before the first visit, because asking a component for its token later
    // would already read memory that a visit may have freed.
    for (Component* c : list) tokens.push_back(c->Token());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (tokens[i]->alive) visit(*list[i]);
}
}  // namespace

Engine::Engine() : scheduler_(std::make_unique<Scheduler>(*this)) {
    if (current) {
        std::fprintf(stderr, "engine: a second Engine was created while one exists\n");
        std::abort();
    }
    current = this;
    // Kept apart from scenes_, so SwitchScene, which tears down whatever scenes_ holds, does not
    // touch the objects moved here.
    keepAlive_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    active_ = scenes_.back().get();
}

Engine::~Engine() {
    // The scheduler must outlive this call, since freeing objects stops their sequences through
    // it.
    DisableAndFree(AllRoots());
    scheduler_.reset();
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) {
        std::fprintf(stderr, "engine: no Engine exists\n");
        std::abort();
    }
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::Tick(float realDelta) {
    // Saves asked for during the frame are written once, at its end (or before anything else
    // touches a file or the log).
    struct FrameWrites {
        FrameWrites() { File::SetFrameRunning(true); }
        ~FrameWrites() { File::SetFrameRunning(false); }
    } frameWrites;
    if (realDelta < 0) realDelta = 0;
    ++frameCount;
    unscaledDeltaTime = realDelta;
    // With realDelta 0.02 and timeScale 0.5, time advances by 0.01 and unscaledTime by 0.02. A
    // timeScale of 0 freezes time while frames still run.
    deltaTime = realDelta * timeScale;
    time += deltaTime;
    unscaledTime += realDelta;
    Input::BeginFrame();

    if (!pendingLoad_.empty()) {
        // The request is taken out before the switch, so a RequestLoad made by a callback or
        // builder during it is kept for the next frame instead of being erased.
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        SwitchScene(name);
    }
    if (asyncLoad_) {
        AsyncOperation& op = *asyncLoad_;
        op.framesLoading_++;
        // With 3 frames the progress reads 0.3, 0.6 and then exactly 0.9. The lower bound of 1
        // avoids a division by zero, and the last step assigns 0.9f directly so the comparison
        // below does not depend on rounding.
        const int frames = std::max(1, backgroundLoadFrames);
        op.progress_ = op.framesLoading_ >= frames
                           ? 0.9f
                           : 0.9f * static_cast<float>(op.framesLoading_) / static_cast<float>(frames);
        // While allowSceneActivation is false the operation waits at 0.9 and is tested again each
        // frame.
        if (op.progress_ >= 0.9f && op.allowSceneActivation) {
            // The local pointer keeps the operation alive after the member is reset. Resetting
            // before the switch lets a load requested during it occupy asyncLoad_ without being
            // wiped, and done_ turns true only once the new scene has been built and awakened.
            auto keep = asyncLoad_;
            asyncLoad_.reset();
            SwitchScene(keep->sceneName_);
            keep->progress_ = 1.0f;
            keep->done_ = true;
        }
    }

    // Starts come first, so a component's first Update can follow its Start in the same frame.
    // Destructions come after the frame's callbacks, so an object queued for destruction during
    // Update still gets its LateUpdate.
    RunStarts();
    RunUpdates(false);
    scheduler_->ResumeFramePhase(frameCount, time, unscaledTime);
    RunUpdates(true);
    scheduler_->ResumeEndOfFramePhase();
    RunDestroys();
    scheduler_->Collect();
    if (AudioMix* mix = AudioMix::active()) mix->Publish();  // only while a sound device is open
}

void Engine::TickFrames(int frames, float realDelta) {
    for (int i = 0; i < frames; ++i) Tick(realDelta);
}

bool Engine::TickUntil(const std::function<bool()>& done, int maxFrames, float realDelta) {
    // The condition is tested before each tick and once after the last, so maxFrames of 2 gives
    // test, tick, test, tick, test. With 0 frames it is only tested.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Tick(realDelta);
    }
    return done();
}

// ---------------------------------------------------------------- objects

SceneObject* Engine::NewObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject* o = owned.get();
    // slot_ must always equal the object's index in objects_, because FreeObject finds the owner
    // through it.
    o->slot_ = objects_.size();
    objects_.push_back(std::move(owned));
    // Each object begins as a root, even when a parent is given; while a scene builder runs it
    // belongs to the scene being built.
    RootAdded(o, building_ ? building_ : active_);
    if (parent) o->transform_.SetParent(parent, false);
    return o;
}

void Engine::RootAdded(SceneObject* o, Scene* scene, int index) {
    o->scene_ = scene;
    auto& roots = scene->roots_;
    // With three roots, index 1 inserts before the second and index 3 adds at the end. Negative or
    // larger values also append.
    if (index < 0 || index > static_cast<int>(roots.size()))
        roots.push_back(o);
    else
        roots.insert(roots.begin() + index, o);
}

void Engine::RootRemoved(SceneObject* o) {
    if (!o->scene_) return;
    auto& roots = o->scene_->roots_;
    // A root is listed once; searched from the back, since the object most often removed is one
    // just created and then given a parent.
    const auto at = std::find(roots.rbegin(), roots.rend(), o);
    // A reverse iterator's base lies one element further on, hence the step. For roots A, B, C and
    // object B, at.base() is C while next(at).base() is B, the one to erase.
    if (at != roots.rend()) roots.erase(std::next(at).base());
    o->scene_ = nullptr;
}

std::vector<SceneObject*> Engine::AllRoots() const {
    std::vector<SceneObject*> out;
    for (auto& s : scenes_) out.insert(out.end(), s->roots_.begin(), s->roots_.end());
    out.insert(out.end(), keepAlive_->roots_.begin(), keepAlive_->roots_.end());
    return out;
}

void Engine::QueueLayout(Transform& t) {
    // The flag mirrors membership in layoutQueue_, so a tree is queued once. FreeSubtrees also
    // reads it to decide whether the queue needs sweeping.
    if (t.layoutQueued_) return;
    t.layoutQueued_ = true;
    layoutQueue_.push_back(&t);
}

void Engine::MoveToKeepAlive(SceneObject* o) {
    // The whole tree moves, even when a child is passed, because scenes list only roots.
    Transform& root = o->transform_.root();
    SceneObject* r = &root.gameObject();
    if (r->scene_ == keepAlive_.get()) return;
    RootRemoved(r);
    RootAdded(r, keepAlive_.get());
}

// ---------------------------------------------------------------- lifecycle

void Engine::OnComponentAttached(Component* c) {
    // The order is cached here for the update lists, which compare order_ on each insertion.
    c->order_ = c->ExecutionOrder();
    if (deferDepth_ > 0) {
        // Queued even if its object is inactive; activity is judged when the deferral ends, since
        // the object may be switched on or off before then.
        deferredAwake_.push_back(c);
    } else if (c->owner_->activeInHierarchy_) {
        AwakenComponent(*c);
    }
}

void Engine::AwakenComponent(Component& c) {
    if (!c.awoken_) {
        // Set before the call, so an Awake that activates or enables something and leads back here
        // does not run twice.
        c.awoken_ = true;
        Guarded([&] { c.Awake(); });
    }
    // Tested after Awake, which may itself have disabled the component or deactivated its object.
    // Awake runs even for a disabled component, but OnEnable does not.
    if (c.enabled_ && !c.enableCalled_ && !c.destroyed_ && c.owner_->activeInHierarchy_) {
        c.enableCalled_ = true;
        Guarded([&] { c.OnEnable(); });
        // A component disabled and enabled again before its Start is listed twice; RunStarts
        // ignores the second entry because started_ is then set.
        if (!c.started_) pendingStarts_.push_back(&c);
    }
}

void Engine::CallDisable(Component& c) {
    // Pairs each OnDisable with an earlier OnEnable, so callers may call this freely on components
    // that were never enabled or are already disabled.
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    Guarded([&] { c.OnDisable(); });
}

void Engine::BeginDeferredAwake() { ++deferDepth_; }

void Engine::EndDeferredAwake() {
    // Only the outermost end wakes anything. If a scene builder copies an object, the depth goes
    // 1, 2, 1 and the copies wait with the rest of the scene. At depth 0, components attached by
    // an Awake wake immediately.
    if (--deferDepth_ > 0) return;
    std::vector<Component*> list = std::move(deferredAwake_);
    deferredAwake_.clear();
    VisitInOrder(std::move(list), [&](Component& c) {
        if (!c.destroyed_ && c.owner_->activeInHierarchy_) AwakenComponent(c);
    });
}

void Engine::OnActivated(SceneObject& o) {
    // Walked by index with the size read each time, because an Awake or OnEnable may attach
    // further components to this object. The components are held by pointer, so the reference
    // stays valid if the list grows.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_ && deferDepth_ > 0) continue;  // awakened when the deferred set ends
        AwakenComponent(c);
        // Puts a component that had already started back into the update lists; one still waiting
        // for Start enters them from RunStarts.
        RefreshUpdates(c);
    }
}

void Engine::OnDeactivated(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.routines_ > 0) scheduler_->StopAll(c);
        CallDisable(c);
        RefreshUpdates(c);
    }
}

void Engine::OnComponentEnabledChanged(Component& c) {
    // An inactive object needs no work now, since OnActivated reads enabled_ when the object comes
    // back.
    if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    if (c.enabled_) {
        if (!c.awoken_ && deferDepth_ > 0) return;
        AwakenComponent(c);
    } else {
        // Sequences are not stopped here, unlike in OnDeactivated.
        CallDisable(c);
    }
    RefreshUpdates(c);
}

bool Engine::UpdateList::RunsBefore(const Component* a, const Component* b) {
    // Ties fall back to the instance ID, so a component that leaves the list and returns takes the
    // same place relative to its neighbours.
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->GetInstanceID() < b->GetInstanceID();
}

void Engine::UpdateList::Insert(Component* c) {
    std::size_t at = 0;
    // The binary search dereferences whatever it lands on, so it is usable only without null
    // slots. Otherwise a linear scan finds the first live component that must run later.
    if (!holes) {
        at = static_cast<std::size_t>(std::upper_bound(items.begin(), items.end(), c, RunsBefore) - items.begin());
    } else {
        at = items.size();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] && RunsBefore(c, items[i])) {
                at = i;
                break;
            }
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), c);
    // Inserted behind the slot being visited: the pass goes on where it was and skips it,
    // as it skipped the place the component would have had. Ahead of it: visited this pass.
    if (visiting) {
        // With cursor 2, an insertion at 1 or 2 pushes the running component to slot 3, so the
        // cursor follows it and the pass continues at 4. An insertion at 3 leaves the cursor alone
        // and is visited next.
        if (at <= cursor) ++cursor;
        moved = true;
    }
}

void Engine::UpdateList::Remove(Component* c) {
    auto it = std::find(items.begin(), items.end(), c);
    if (it == items.end()) return;
    // Erasing during a pass would shift later slots and make it skip one. Clearing the slot keeps
    // positions and the pass's raw pointers valid, so no reload is needed.
    if (visiting) {
        *it = nullptr;  // compacted once the pass is over
        holes = true;
    } else {
        items.erase(it);
    }
}

void Engine::RefreshUpdates(Component& c) {
    // Membership is recomputed from the flags, so this must be called after one of them changes
    // and is harmless to repeat. An idle component leaves the Update list but keeps its
    // LateUpdate.
    const bool runs = c.started_ && c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy_;
    const bool updates = runs && !c.updateIdle_;
    if (c.wantsUpdate_ && updates != c.inUpdates_) {
        c.inUpdates_ = updates;
        updates ? updates_.Insert(&c) : updates_.Remove(&c);
    }
    if (c.wantsLateUpdate_ && runs != c.inLateUpdates_) {
        c.inLateUpdates_ = runs;
        runs ? lateUpdates_.Insert(&c) : lateUpdates_.Remove(&c);
    }
}

void Engine::RunStarts() {
    // Components created by a Start get theirs in the same phase.
    for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
        std::vector<Component*> list = std::move(pendingStarts_);
        pendingStarts_.clear();
        VisitInOrder(std::move(list), [this](Component& c) {
            // A disabled or inactive component is dropped from the list, not lost: AwakenComponent
            // queues it again when it is next enabled.
            if (c.destroyed_ || c.started_ || !c.enabled_ || !c.owner_->activeInHierarchy_) return;
            // Set before Start, so a Start that disables and re-enables its own component does not
            // queue it again.
            c.started_ = true;
            Guarded([&] { c.Start(); });
            RefreshUpdates(c);
        });
    }
}

void Engine::RunUpdates(bool late) {
    UpdateList& list = late ? lateUpdates_ : updates_;
    list.visiting = true;
    // The slot and the list are kept in registers across the calls; an Insert during the pass
    // (the only change that moves slots) says so, and the pass reads them again.
    Component* const* items = list.items.data();
    std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c) continue;
        // Insert compares its position with this to decide whether the running component has
        // moved.
        list.cursor = i;
        if (late)
            Guarded([&] { c->LateUpdate(); });
        else
            Guarded([&] { c->Update(); });
        if (list.moved) [[unlikely]] {
            list.moved = false;
            // Resumes from the running component's new slot. The pointer must be read again as
            // well, because the insertion may have reallocated the vector.
            i = list.cursor;
            items = list.items.data();
            count = list.items.size();
        }
    }
    list.visiting = false;
    if (list.holes) {
        std::erase(list.items, nullptr);
        list.holes = false;
    }
}

// ---------------------------------------------------------------- destruction

void Engine::QueueDestroy(Object* object, float delay) {
    // The token is kept beside the pointer because the object may be freed before its delay ends.
    // The due time uses scaled time, so a timeScale of 0 holds back a delayed destruction.
    if (!object || !object->IsAlive()) return;
    object->Token()->pendingDestroy = true;
    destroys_.push_back({object, object->Token(), time + std::max(0.0f, delay)});
}

void Engine::CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.transform_.children_) CollectSubtree(child->gameObject(), out);
}

void Engine::RunDestroys() {
    if (destroys_.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    // The small tolerance absorbs rounding in the summed frame times, so a request due at 0.5 is
    // not put off a frame because time reads 0.4999999.
    for (auto& d : destroys_) (d.when <= time + 1e-6 ? due : later).push_back(d);
    // Replaced before any callback runs, so a destruction requested by OnDisable or OnDestroy is
    // appended here and handled in a later frame.
    destroys_ = std::move(later);
    if (due.empty()) return;

    std::vector<SceneObject*> objectRoots;
    std::vector<Component*> lone;
    for (auto& d : due) {
        if (!d.token->alive) continue;
        if (auto* o = dynamic_cast<SceneObject*>(d.object)) {
            // Drops repeated requests for one object and marks it for the ancestor search below.
            if (!o->destroyQueued_) {
                o->destroyQueued_ = true;
                objectRoots.push_back(o);
            }
        } else if (auto* c = dynamic_cast<Component*>(d.object)) {
            lone.push_back(c);
        }
    }
    // Drop trees that lie inside another tree being destroyed.
    std::vector<SceneObject*> tops;
    for (SceneObject* o : objectRoots) {
        bool inner = false;
        // If A contains B, B contains C, and both A and C are queued, the walk from C reaches A
        // and C is dropped. Otherwise C would be collected twice, once through each tree.
        for (Transform* p = o->transform_.parent_; p; p = p->parent_)
            if (p->owner_->destroyQueued_) inner = true;
        if (!inner) tops.push_back(o);
    }
    for (Component* c : lone)
        if (!c->owner_->destroyQueued_) DestroyComponentNow(*c);
    DisableAndFree(tops);
}

void Engine::DisableAndFree(const std::vector<SceneObject*>& roots) {
    // The given trees must not contain one another; the callers pass either scene roots or the
    // filtered tops of RunDestroys.
    if (roots.empty()) return;
    std::vector<SceneObject*> all;
    for (SceneObject* r : roots) CollectSubtree(*r, all);
    // Every tree is disabled before any OnDestroy runs, as when a scene goes. An OnDisable that
    // reparents, reorders or adds objects changes what goes: the trees are then walked again.
    const std::uint64_t canvasStamp = Transform::canvasTreeStamp_, graphicStamp = Transform::graphicTreeStamp_;
    for (SceneObject* o : all)
        for (auto& c : o->components_) CallDisable(*c);
    if (canvasStamp != Transform::canvasTreeStamp_ || graphicStamp != Transform::graphicTreeStamp_) {
        all.clear();
        for (SceneObject* r : roots) CollectSubtree(*r, all);
    }
    FreeSubtrees(roots, all);
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    CallDisable(c);
    // A component that never had its Awake gets no OnDestroy either.
    if (c.awoken_) Guarded([&] { c.OnDestroy(); });
    c.destroyed_ = true;
    c.owner_->ComponentsChanged(c);
    // Its sequences must be gone before the component is freed, as they run on its behalf.
    scheduler_->StopAll(c);
    scheduler_->Collect();
    auto drop = [&](std::vector<Component*>& v) { v.erase(std::remove(v.begin(), v.end(), &c), v.end()); };
    // With destroyed_ now set, this takes the component out of both update lists; the two lists
    // below hold raw pointers as well and are purged by hand.
    RefreshUpdates(c);
    drop(pendingStarts_);
    drop(deferredAwake_);
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Ownership is taken out first, so components_ is already consistent when the destructor
        // runs at the end of this block. The token is marked dead before that, for whoever still
        // holds it.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        owned->MarkDead();
    }
}

void Engine::FreeSubtrees(const std::vector<SceneObject*>& roots, const std::vector<SceneObject*>& all) {
    for (SceneObject* o : all) {
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            if (c->awoken_) Guarded([&] { c->OnDestroy(); });
            c->destroyed_ = true;
            o->ComponentsChanged(*c);
            // Removal goes through the same flags as elsewhere, so a list being walked gets a null
            // slot and an idle list is erased directly.
            RefreshUpdates(*c);
        }
    }
    // Sequences of the dying components stop and their frames go before any host is freed.
    for (SceneObject* o : all)
        for (auto& c : o->components_) scheduler_->StopAll(*c);
    scheduler_->Collect();
    auto dead = [](Component* c) { return c->destroyed_; };
    // One sweep per list, by flag, serves the whole set. It must precede the freeing below, since
    // the predicate reads the components.
    std::erase_if(pendingStarts_, dead);
    std::erase_if(deferredAwake_, dead);
    // Everything is marked dead before anything is freed, so a destructor that checks another
    // object of the same trees finds it dead whatever the order.
    for (SceneObject* o : all) {
        for (auto& c : o->components_) c->MarkDead();
        o->MarkDead();
    }
    // Scene roots go from their lists in one sweep per scene (a scene's teardown removes them all).
    std::vector<Scene*> rootScenes;
    for (SceneObject* r : roots) {
        // A root here may be a child of a surviving object, which must forget it. Objects deeper
        // in the trees need no such step, since their parents go too.
        if (Transform* p = r->transform_.parent_) {
            auto& kids = p->children_;
            kids.erase(std::remove(kids.begin(), kids.end(), &r->transform_), kids.end());
            r->transform_.parent_ = nullptr;
        } else if (Scene* s = r->scene_) {
            if (std::find(rootScenes.begin(), rootScenes.end(), s) == rootScenes.end()) rootScenes.push_back(s);
            r->scene_ = nullptr;
        }
    }
    // Recognises the roots by their dead tokens, so it relies on the marking above and on the
    // objects still being allocated.
    for (Scene* s : rootScenes) std::erase_if(s->roots_, [](SceneObject* o) { return !o->IsAlive(); });
    if (std::any_of(all.begin(), all.end(), [](SceneObject* o) { return o->transform_.layoutQueued_; }))
        std::erase_if(layoutQueue_, [](Transform* t) { return !t->gameObject().IsAlive(); });
    // Parents do not own their children, so each object of the trees is released individually.
    for (SceneObject* o : all) {
        o->transform_.children_.clear();
        FreeObject(o);
    }
}

void Engine::FreeObject(SceneObject* o) {
    // The last object takes the freed slot; the object goes once the list is whole again.
    const std::size_t slot = o->slot_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[slot]);
    // Freeing slot 1 of 5 moves the object from slot 4 into slot 1, updates its slot_ and shrinks
    // the list to 4. No other object moves, so the cost does not depend on the list's length.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
}

// ---------------------------------------------------------------- scenes

void Engine::RequestLoad(const std::string& name) {
    if (!SceneManager::HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    // Only noted here; the switch happens at the start of the next Tick. A later request in the
    // same frame replaces this one.
    pendingLoad_ = name;
}

std::shared_ptr<AsyncOperation> Engine::RequestLoadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    if (!SceneManager::HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return op;  // never finishes, like a load that cannot start
    }
    // Replaces a load still in progress, whose operation then stops advancing.
    asyncLoad_ = op;
    return op;
}

void Engine::SwitchScene(const std::string& name) {
    int index = -1;
    SceneManager::Builder builder = SceneManager::BuilderFor(name, &index);
    // Checked before anything is torn down, so an unknown name leaves the current scene as it is.
    if (!builder) return;
    auto fresh = std::make_unique<Scene>(name, index);
    Scene* next = fresh.get();
    // From here scenes_ holds only the new scene, while the old ones stay alive locally until
    // their objects have been destroyed.
    std::vector<std::unique_ptr<Scene>> old = std::move(scenes_);
    scenes_.clear();
    scenes_.push_back(std::move(fresh));
    active_ = next;  // anything created while the old scene goes lands in the new one

    std::vector<SceneObject*> roots;
    for (auto& s : old) roots.insert(roots.end(), s->roots_.begin(), s->roots_.end());
    DisableAndFree(roots);
    for (auto& s : old) {
        s->isLoaded = false;
        s->MarkDead();
    }
    old.clear();

    levelLoadTime = time;
    building_ = next;
    // Awake is held back until the builder has finished, so each component wakes with the whole
    // scene in place. A standard exception from the builder is logged, the deferral still ends,
    // and what was built so far is awakened.
    BeginDeferredAwake();
    Guarded([&] { builder(); });
    building_ = nullptr;
    EndDeferredAwake();
}

// ---------------------------------------------------------------- copies of live objects

SceneObject* Engine::CopyObject(const SceneObject& source, Transform* parent, ObjectCopies& copies,
                                std::vector<Component*>& made) {
    // Only the copied root is renamed: "Crate" becomes "Crate(Clone)" while its descendants,
    // copied with a parent, keep their names.
    SceneObject* copy = NewObject(parent ? source.name : source.name + "(Clone)", nullptr);
    copy->SetActive(source.activeSelf_);
    copy->layer = source.layer;
    copy->tag = source.tag;
    if (parent) copy->transform_.SetParent(parent, false);
    // Written after SetParent, so the copy ends with exactly the source's local values whatever
    // the parenting did to them.
    copy->transform_.localPosition_ = source.transform_.localPosition_;
    copy->transform_.localRotation_ = source.transform_.localRotation_;
    copy->transform_.localScale_ = source.transform_.localScale_;
    copies.Add(&source, copy);
    for (const auto& component : source.components_) {
        if (component->destroyed_) continue;
        if (!component->copier_) {
            Debug::LogError("A component of '" + source.name + "' cannot be copied; the copy goes without it");
            continue;
        }
        Component* c = component->copier_(*component);
        c->treeKinds_ = component->treeKinds_;  // the same class
        // Each pair is recorded as it is made; CopyLive needs the full map before it can redirect
        // handles, since a component may refer to one copied later.
        copies.Add(component.get(), c);
        made.push_back(c);
        copy->Attach(std::unique_ptr<Component>(c));
    }
    for (const Transform* child : source.transform_.children_) CopyObject(child->gameObject(), &copy->transform_, copies, made);
    return copy;
}

Object* Engine::CopyLive(const Object& source, const std::function<void(SceneObject& root)>& place) {
    const auto* sourceObject = dynamic_cast<const SceneObject*>(&source);
    // A component cannot be copied alone: its whole object is copied, and the component's
    // counterpart is returned.
    if (const auto* component = dynamic_cast<const Component*>(&source)) sourceObject = component->owner_;
    if (!sourceObject || !source.IsAlive()) return nullptr;
    BeginDeferredAwake();
    ObjectCopies copies;
    std::vector<Component*> made;
    detail::HandleTracker tracker;
    // The previous tracker is saved and put back, and ours is active only while the fields are
    // being copied.
    detail::HandleTracker* outer = detail::HandleTracker::active;
    detail::HandleTracker::active = &tracker;
    SceneObject* root = CopyObject(*sourceObject, nullptr, copies, made);
    detail::HandleTracker::active = outer;
    // The order matters: handles are redirected first, so OnCopied sees the new tree, then the
    // root is placed, and only then may Awake and OnEnable run. Inside a scene builder they wait
    // until that builder ends.
    tracker.RemapAll(copies);
    for (Component* c : made) Guarded([&] { c->OnCopied(copies); });
    place(*root);
    Object* result = copies.CopyOf(&source);
    EndDeferredAwake();
    return result;
}

}  // namespace engine
