/*
 * Lends out reusable hosts and takes them back, so that short sounds and effects need not build a
 * new object each time. A Get call takes a free host of the right type, or makes one, and then
 * initialises it; ReturnObject deactivates it, runs its hook and puts it back on the free list.
 * `free_` and the list change together, and `use_` numbers each loan so that a delayed return can
 * tell whether it still applies. Start must run before requests, because it makes the holders that
 * new hosts are placed under.
 */
#include "foundation/ObjectPooling.h"

#include <algorithm>

#include "foundation/Audio.h"
#include "foundation/GameEffect.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

engine::Ref<ObjectPooling> ObjectPooling::Instance;

void PooledObject::OnCreate() { gameObject().SetActive(false); }

// The host is moved before it is activated, so whatever reacts to activation already sees the new
// position.
void PooledObject::Initialize(const PooledObjectSettings& settings) {
    transform().SetPosition(settings.position);
    gameObject().SetActive(settings.enabled);
}

void ObjectPooling::Awake() { Instance = this; }

// The holders come first because CreateObject needs a parent. Sound and effect hosts are made
// ahead, 30 of each; plain hosts are made on request.
void ObjectPooling::Start() {
    availableObjects.clear();
    basicParent = &engine::SceneObject::Create("BasicObjects", &transform())->transform();
    audioParent = &engine::SceneObject::Create("AudioObjects", &transform())->transform();
    effectParent = &engine::SceneObject::Create("EffectObjects", &transform())->transform();
    for (int i = 0; i < AMOUNT_OF_PRECREATED_OBJECTS; ++i) CreateObject<AudioPooledObject>(AUDIO_OBJECT_NAME, audioParent);
    for (int i = 0; i < AMOUNT_OF_PRECREATED_OBJECTS; ++i)
        CreateObject<GameEffectPooledObject>(EFFECT_OBJECT_NAME, effectParent);
}

// The counterpart of TakeFree. ReturnObject refuses hosts whose flag is set, which keeps a host
// from entering the list twice.
void ObjectPooling::AddFree(PooledObject& pooled) {
    pooled.free_ = true;
    availableObjects.emplace_back(&pooled);
}

PooledObject* ObjectPooling::TakeFree(const std::type_info& type) {
    // Hosts destroyed with their scene objects leave dead entries; they are dropped here so
    // that they are never found again.
    std::erase_if(availableObjects, [](const engine::Ref<PooledObject>& entry) { return !entry; });
    for (auto it = availableObjects.begin(); it != availableObjects.end(); ++it) {
        PooledObject* pooled = it->Get();
        // Compares the exact dynamic type, so a request for a base type never receives a subclass
        // host. The dereference relies on the dead entries having been dropped above.
        if (typeid(*pooled) != type) continue;
        availableObjects.erase(it);
        pooled->free_ = false;
        // Outdates delayed returns planned during earlier loans, which remember the previous
        // number.
        ++pooled->use_;
        return pooled;
    }
    return nullptr;
}

BasicPooledObject* ObjectPooling::GetBasicObject(const PooledObjectSettings& settings) {
    BasicPooledObject* pooled = GetObject<BasicPooledObject>(BASIC_OBJECT_NAME, basicParent);
    pooled->Initialize(settings);
    return pooled;
}

AudioPooledObject* ObjectPooling::GetAudioObject(const PooledObjectAudioSettings& settings) {
    // Works on a copy, because the mixer group is overwritten and the caller's settings are const.
    PooledObjectAudioSettings request = settings;
    request.audioSettings.audioMixer = audioMixer;
    AudioPooledObject* pooled = GetObject<AudioPooledObject>(AUDIO_OBJECT_NAME, audioParent);
    pooled->Initialize(request);
    return pooled;
}

GameEffectPooledObject* ObjectPooling::GetEffectObject(const PooledObjectGameEffectSettings& settings) {
    GameEffectPooledObject* pooled = GetObject<GameEffectPooledObject>(EFFECT_OBJECT_NAME, effectParent);
    pooled->Initialize(settings);
    return pooled;
}

GameEffectPooledObject* ObjectPooling::GetEffectObject(const std::string& effectTemplate) {
    return GetEffectObject(effectTemplate, engine::Vector3::zero(), engine::Quaternion::identity());
}

GameEffectPooledObject* ObjectPooling::GetEffectObject(const std::string& effectTemplate, engine::Vector3 position) {
    GameEffectPooledObject* pooled = GetEffectObject(effectTemplate, position, engine::Quaternion::identity());
    pooled->transform().SetParent(effectParent, false);
    return pooled;
}

GameEffectPooledObject* ObjectPooling::GetEffectObject(const std::string& effectTemplate, engine::Vector3 position,
                                                       engine::Quaternion rotation) {
    GameEffectPooledObject* pooled = GetObject<GameEffectPooledObject>(EFFECT_OBJECT_NAME, effectParent);
    pooled->Initialize(effectTemplate, position, rotation);
    return pooled;
}

void ObjectPooling::ReturnObject(PooledObject* pooled) {
    // Kill may pass null here when its host no longer exists.
    if (pooled == nullptr || !pooled->IsAlive()) return;
    if (pooled->free_) {
        engine::Debug::LogWarning("Pooled object '" + pooled->gameObject().name +
                                  "' is already back in the pool; the second return is ignored");
        return;
    }
    pooled->gameObject().SetActive(false);
    // The hook runs while the host is inactive but not yet free, so TakeFree cannot hand it out
    // before its clean-up is done.
    pooled->OnReturn();
    AddFree(*pooled);
}

void ObjectPooling::ReturnObject(PooledObject* pooled, float seconds, bool useTimeScale) {
    if (pooled == nullptr) return;
    // The loan number is read now, not when the wait ends, so it identifies the loan this return
    // was meant for.
    StartCoroutine(ReturnLater(engine::Ref<PooledObject>(pooled), pooled->use_, seconds, useTimeScale));
}

// The host is held as a Ref, since it may be destroyed during the wait; the check after the wait
// then ends the sequence.
engine::Sequence ObjectPooling::ReturnLater(engine::Ref<PooledObject> pooled, std::uint64_t use, float seconds,
                                            bool useTimeScale) {
    if (useTimeScale)
        co_yield engine::WaitForSeconds{seconds};
    else
        co_yield engine::WaitForSecondsRealtime{seconds};
    if (!pooled) co_return;
    // Planned during loan 4, returned early and lent again as loan 5, the host stays with its new
    // user. If it was returned early but not lent again, the numbers match and ReturnObject
    // reports the second return.
    if (pooled->use_ != use) {
        engine::Debug::LogWarning("Pooled object '" + pooled->gameObject().name +
                                  "' was handed out again before its delayed return; the return is ignored");
        co_return;
    }
    ReturnObject(pooled.Get());
}
