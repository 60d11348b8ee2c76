/*
 * Keeps the play state and clock of a particle system without simulating single particles. Play,
 * Stop, Pause and Clear run through ForEach on this system or its whole subtree, while Update
 * advances only its own system. After emission ends, sinceStop_ measures how long the last
 * particles may still live, which IsAlive compares with startLifetime.
 */
#include "platform/Particles.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace engine {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // This system and every system below it (inactive ones too: they follow when they wake up).
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        // Only a stopped system rewinds; a paused one resumes at its old time.
        if (ps.state_ == State::Stopped) ps.time_ = 0;
        ps.state_ = State::Playing;
        ps.hasParticles_ = true;
        ps.sinceStop_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        // Returning early keeps a repeated Stop from restarting the lifetime count.
        if (ps.state_ == State::Stopped) return;
        ps.state_ = State::Stopped;
        ps.sinceStop_ = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (ps.state_ == State::Playing) ps.state_ = State::Paused;
    });
}

void ParticleSystem::SetCollisionPlane(int index, Transform* plane) {
    if (index < 0 || index >= MAX_COLLISION_PLANES) return;
    const auto at = static_cast<std::size_t>(index);
    // Setting index 3 on an empty list makes four entries, the first three null.
    if (collisionPlanes_.size() <= at) collisionPlanes_.resize(at + 1);
    collisionPlanes_[at] = plane ? &plane->gameObject() : nullptr;
}

Transform* ParticleSystem::GetCollisionPlane(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= collisionPlanes_.size()) return nullptr;
    SceneObject* object = collisionPlanes_[static_cast<std::size_t>(index)].Get();
    return object ? &object->transform() : nullptr;
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.hasParticles_ = false;
        ++ps.clears_;
    });
}

bool ParticleSystem::IsAlive() const {
    if (state_ != State::Stopped) return true;
    return hasParticles_ && sinceStop_ < startLifetime;
}

void ParticleSystem::Update() {
    const float dt = (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * std::max(0.0f, simulationSpeed);
    if (state_ == State::Stopped) {
        if (hasParticles_) sinceStop_ += dt;
        return;
    }
    if (state_ == State::Paused) return;
    time_ += dt;
    if (time_ >= duration) {
        // With duration 5, a time of 5.2 wraps to 0.2; the duration check keeps the loop from
        // running forever at zero.
        if (loop && duration > 0) {
            while (time_ >= duration) time_ -= duration;
        } else {
            time_ = duration;
            state_ = State::Stopped;
            sinceStop_ = 0;
        }
    }
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

}  // namespace engine
