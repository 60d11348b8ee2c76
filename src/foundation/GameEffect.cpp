/*
 * Times a group of particle systems and ends it through Kill, and lets a pooled host lend itself
 * to one such group at a time. A host gets its GameEffect in OnCreate, is filled by one of the two
 * Initialize overloads, and is emptied in OnReturn. While it is in use, Update adds up frame time
 * until the lifetime is reached, then Kill hands the host back to the pool. The two overloads
 * store their copies in different places, tempEffect or the particle system list, and OnReturn
 * uses that difference to decide what to destroy.
 */
#include "foundation/GameEffect.h"

#include <stdexcept>

#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

// Enabling restarts the count, so a reused host doesn't inherit seconds from its previous use.
void GameEffect::OnEnable() { time = 0; }

void GameEffect::Update() {
    if (garbageCollectType == GarbageCollectType::Manually) return;
    if (garbageCollectType == GarbageCollectType::AfterTimeFromStart && !started) return;
    // With a lifetime of 1 and frames of 0.4 s, time goes 0.4, 0.8, 1.2, so Kill runs in the third
    // frame.
    time += useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    if (time >= lifetime) Kill();
}

void GameEffect::Kill() {
    time = 0;
    switch (creationType) {
        case CreationType::ObjectPooling:
            // Instance reads null once the pool is destroyed, and the effect then stays as it is.
            if (ObjectPooling* pool = ObjectPooling::Instance.Get())
                pool->ReturnObject(pooledObjectReference.Get());
            break;
        case CreationType::Manual:
            if (destroyOnEnd)
                engine::Destroy(&gameObject());
            else
                gameObject().SetActive(false);
            break;
        default: throw std::out_of_range("Unknown GameEffect creation type");
    }
}

void GameEffect::PlayAllParticleSystems() {
    for (auto& system : particleSystems)
        if (system && !system->isPlaying()) system->Play();
    // Set even when the list is empty, since AfterTimeFromStart waits for this flag and not for a
    // playing system.
    started = true;
}

void GameEffect::ForcePlayAllParticleSystems() {
    for (auto& system : particleSystems) {
        if (!system) continue;
        if (system->isPaused()) system->Stop();
        system->Play();
    }
    started = true;
}

void GameEffect::StopAllParticleSystems() {
    for (auto& system : particleSystems)
        if (system && system->isPlaying()) system->Stop();
}

void GameEffect::PauseAllParticleSystems() {
    for (auto& system : particleSystems)
        if (system && !system->isPaused()) system->Pause();
}

void GameEffect::ClearAllParticleSystems() {
    for (auto& system : particleSystems)
        if (system) system->Clear();
}

void GameEffect::SetParticleColor(engine::Color color) { SetParticleColor(engine::MinMaxGradient(color)); }

void GameEffect::SetParticleColor(const engine::MinMaxGradient& gradient) {
    for (auto& system : particleSystems)
        if (system) system->startColor = gradient;
}

void GameEffect::SetParticleColor(int index, engine::Color color) {
    // Three systems accept indexes 0 to 2. The negative test must come before the cast to size_t,
    // which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(particleSystems.size())) return;
    if (auto* system = particleSystems[static_cast<size_t>(index)].Get()) system->startColor = engine::MinMaxGradient(color);
}

void GameEffect::SetParticleMaterial(const std::shared_ptr<engine::Material>& material) {
    for (auto& system : particleSystems) {
        if (!system) continue;
        if (auto* renderer = system->GetComponent<engine::Renderer>()) renderer->SetSharedMaterial(material);
    }
}

void GameEffect::SetParticleCollisionPlane(int index, engine::Transform* plane) {
    for (auto& system : particleSystems)
        if (system) system->SetCollisionPlane(index, plane);
}

void GameEffectPooledObject::OnCreate() {
    PooledObject::OnCreate();
    GameEffect* effect = gameObject().AddComponent<GameEffect>();
    effect->pooledObjectReference = this;
    // The default, Manual, would make Kill switch the host off without giving it back to the pool.
    effect->creationType = GameEffect::CreationType::ObjectPooling;
    effect->garbageCollectType = GameEffect::GarbageCollectType::AfterTime;
    gameEffect = effect;
}

void GameEffectPooledObject::Initialize(const PooledObjectSettings& settings) {
    const engine::Vector3 position = settings.position;
    // The host itself goes to the origin, while the requested position is passed to each copy: a
    // request at (3, 0, 0) leaves the host at (0, 0, 0).
    PooledObject::Initialize(PooledObjectSettings(engine::Vector3::zero(), settings.enabled));
    const auto* effectSettings = dynamic_cast<const PooledObjectGameEffectSettings*>(&settings);
    if (effectSettings == nullptr) {
        engine::Debug::LogError("Incorrect type of settings in Pooled Game Effect!");
        return;
    }
    GameEffect* effect = gameEffect.Get();
    effect->lifetime = effectSettings->gameEffectSettings.lifetime;
    effect->useUnscaledTime = effectSettings->gameEffectSettings.useUnscaledTime;
    std::vector<engine::Ref<engine::ParticleSystem>> copies;
    for (const std::string& name : effectSettings->gameEffectSettings.particleSystemTemplates) {
        engine::SceneObject* copy =
            engine::Templates::Instantiate(name, position, effectSettings->rotation, &transform(), true);
        // A template that yields no copy is skipped, and the remaining ones are still made.
        if (copy == nullptr) continue;
        copy->SetActive(true);
        copies.emplace_back(copy->GetComponent<engine::ParticleSystem>());
    }
    effect->particleSystems = std::move(copies);
    // An empty tempEffect sends OnReturn to the particle system list for this use.
    tempEffect.Reset();
}

void GameEffectPooledObject::Initialize(const std::string& effectTemplate, engine::Vector3 position,
                                        engine::Quaternion rotation) {
    PooledObject::Initialize(PooledObjectSettings(engine::Vector3::zero(), true));
    engine::SceneObject* copy = engine::Templates::Instantiate(effectTemplate, position, rotation, &transform(), true);
    if (copy == nullptr) return;
    copy->SetActive(true);
    GameEffect* effect = gameEffect.Get();
    // The template's own timing is taken over by the host; without a GameEffect on the copy, the
    // host keeps the lifetime and time mode it already had.
    if (GameEffect* own = copy->GetComponent<GameEffect>()) {
        effect->lifetime = own->lifetime;
        effect->useUnscaledTime = own->useUnscaledTime;
        own->SetEnabled(false);  // the host's GameEffect times the use
    }
    tempEffect = copy;
}

void GameEffectPooledObject::OnReturn() {
    if (engine::SceneObject* copy = tempEffect.Get()) {
        // Destruction waits for the end of the frame, so switching the copy off first takes it out
        // of the scene at once.
        copy->SetActive(false);
        engine::Destroy(copy);
        tempEffect.Reset();
    } else if (GameEffect* effect = gameEffect.Get()) {
        for (auto& system : effect->particleSystems) {
            if (!system) continue;
            system->gameObject().SetActive(false);
            engine::Destroy(&system->gameObject());
        }
        // Drops the references to the systems just destroyed, so the idle host starts its next use
        // with an empty list.
        effect->particleSystems.clear();
    }
    if (ObjectPooling* pool = ObjectPooling::Instance.Get()) transform().SetParent(pool->effectParent, false);
}
