/*
 * Turns a physics hit into a sound, a particle effect and a haptic pulse. Awake fetches the body
 * and applies its spin and sleep settings. On a collision the relative speed serves as the force,
 * and the first entry of collisionSets that admits it supplies all three responses. They are
 * independent, so an entry without sounds can still spawn an effect or vibrate.
 */
#include "foundation/CollisionFeedback.h"

#include "foundation/Audio.h"
#include "foundation/CollectionExt.h"
#include "foundation/GameEffect.h"
#include "foundation/ObjectPooling.h"
#include "foundation/Vibration.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"

namespace {
constexpr float MIN_ALIGN_LENGTH = 0.02f;
constexpr float SOUND_MIN_DISTANCE = 4;
}  // namespace

void ExtendedRigidbody::Awake() {
    rigidbody = GetComponent<engine::Rigidbody>();
    collider = GetComponent<engine::Collider>();
    if (engine::Rigidbody* body = rigidbody.Get()) {
        body->maxAngularVelocity = maxAngularVelocity;
        if (sleeping) body->Sleep();
    }
}

bool ExtendedRigidbody::ImpactForceWithinRange(const CollisionFeedback& set, float force) {
    // Both bounds at 0 or below admit every force. Otherwise the bounds are exclusive: the default
    // 0 to 5 admits 4.9 but neither 0 nor 5.
    if (set.minImpact <= 0 && set.maxImpact <= 0) return true;
    return set.minImpact < force && force < set.maxImpact;
}

void ExtendedRigidbody::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    const float force = collision.relativeVelocity.magnitude();
    const CollisionFeedback* set = nullptr;
    for (const CollisionFeedback& candidate : collisionSets) {
        if (ImpactForceWithinRange(candidate, force)) {
            set = &candidate;
            break;
        }
    }
    if (set == nullptr) return;
    const engine::ContactPoint& contact = collision.contacts.front();

    if (!set->sounds.empty()) {
        const auto clip = CollectionExt::GetRandomOrDefault(set->sounds);
        if (GameSound* sound = Audio::PlayClipAt(clip, contact.point, nullptr, 1, 1, 1, true, false)) {
            engine::AudioSource* source = sound->source.Get();
            // Replaces the volume of 1 passed above, so loudness grows with the hit: force 3 with
            // a set volume of 0.2 gives 0.6.
            source->volume = force * set->volume;
            // Maps the unit draw onto -1 to 1. With randomPitch 0.1, a draw of 0.75 gives pitch
            // 1.05.
            source->SetPitch(1 + set->randomPitch * (2 * engine::Random::value() - 1));
            source->minDistance = SOUND_MIN_DISTANCE;
        }
    }

    if (!set->effectTemplates.empty()) {
        const std::string effectTemplate = CollectionExt::GetRandomOrDefault(set->effectTemplates);
        ObjectPooling* pool = ObjectPooling::Instance.Get();
        if (!effectTemplate.empty() && pool != nullptr) {
            GameEffectPooledObject* effect =
                pool->GetEffectObject(effectTemplate, contact.point, engine::Quaternion::identity());
            engine::SceneObject* copy = effect->tempEffect.Get();
            if (set->alignEffectToSurface && copy != nullptr) {
                const engine::Vector3 forward = copy->transform().forward();
                // Subtracting the part along the normal leaves the direction lying in the surface:
                // forward (0, 0.6, 0.8) on normal (0, 1, 0) becomes (0, 0, 0.8).
                const engine::Vector3 along = forward - contact.normal * engine::Vector3::Dot(forward, contact.normal);
                // A forward almost parallel to the normal leaves too short a remainder to give a
                // direction, so the effect keeps its rotation.
                if (along.magnitude() > MIN_ALIGN_LENGTH)
                    copy->transform().SetRotation(engine::Quaternion::LookRotation(along, contact.normal));
            }
        }
    }

    switch (set->vibrationType) {
        case ImpactVibration::Large: Vibration::Impact(ImpactFeedback::Heavy); break;
        case ImpactVibration::Medium: Vibration::Impact(ImpactFeedback::Medium); break;
        case ImpactVibration::Small: Vibration::Impact(ImpactFeedback::Light); break;
        default: break;
    }
}
