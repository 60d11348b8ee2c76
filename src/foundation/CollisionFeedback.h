#pragma once
// Sound, particle effect and haptic pulse for a physics prop, chosen by how hard it hits.

#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Physics.h"

class ExtendedRigidbody : public engine::Component, public engine::CollisionListener {
public:
    enum class ImpactVibration { None = 0, Small = 1, Medium = 2, Large = 3 };

    /// What one band of impact strength does.
    struct CollisionFeedback {
        std::string Name;  ///< Label for the editor.
        float minImpact = 0;
        float maxImpact = 5;
        std::vector<std::shared_ptr<engine::AudioClip>> sounds;
        float volume = 1;
        float randomPitch = 0;
        std::vector<std::string> effectTemplates;  ///< GameEffect template names.
        bool alignEffectToSurface = false;
        ImpactVibration vibrationType = ImpactVibration::None;
    };

    /// Puts the body to sleep at creation.
    bool sleeping = false;
    /// The body's spin cap, applied at creation.
    float maxAngularVelocity = 60;
    /// The bands, the first that admits an impact acts.
    std::vector<CollisionFeedback> collisionSets;
    /// The rigid body and collider of the object, taken at creation.
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> collider;

    void Awake() override;
    /// Plays the feedback of the first band that admits the impact, at the first contact point.
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// True when both bounds are 0 or less, else minImpact < force < maxImpact.
    static bool ImpactForceWithinRange(const CollisionFeedback& set, float force);
};
