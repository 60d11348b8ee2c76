#pragma once
// Animation as data: authored controllers map triggers and state names to clips with timed
// events; the Animator plays them on the frame clock so flows that wait for events move on.
//
// Event handlers: a component on the animator's object registers a named handler with
// Animator::RegisterEvent(name, function, owner). When the playing clip passes an event's time,
// the animator calls every live handler of that name (a handler whose owner was destroyed is
// skipped). An event nobody handles is ignored.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace engine {

/// A named point in a clip at which the animator calls the handlers of that name.
struct AnimationEvent {
    float time = 0;        ///< Seconds from the clip's start.
    std::string handler{};   ///< Name of the handler to call.
};

/// What a clip's curve drives on its target object (the animator's own object or a descendant).
enum class AnimatedProperty {
    GraphicAlpha,         ///< The alpha of every UI graphic on the object.
    CanvasGroupAlpha,     ///< The alpha of the object's canvas group.
    AnchoredPositionX,    ///< The x of the object's RectTransform anchored position (canvas units).
    AnchoredPositionY,    ///< The y of the object's RectTransform anchored position (canvas units).
    Scale,                ///< The local scale, the same on all three axes.
    RotationZ,            ///< The local rotation about z, in degrees.
    ColorR,               ///< The red of every UI graphic on the object.
    ColorG,               ///< The green of every UI graphic on the object.
    ColorB,               ///< The blue of every UI graphic on the object.
    Active,               ///< The object's own active flag: on where the curve is 0.5 or more.
};

/// A curve a clip applies while it plays: its value at the clip's time goes to the property.
struct AnimatedCurve {
    AnimatedProperty property = AnimatedProperty::GraphicAlpha;  ///< What the curve drives.
    AnimationCurve curve{};                                      ///< Value over the clip's seconds.
    /// The target below the animator's object, by names ("Left", "Panel/Icon"; as Transform::Find);
    /// empty: the animator's own object. A path that finds nothing is skipped.
    std::string path{};
    /// The curve is relative to the value the property had, without this animator's own offset,
    /// when the clip started: position and rotation curves add to it (a slide "from 600 px left
    /// of its place": -600 to 0), scale curves multiply it. So the layout keeps the place, a model
    /// keeps its size, and a restarted clip does not drift.
    bool relative = false;
};

/// An authored clip: a name, a length, its timed events and the curves it plays.
struct AnimationClip {
    std::string name{};                     ///< State / clip name.
    float length = 1;                     ///< Seconds at speed 1.
    bool loop = false;                    ///< Starts again after its length (events fire each lap).
    std::vector<AnimationEvent> events{};   ///< Events in any order.
    std::vector<AnimatedCurve> curves{};    ///< Properties set every frame while the clip plays; the last values stay after it ends.
    /// A trigger set while this clip plays waits until the clip's end before its clip starts
    /// (an action that must finish, such as a drink, is not cut by the next one).
    bool waitsForEnd = false;
};

/// A shared, authored asset: the clips of an animator and which trigger starts which clip.
class AnimatorController {
public:
    std::string name{};          ///< Asset name.
    std::string defaultState{};  ///< Clip started when the animator is enabled (empty: none).

    /// Adds (or replaces, by name) a clip; returns this controller for chaining.
    AnimatorController& AddClip(AnimationClip clip);
    /// Makes a trigger start a clip; returns this controller for chaining.
    AnimatorController& MapTrigger(const std::string& trigger, const std::string& clipName);
    /// The clip of that name; null when none.
    const AnimationClip* FindClip(const std::string& clipName) const;
    /// The clip a trigger starts; null when the trigger is not mapped.
    const AnimationClip* ClipForTrigger(const std::string& trigger) const;
    /// Every clip, in the order added.
    const std::vector<AnimationClip>& clips() const { return clips_; }

private:
    std::vector<AnimationClip> clips_{};
    std::map<std::string, std::string> triggers_;
};

/// What a record entry of an animator stands for.
enum class AnimatorCall { Trigger, ResetTrigger, Bool, Integer, Float, Play };

/// One thing set on an animator, in the order set: {kind, name, value}. Triggers record 1,
/// reset triggers 0, booleans 0 or 1, Play the normalised start time.
struct AnimatorRecord {
    AnimatorCall kind;   ///< What was set.
    std::string name{};  ///< Parameter or state name.
    float value;         ///< Value set (see above).
    bool operator==(const AnimatorRecord&) const = default;  ///< Field-by-field equality.
};

/// How the animator's clock advances.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

/// Plays clips of its controller and holds the parameters the game sets. Time runs in Update,
/// scaled by `speed` (and by the time scale unless UnscaledTime); a disabled animator stands still.
/// Re-enabling clears pending triggers and puts every property the clips drove back to the value
/// it had before the animator first drove it; then a clip with events restarts from its start (so
/// flows that wait on them still hear them), else the controller's default state plays, else no
/// clip plays.
class Animator : public Component {
public:
    /// The authored controller (shared asset); null plays nothing but still records parameters.
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    /// Playback speed factor (negative counts as 0).
    float speed = 1;
    /// Scaled or real time.
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    /// A stable id for a parameter name; game classes hash names once into static fields.
    static int StringToHash(std::string_view name);

    /// Fires a trigger: a mapped trigger starts its clip at once (after the current clip when that
    /// one waits for its end); an unmapped one stays pending.
    void SetTrigger(const std::string& name);
    void SetTrigger(int id);  ///< The same by hashed name.
    /// Clears a pending trigger.
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);  ///< The same by hashed name.
    /// True while a trigger is pending (set and not consumed or reset).
    bool IsTriggerPending(const std::string& name) const;
    /// Sets a boolean parameter.
    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);  ///< The same by hashed name.
    /// A boolean parameter (false when never set).
    bool GetBool(const std::string& name) const;
    bool GetBool(int id) const;  ///< The same by hashed name.
    /// Sets an integer parameter.
    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);  ///< The same by hashed name.
    /// An integer parameter (0 when never set).
    int GetInteger(const std::string& name) const;
    int GetInteger(int id) const;  ///< The same by hashed name.
    /// Sets a float parameter.
    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);  ///< The same by hashed name.
    /// A float parameter (0 when never set).
    float GetFloat(const std::string& name) const;
    float GetFloat(int id) const;  ///< The same by hashed name.

    /// Starts the clip of that state name at a normalised time (0..1); an unknown name logs a
    /// warning and changes nothing.
    void Play(const std::string& stateName, float normalizedTime = 0);
    void Play(int stateId, float normalizedTime = 0);  ///< The same by hashed state name.

    /// Registers a handler for events of this name; `owner` (usually the registering component)
    /// makes the handler lapse when it is destroyed. Returns an id for UnregisterEvent.
    std::uint64_t RegisterEvent(const std::string& name, std::function<void()> handler, Component* owner = nullptr);
    /// Removes a handler registered before.
    void UnregisterEvent(std::uint64_t id);

    /// The playing (or finished, held) clip; null when none.
    const AnimationClip* GetCurrentClip() const { return hasClip_ ? &current_ : nullptr; }
    /// True while a clip plays and has not reached its end (looping clips always play).
    bool IsPlaying() const;
    /// True when the current clip has this name.
    bool IsInState(const std::string& stateName) const;
    /// Seconds into the current clip (within the lap for looping clips).
    float clipTime() const { return clipTime_; }
    /// Time into the current clip over its length; laps count for looping clips (1.5 = halfway
    /// through the second lap); 0 without a clip.
    float normalizedTime() const;

    /// Everything set on this animator, in order.
    const std::vector<AnimatorRecord>& record() const { return record_; }
    /// Forgets the record.
    void ClearRecord() { record_.clear(); }

    /// Advances the current clip and fires the events passed (engine callback).
    void Update() override;
    /// Puts the driven properties back and restarts the current (or default) clip (engine callback).
    void OnEnable() override;

private:
    struct Handler {
        std::uint64_t id;
        std::string name;
        std::function<void()> fn;
        Ref<Component> owner;
        bool hasOwner;
    };
    // One property of one object that a clip drives: where it rests and the offset last applied.
    struct Driven {
        Ref<SceneObject> object;
        AnimatedProperty property;
        float rest = 0;    // the value before this animator first drove it
        float offset = 0;  // what a relative curve last added (positions, rotation) or multiplied by (the rest)
        float base = 0;    // the value a relative curve adds to, taken at clip start
    };
    void StartClip(const AnimationClip& clip, float normalizedTime);
    // With no clip playing (none, or one that ended) and no waiting trigger, Update has nothing
    // to do: the animator leaves the pass.
    void RefreshIdle() { SetUpdateIdle(pendingTriggers_.empty() && AtRest()); }
    bool AtRest() const;
    bool HeldByCurrentClip() const;  // the current clip makes triggers wait for its end
    void ApplyCurves();
    void RestoreDriven();
    int DrivenFor(SceneObject& object, AnimatedProperty property);
    void StopClip();
    void Advance(float seconds);
    void Fire(const std::string& handler);
    void SetTriggerNamed(const std::string& name);
    static const std::string& NameOf(int id);

    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> pendingTriggers_;
    std::vector<AnimatorRecord> record_{};
    std::vector<Handler> handlers_{};
    std::uint64_t lastHandlerId_ = 0;
    AnimationClip current_;  // a copy, so editing the controller never invalidates it
    bool hasClip_ = false;
    float clipTime_ = 0;
    int laps_ = 0;
    std::uint64_t generation_ = 0;  // bumped by every clip start, so a handler that starts a clip ends the old walk
    std::vector<bool> fired_{};  // by event index, for this lap
    std::vector<Driven> driven_{};
    std::vector<int> curveTargets_{};  // index into driven_ by curve index of the current clip; -1: skipped
};

/// The value a property has on an object now (0 when the object lacks what it names).
float GetAnimatedValue(const SceneObject& object, AnimatedProperty property);
/// Sets a property on an object (nothing when the object lacks what it names).
void SetAnimatedValue(SceneObject& object, AnimatedProperty property, float value);

}  // namespace engine
