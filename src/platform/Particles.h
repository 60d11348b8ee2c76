#pragma once
// Particle effects as data: play state, timing and start colour of each system.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace engine {

/// A start colour: one colour, or a random choice between two colours.
struct MinMaxGradient {
    /// One colour or two.
    enum class Mode { Color, TwoColors };
    Mode mode = Mode::Color;          ///< One colour or two.
    Color colorMin = Color::white();  ///< The colour (Color mode) or the first of the two.
    Color colorMax = Color::white();  ///< The second colour (TwoColors mode).

    /// White.
    MinMaxGradient() = default;
    /// One colour.
    MinMaxGradient(Color c) : mode(Mode::Color), colorMin(c), colorMax(c) {}
    /// A random colour between two.
    MinMaxGradient(Color a, Color b) : mode(Mode::TwoColors), colorMin(a), colorMax(b) {}
    /// The single colour (the first one in TwoColors mode).
    Color color() const { return colorMin; }
    /// The colour at t in [0, 1] between the two (the single colour in Color mode).
    Color Evaluate(float t) const { return mode == Mode::Color ? colorMin : Color::Lerp(colorMin, colorMax, t); }
};

/// A particle system's state. Time runs in Update scaled by `simulationSpeed`; a non-looping
/// system stops by itself after `duration` of its time. Play/Stop/Pause/Clear act on the
/// systems of child objects too unless asked not to.
class ParticleSystem : public Component {
public:
    MinMaxGradient startColor;      ///< Colour new particles start with.
    float simulationSpeed = 1;      ///< Speed of the system's clock (negative counts as 0).
    float duration = 5;             ///< Seconds one cycle lasts.
    bool loop = true;               ///< Starts a new cycle after each one.
    bool playOnAwake = true;        ///< Plays whenever the component becomes enabled.
    float startLifetime = 5;        ///< Seconds particles live after emission stops.
    bool useUnscaledTime = false;   ///< Runs on real instead of scaled time.

    /// Starts (or resumes when paused) emitting.
    void Play(bool withChildren = true);
    /// Stops emitting; particles already out live on for startLifetime unless cleared.
    void Stop(bool withChildren = true);
    /// Freezes the system where it is.
    void Pause(bool withChildren = true);
    /// Removes every particle (play state unchanged).
    void Clear(bool withChildren = true);

    /// True while playing (paused counts as not playing).
    bool isPlaying() const { return state_ == State::Playing; }
    /// True while paused.
    bool isPaused() const { return state_ == State::Paused; }
    /// True when stopped (never played, stopped, or finished).
    bool isStopped() const { return state_ == State::Stopped; }
    /// True while emitting (playing), or while particles from the last play are still alive.
    bool IsAlive() const;
    /// Seconds into the current cycle.
    float time() const { return time_; }
    /// Number of times Clear was called on this system (tests and effects read it).
    int clearCount() const { return clears_; }

    /// Most collision planes a system takes.
    static constexpr int MAX_COLLISION_PLANES = 6;
    /// Sets the collision plane at `index` (0 to MAX_COLLISION_PLANES - 1; others are ignored):
    /// the plane through `plane`'s position along its up axis, which the particles bounce off;
    /// null clears it. Set by effects when they are placed.
    void SetCollisionPlane(int index, Transform* plane);
    /// The collision plane at `index`; null when unset, out of range or destroyed.
    Transform* GetCollisionPlane(int index) const;

    /// Advances the system's clock (engine callback).
    void Update() override;
    /// Plays when playOnAwake is set (engine callback).
    void OnEnable() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F> void ForEach(bool withChildren, F&& f);
    State state_ = State::Stopped;
    float time_ = 0;
    float sinceStop_ = 0;
    bool hasParticles_ = false;
    int clears_ = 0;
    std::vector<Ref<SceneObject>> collisionPlanes_;  // the objects whose transforms are the planes
};

}  // namespace engine
