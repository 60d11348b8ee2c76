#pragma once
// Particle effects with a lifetime and an end policy, and the pool's effect host.

#include <memory>
#include <string>
#include <vector>

#include "foundation/ObjectPooling.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Particles.h"

namespace engine {
class Material;
}

/// A set of particle systems that ends itself after `lifetime` seconds (or when told), either
/// going back to the pool or switching off / destroying its object. Base of the game's effects.
class GameEffect : public engine::Component {
public:
    /// Placed or made by the game, or living on a pooled host.
    enum class CreationType { Manual = 0, ObjectPooling = 1 };
    /// When the lifetime counts: always, never, or once the systems were played.
    enum class GarbageCollectType { AfterTime = 0, Manually = 1, AfterTimeFromStart = 2 };

    /// Timing and particle-system templates of one pooled use.
    struct GameEffectSettings {
        float lifetime = 1;
        bool useUnscaledTime = false;
        std::vector<std::string> particleSystemTemplates;  ///< Template names, each with a ParticleSystem.
    };

    CreationType creationType = CreationType::Manual;
    GarbageCollectType garbageCollectType = GarbageCollectType::AfterTime;
    float lifetime = 1;
    bool useUnscaledTime = false;
    /// The host, for pooled effects.
    engine::Ref<PooledObject> pooledObjectReference;
    /// Seconds counted since it was last enabled or killed.
    float time = 0;
    /// Set once its particle systems were told to play.
    bool started = false;
    /// Manual effects: destroy the object at the end instead of switching it off.
    bool destroyOnEnd = false;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;

    void OnEnable() override;
    void Update() override;

    /// Ends the effect now: back to the pool, or switched off / destroyed (Manual).
    virtual void Kill();
    /// Plays each system that is not playing.
    virtual void PlayAllParticleSystems();
    /// Restarts each system (a paused one is stopped first).
    virtual void ForcePlayAllParticleSystems();
    /// Stops each system that is playing.
    virtual void StopAllParticleSystems();
    /// Pauses each system that is not paused.
    virtual void PauseAllParticleSystems();
    /// Clears the particles of each system.
    virtual void ClearAllParticleSystems();

    /// Sets the start colour of every system.
    void SetParticleColor(engine::Color color);
    /// Sets the start colour (a gradient) of every system.
    void SetParticleColor(const engine::MinMaxGradient& gradient);
    /// Sets the start colour of the system at `index` (nothing for an index out of range).
    void SetParticleColor(int index, engine::Color color);
    /// Sets the shared material of every system's renderer.
    void SetParticleMaterial(const std::shared_ptr<engine::Material>& material);
    /// Sets the collision plane at `index` of every system (see ParticleSystem::SetCollisionPlane).
    void SetParticleCollisionPlane(int index, engine::Transform* plane);
};

/// Settings of an effect request: the effect's timing, its particle-system templates and a rotation.
struct PooledObjectGameEffectSettings : PooledObjectSettings {
    GameEffect::GameEffectSettings gameEffectSettings;
    engine::Quaternion rotation = engine::Quaternion::identity();

    PooledObjectGameEffectSettings() = default;
    PooledObjectGameEffectSettings(engine::Vector3 position_, bool enabled_, engine::Quaternion rotation_,
                                   GameEffect::GameEffectSettings settings)
        : PooledObjectSettings(position_, enabled_), gameEffectSettings(std::move(settings)), rotation(rotation_) {}
    PooledObjectGameEffectSettings(bool enabled_, engine::Quaternion rotation_, GameEffect::GameEffectSettings settings)
        : PooledObjectSettings(enabled_), gameEffectSettings(std::move(settings)), rotation(rotation_) {}
};

/// The pool's effect host: sits at the world origin and holds the copies of its current use;
/// its own GameEffect times the use and returns it.
class GameEffectPooledObject : public PooledObject {
public:
    using PooledObjectGameEffectSettings = ::PooledObjectGameEffectSettings;

    /// The GameEffect on the host itself.
    engine::Ref<GameEffect> gameEffect;
    /// The copy of an effect template made for the current use, or none.
    engine::Ref<engine::SceneObject> tempEffect;

    /// Deactivates the host and adds its pooled GameEffect.
    void OnCreate() override;
    /// Copies the settings' particle-system templates at the requested pose; logs
    /// "Incorrect type of settings in Pooled Game Effect!" for settings of another kind.
    void Initialize(const PooledObjectSettings& settings) override;
    /// Plays a copy of a GameEffect template at a pose, timed by the host's GameEffect.
    void Initialize(const std::string& effectTemplate, engine::Vector3 position, engine::Quaternion rotation);
    /// Discards the copies of the ending use and goes back under the pool's effect holder.
    void OnReturn() override;
};
