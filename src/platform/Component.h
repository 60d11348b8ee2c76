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
class Component : public Object {
public:
    ~Component() override;

    /// Called once, when the component first becomes part of an active object.
    virtual void Awake() {}
    /// Called each time the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Called once, before the component's first Update.
    virtual void Start() {}
    /// Called every frame while active and enabled (after Start).
    virtual void Update() {}
    /// Called every frame after the step sequences resumed.
    virtual void LateUpdate() {}
    /// Called each time the component stops being active and enabled.
    virtual void OnDisable() {}
    /// Called once, when the component is destroyed.
    virtual void OnDestroy() {}
    /// Lower runs earlier in Awake/OnEnable at scene start, Start, Update and LateUpdate.
    virtual int ExecutionOrder() const { return 0; }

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
    /// Stops a sequence started on this host; an empty or finished handle is ignored.
    void StopCoroutine(const Coroutine& handle);
    /// Stops every sequence hosted by this component.
    void StopAllCoroutines();

    /// Shortcut for gameObject().GetComponent<T>().
    template <class T>
    T* GetComponent() const;
    /// Shortcut for gameObject().GetComponentInChildren<T>().
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

private:
    friend class SceneObject;
    friend class Engine;
    friend class Scheduler;
    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroyed_ = false;     // OnDestroy ran
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool inUpdates_ = false, inLateUpdates_ = false;  // listed for the Update / LateUpdate pass
    int order_ = 0;
    int routines_ = 0;           // sequences hosted here, so deactivation skips the scan when 0
};

}  // namespace engine
