#pragma once
// Components: the behaviour and data attached to scene objects, with the engine's callbacks.

#include "platform/Object.h"
#include "platform/Sequence.h"

namespace engine {

class SceneObject;
class Transform;

/// Something attached to a scene object. The engine calls, in this order:
/// Awake (at creation, or first activation when created inactive) -> OnEnable -> Start (before
/// the first Update) -> Update / LateUpdate every frame while active and enabled ->
/// OnDisable (deactivated or disabled) -> OnDestroy (destroyed or scene unloaded).
/// Each callback below says what is reachable when it runs; handles (Ref) are the way to keep
/// another object, and read null once it is gone.
class Component : public Object {
public:
    /// A component not yet attached to an object (AddComponent attaches it).
    Component() = default;
    ~Component() override;

    /// Called once, when the component first becomes part of an active object. During a scene
    /// build it runs after the build function returned, so every object of the scene exists and
    /// has the fields the build set; components earlier in the execution order have run Awake
    /// and OnEnable, later ones have not (handles they set in Awake still read null). Added at
    /// run time to an active object, it runs inside AddComponent, before the caller sets fields.
    virtual void Awake() {}
    /// Called each time the component becomes active and enabled; the first time right after
    /// Awake, with the same things reachable.
    virtual void OnEnable() {}
    /// Called once, before the first Update, in the next start phase after Awake (the same frame
    /// for a scene loaded at its beginning or a component made by another Start): every Awake of
    /// the scene has run by then.
    virtual void Start() {}
    /// Called every frame while active and enabled (after Start), in execution order.
    virtual void Update() {}
    /// Called every frame after the step sequences resumed, in execution order.
    virtual void LateUpdate() {}
    /// Called each time the component stops being active and enabled; its sequences are already
    /// stopped when the object was deactivated. When trees are destroyed or a scene unloads,
    /// every dying component gets OnDisable before any gets OnDestroy.
    virtual void OnDisable() {}
    /// Called once, when the component is destroyed, and only when Awake ran. Other objects that
    /// die with it may have had their OnDestroy already; handles to them read null only after
    /// all of them ran. Its own sequences stop right after this call.
    virtual void OnDestroy() {}
    /// Lower runs earlier in Awake/OnEnable at scene start, Start, Update and LateUpdate; ties
    /// keep creation order.
    virtual int ExecutionOrder() const { return 0; }
    /// Called on a copy of a live object (engine::Instantiate of a scene object) once every
    /// component of the copied tree exists, before Awake: its handles (Ref) into the source tree
    /// already lead to the copies; raw Transform pointers are mended here with copies.Map.
    virtual void OnCopied(const ObjectCopies& copies) { (void)copies; }
    /// True when the component can be copied with its object (its class is copyable).
    bool copyable() const { return copier_ != nullptr; }

    /// The scene object this component is attached to.
    SceneObject& gameObject() const { return *owner_; }
    /// The transform of the owning scene object.
    Transform& transform() const;
    /// The enabled flag of the component itself.
    bool enabled() const { return enabled_; }
    /// Enables or disables the component, calling OnEnable/OnDisable when the object is active.
    void SetEnabled(bool value);
    /// True when enabled and the owning object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// True between Awake and destruction.
    bool awoken() const { return awoken_; }

    /// Starts a step sequence hosted here; its first step runs inside this call. Fails (empty
    /// handle and a warning) when the object is inactive.
    Coroutine StartCoroutine(Sequence sequence);
    /// Stops a sequence started on this host; an empty or finished handle is ignored. No step of
    /// it runs again, but its frame (its locals and what they own) is freed later: at the end
    /// of the frame, or when its host is destroyed or the scene switches, never inside this
    /// call, so a sequence may stop itself.
    void StopCoroutine(const Coroutine& handle);
    /// Stops every sequence hosted by this component (their frames are freed as for StopCoroutine).
    void StopAllCoroutines();

    /// Shortcut for gameObject().GetComponent<T>().
    template <class T>
    T* GetComponent() const;
    /// Shortcut for gameObject().GetComponentInChildren<T>().
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    /// Says that Update has nothing to do until the component says otherwise (an animator with
    /// no clip and no waiting trigger); an idle component is left out of the update pass, and
    /// goes back to its place in the execution order when it stops being idle.
    void SetUpdateIdle(bool idle);
    /// A copy of another component's fields for the engine's copies of live objects: enabled as
    /// the source, not yet attached, awoken or started, hosting no sequences.
    Component(const Component& other)
        : Object(other),
          enabled_(other.enabled_),
          wantsUpdate_(other.wantsUpdate_),
          wantsLateUpdate_(other.wantsLateUpdate_),
          updateIdle_(other.updateIdle_),
          treeKinds_(other.treeKinds_),
          copier_(other.copier_) {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class Scheduler;
    using Copier = Component* (*)(const Component& source);
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroyed_ = false;     // OnDestroy ran
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool updateIdle_ = false;    // see SetUpdateIdle
    bool inUpdates_ = false, inLateUpdates_ = false;  // listed for the Update / LateUpdate pass
    // What the class is to the trees the UI keeps answers about, and whether it is a rectangle
    // (SceneObject::TreeKinds bits): fixed with the class when the component is made, so adding
    // or removing one, or looking up these kinds, needs no cast.
    unsigned char treeKinds_ = 0;
    int order_ = 0;
    int routines_ = 0;           // sequences hosted here, so deactivation skips the scan when 0
    Copier copier_ = nullptr;    // makes a copy of this component's class; null when not copyable
};

}  // namespace engine
