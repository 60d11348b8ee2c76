#pragma once
// Sound effects: sound groups, the master volume switch, the sound component and the static
// facade that plays clips on pooled hosts.
//
// Hooks for the layers above (set once at start-up; all optional):
// - Audio::SetGroupLookup: the catalogue answers a sound group by its name in the sound table
//   ("UiElementAppearSmall", ...), for the sounds that animation events trigger.
// - AnimationSoundTriggers::SetGameplayCheck: the game controller answers whether the game state
//   is Gameplay.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ObjectPooling.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Sequence.h"

/// A sound asset: a set of clips, how to choose among them, volume and pitch factors and the
/// mixer group to play through.
class AudioGroup : public engine::Object {
public:
    enum class Type { One = 0, Random = 1, Sequence = 2, Velocity = 3, RandomNotLast = 4 };

    Type type = Type::One;
    /// The range the velocity choice maps onto the clip list.
    float minVelocity = 0;
    float maxVelocity = 0;
    /// Factors applied to every play.
    float volume = 1;
    float pitch = 1;
    /// The clip the not-last choice picked last (lasts as long as the asset).
    std::shared_ptr<engine::AudioClip> lastRandomClip;
    /// The clips; a new group holds one empty entry.
    std::vector<std::shared_ptr<engine::AudioClip>> clipList{nullptr};
    /// The mixer group to play through, or none.
    std::shared_ptr<engine::AudioMixerGroup> mixerAttach;

    /// The clip for one play: a uniform draw for Random, a different clip than last time for
    /// RandomNotLast (with more than one entry), else the first entry; none when empty.
    std::shared_ptr<engine::AudioClip> GetClip();
    /// The entry at `id` clamped into the list; none when empty.
    std::shared_ptr<engine::AudioClip> GetClip(int id) const;
    /// The entry for `velocity` placed between minVelocity and maxVelocity; none when empty.
    std::shared_ptr<engine::AudioClip> GetClip(float velocity) const;
    /// The index GetClip uses: one uniform draw for Random, else 0.
    int GetClipIndex() const;
};

/// The scene's owner of the master mixer: applies the sound switch as the master volume.
class AudioManager : public engine::Component {
public:
    static constexpr float MIN_VOLUME_BOUND = -80;
    static constexpr float MAX_VOLUME_BOUND = 0;
    static constexpr const char* VOLUME_PARAMETER_NAME = "Volume";

    /// The manager of the current scene; reads null once it is destroyed.
    static engine::Ref<AudioManager> instance;

    std::shared_ptr<engine::AudioMixer> masterAudioMixer;
    std::shared_ptr<engine::AudioMixerGroup> masterAudioMixerGroup;

    /// Registers this manager and applies the current switch to its mixer (the switch may have
    /// been set before any manager existed).
    void Awake() override;

    /// Sets the master "Volume" to -80 + 80 x volume decibels (volume clamped into [0, 1]).
    static void SetVolume(float volume);
    /// True while sound is switched off (lasts across scene loads).
    static bool Mute();
    /// Switches sound off or on; the mixer follows at once when a manager exists, else when one registers.
    static void SetMute(bool value);
    /// Back to unmuted without a manager (tests).
    static void ResetForTests();

private:
    static bool mute;
};

/// Plays one audio source: follows a transform, and (as a free-standing sound) destroys its
/// object once the clip has played.
class GameSound : public engine::Component {
public:
    /// What one play needs.
    struct AudioSettings {
        float pitch = 1;
        engine::Ref<engine::SceneObject> attachedToTransform;
        engine::Vector3 localOffset{};
        engine::Vector3 offset{};
        std::shared_ptr<engine::AudioClip> audioClip;
        std::shared_ptr<engine::AudioMixerGroup> audioMixer;
        bool timeScalePitch = false;
    };

    engine::Ref<engine::AudioSource> source;
    /// The pitch follows the time scale.
    bool timeScalePitch = false;
    /// Destroys the object once the clip has played (free-standing sounds).
    bool destroyAfterPlayed = true;
    /// The object to follow, or none.
    engine::Ref<engine::SceneObject> attachedToTransform;
    engine::Vector3 localOffset{};
    engine::Vector3 offset{};

    /// Sets up the source for one play; the output goes to the manager's master group.
    void Initialize(const AudioSettings& audioSettings);
    /// Plays a clip of the group.
    void Play(AudioGroup& group);
    /// Plays the clip.
    void Play(const std::shared_ptr<engine::AudioClip>& clip);

    void Start() override;
    void LateUpdate() override;

private:
    void ApplyTimeScalePitch();
    engine::Sequence DestroyWhenPlayed();
};

/// A sound request: where, whether active, spatial blend, loop and the sound itself.
struct PooledObjectAudioSettings : PooledObjectSettings {
    GameSound::AudioSettings audioSettings;
    float spatialBlend = 0;
    bool loop = false;

    PooledObjectAudioSettings() = default;
    PooledObjectAudioSettings(engine::Vector3 position_, bool enabled_, float spatialBlend_, bool loop_,
                              GameSound::AudioSettings settings)
        : PooledObjectSettings(position_, enabled_), audioSettings(std::move(settings)), spatialBlend(spatialBlend_),
          loop(loop_) {}
    PooledObjectAudioSettings(bool enabled_, float spatialBlend_, bool loop_, GameSound::AudioSettings settings)
        : PooledObjectSettings(enabled_), audioSettings(std::move(settings)), spatialBlend(spatialBlend_), loop(loop_) {}
};

/// The pool's sound host: an audio source driven by a GameSound that never destroys itself.
class AudioPooledObject : public PooledObject {
public:
    using PooledObjectAudioSettings = ::PooledObjectAudioSettings;

    engine::Ref<GameSound> gameSound;

    /// Deactivates the host and adds its audio source and GameSound.
    void OnCreate() override;
    /// Places and activates the host and sets up its source; settings of another kind throw std::bad_cast.
    void Initialize(const PooledObjectSettings& settings) override;
};

/// The static sound facade. Every play takes a host from the scene's pool and gives it back when
/// the clip has ended; a missing clip or group plays nothing and returns null.
class Audio {
public:
    /// True unless sound is switched off.
    static bool Enabled();
    /// Switches sound on or off.
    static void SetEnabled(bool value);

    /// A group at the origin, 2D, in real time.
    static GameSound* PlayClip(AudioGroup* group, float vol = 1, float pitch = 1, bool loop = false);
    /// A group at a position, through its mixer group, volume and pitch times the group's factors.
    static GameSound* PlayClipAt(AudioGroup* group, engine::Vector3 pos, float vol, float spacBl, float pitch,
                                 bool useTimeScale, bool loop);
    /// A clip at the origin, 2D, in real time.
    static GameSound* PlayClip(const std::shared_ptr<engine::AudioClip>& clip,
                               const std::shared_ptr<engine::AudioMixerGroup>& mixerGroup, float vol, float pitch,
                               bool loop);
    /// One clip drawn uniformly from `clips`, at the origin with pitch 1.
    static GameSound* PlayClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                               const std::shared_ptr<engine::AudioMixerGroup>& mixerGroup, float vol, bool loop);
    /// One clip drawn uniformly from `clips`, at a position.
    static GameSound* PlayClipAt(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, engine::Vector3 pos,
                                 const std::shared_ptr<engine::AudioMixerGroup>& mixerGroup, float vol, float spacBl,
                                 float pitch, bool loop);
    /// One group drawn uniformly from `groups`.
    static GameSound* PlayClip(const std::vector<AudioGroup*>& groups, float vol, float pitch, bool loop);
    /// Plays a clip on a pooled host. The host comes back after the clip's length over the pitch
    /// (the clip's length for pitch 0 or below), in scaled time when `useTimeScale`, else real
    /// time; looping sounds are never given back by the facade.
    static GameSound* PlayClipAt(const std::shared_ptr<engine::AudioClip>& clip, engine::Vector3 pos,
                                 const std::shared_ptr<engine::AudioMixerGroup>& mixerGroup, float vol, float spacBl,
                                 float pitch, bool useTimeScale, bool loop);

    /// Installs the catalogue's lookup of sound groups by sound-table name.
    static void SetGroupLookup(std::function<AudioGroup*(const std::string&)> lookup);
    /// The sound group of that name in the catalogue; null without a lookup or for an unknown name.
    static AudioGroup* FindGroup(const std::string& name);
};

/// Sounds and haptics triggered by animation events.
class AnimationSoundTriggers : public engine::Component {
public:
    /// Plays "UiElementAppearSmall", only while the game is in its Gameplay state.
    void PlayUiSmallElementAppear();
    /// Plays "UiElementAppear".
    void PlayUiElementAppear();
    /// A MediumImpact haptic.
    void PlaySuccessVibration();

    /// Installs the game controller's test for the Gameplay state.
    static void SetGameplayCheck(std::function<bool()> isGameplay);
};
