#pragma once
// Rigid bodies and collision contacts as data. Nothing simulates physics here: content and
// tests deliver contacts with Physics::DeliverCollision.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {

class SceneObject;

/// A body that physics moves: its velocities, spin cap and sleep state.
class Rigidbody : public Component {
public:
    Vector3 velocity{};         ///< Linear velocity in world units per second.
    Vector3 angularVelocity{};  ///< Spin in radians per second.
    float maxAngularVelocity = 7;  ///< Cap on the spin's length.
    float mass = 1;             ///< Mass in kilograms.
    bool isKinematic = false;   ///< Moved by the game, not by physics.

    /// Puts the body to sleep until something wakes it.
    void Sleep() { sleeping_ = true; }
    /// Wakes the body.
    void WakeUp() { sleeping_ = false; }
    /// True while asleep.
    bool IsSleeping() const { return sleeping_; }

private:
    bool sleeping_ = false;
};

/// The shape a body collides with (its extent is content data for a future simulation).
class Collider : public Component {
public:
    bool isTrigger = false;  ///< Reports overlaps instead of colliding.
};

/// One point where two colliders touch.
struct ContactPoint {
    Vector3 point{};   ///< World position of the contact.
    Vector3 normal{};  ///< Surface normal at the contact, pointing away from the other collider.
    float separation = 0;  ///< Distance between the shapes at the point (negative: overlap).
};

/// A collision as the receiving object sees it.
struct Collision {
    std::vector<ContactPoint> contacts;  ///< Contact points, the first one first.
    Vector3 relativeVelocity{};          ///< Velocity of the two bodies relative to each other.
    Ref<SceneObject> gameObject;         ///< The other collider's object.
    Ref<Collider> collider;              ///< The other collider.

    /// Number of contact points.
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

/// Implemented by components that react when their object hits something.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    /// Called once when a collision with the object begins.
    virtual void OnCollisionEnter(const Collision& collision) = 0;
};

/// Static entry point of collisions.
class Physics {
public:
    /// Calls OnCollisionEnter on every active, enabled component of `object` that implements
    /// CollisionListener, in component order; nothing when the object is inactive.
    static void DeliverCollision(SceneObject& object, const Collision& collision);
};

}  // namespace engine
