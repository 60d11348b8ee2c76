#pragma once
// The scene's pool of ready hosts for short-lived sounds and particle effects.
//
// Hosts belong to the pool; users only hold them between a Get... call and the matching return.
// Every host serves one user at a time: a host that is already back in the pool, or that was
// handed out again before a delayed return came due, ignores the late return with a warning.

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/Sequence.h"

namespace engine {
class AudioMixerGroup;
class Transform;
}  // namespace engine

class ObjectPooling;
class BasicPooledObject;
class AudioPooledObject;
class GameEffectPooledObject;
struct PooledObjectAudioSettings;
struct PooledObjectGameEffectSettings;

/// What one request asks of a host: where to stand and whether to be active.
struct PooledObjectSettings {
    engine::Vector3 position{};
    bool enabled = true;

    PooledObjectSettings() = default;
    PooledObjectSettings(engine::Vector3 position_, bool enabled_) : position(position_), enabled(enabled_) {}
    /// At the world origin.
    explicit PooledObjectSettings(bool enabled_) : enabled(enabled_) {}
    virtual ~PooledObjectSettings() = default;
};

/// A host the pool hands out. Subclasses extend the three hooks.
class PooledObject : public engine::Component {
public:
    using PooledObjectSettings = ::PooledObjectSettings;

    /// Called once by the pool right after the host was made: deactivates it.
    virtual void OnCreate();
    /// Called when the host is handed out: moves it to the settings' world position and sets
    /// its active flag.
    virtual void Initialize(const PooledObjectSettings& settings);
    /// Called when the host comes back to the pool (after it was deactivated).
    virtual void OnReturn() {}

    /// True while the host sits in the pool's free list.
    bool isFree() const { return free_; }

private:
    friend class ObjectPooling;
    bool free_ = false;
    std::uint64_t use_ = 0;  // counts the times it was handed out
};

/// A host without behaviour of its own.
class BasicPooledObject : public PooledObject {};

/// The pool: one per scene, reached through `Instance`. Runs its scene-begin step before the
/// other components of the scene.
class ObjectPooling : public engine::Component {
public:
    static constexpr const char* BASIC_OBJECT_NAME = "PooledObject";
    static constexpr const char* AUDIO_OBJECT_NAME = "AudioObject";
    static constexpr const char* EFFECT_OBJECT_NAME = "EffectObject";
    static constexpr int AMOUNT_OF_PRECREATED_OBJECTS = 30;
    /// Start order of the pool: before every other component of its scene.
    static constexpr int EXECUTION_ORDER = -1000;

    /// The pool of the current scene (the last one created); reads null once it is destroyed.
    static engine::Ref<ObjectPooling> Instance;

    /// Mixer group written into every sound request.
    std::shared_ptr<engine::AudioMixerGroup> audioMixer;
    /// Holders of the free hosts, made when the scene begins.
    engine::Transform* basicParent = nullptr;
    engine::Transform* audioParent = nullptr;
    engine::Transform* effectParent = nullptr;
    /// Free hosts, in the order they came back.
    std::vector<engine::Ref<PooledObject>> availableObjects;

    void Awake() override;
    void Start() override;
    int ExecutionOrder() const override { return EXECUTION_ORDER; }

    /// A plain host, initialised with `settings`.
    BasicPooledObject* GetBasicObject(const PooledObjectSettings& settings);
    /// A sound host; the request's mixer group is replaced by `audioMixer`.
    AudioPooledObject* GetAudioObject(const PooledObjectAudioSettings& settings);
    /// An effect host that makes copies of the settings' particle-system templates.
    GameEffectPooledObject* GetEffectObject(const PooledObjectGameEffectSettings& settings);
    /// An effect host playing a copy of a GameEffect template at the origin.
    GameEffectPooledObject* GetEffectObject(const std::string& effectTemplate);
    /// An effect host playing a copy of a GameEffect template at a position; the host stays
    /// under `effectParent`.
    GameEffectPooledObject* GetEffectObject(const std::string& effectTemplate, engine::Vector3 position);
    /// An effect host playing a copy of a GameEffect template at a position and rotation.
    GameEffectPooledObject* GetEffectObject(const std::string& effectTemplate, engine::Vector3 position,
                                            engine::Quaternion rotation);

    /// Takes a host back: deactivates it, runs its return hook and frees it. A host that is
    /// already free (or missing) is ignored, with a warning when it is free.
    void ReturnObject(PooledObject* pooled);
    /// Takes a host back after `seconds` (scaled when `useTimeScale`, else real time), unless it
    /// came back and was handed out again meanwhile.
    void ReturnObject(PooledObject* pooled, float seconds, bool useTimeScale);

private:
    // Makes a host of type T, inactive and free, under `parent`.
    template <class T>
    T* CreateObject(const char* objectName, engine::Transform* parent);
    // The first free host of exactly type T (made when there is none), taken out of the free list.
    template <class T>
    T* GetObject(const char* objectName, engine::Transform* parent);
    PooledObject* TakeFree(const std::type_info& type);
    void AddFree(PooledObject& pooled);
    engine::Sequence ReturnLater(engine::Ref<PooledObject> pooled, std::uint64_t use, float seconds, bool useTimeScale);
};

template <class T>
T* ObjectPooling::CreateObject(const char* objectName, engine::Transform* parent) {
    engine::SceneObject* object = engine::SceneObject::Create(objectName, parent);
    T* pooled = object->AddComponent<T>();
    AddFree(*pooled);
    pooled->OnCreate();
    return pooled;
}

template <class T>
T* ObjectPooling::GetObject(const char* objectName, engine::Transform* parent) {
    PooledObject* pooled = TakeFree(typeid(T));
    if (pooled == nullptr) {
        pooled = CreateObject<T>(objectName, parent);
        pooled = TakeFree(typeid(T));
    }
    return static_cast<T*>(pooled);
}
