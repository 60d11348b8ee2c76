#pragma once
// Audio as data: clips, sources, mixers and the listener. A source knows whether it is still
// playing from its clip's length and its pitch over the scaled frame clock; what is heard is the
// sound output's business (AudioMix), which reads the sources after every frame when a device is open.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace engine {

class Sound;

/// A sound asset: a name, a length and the sound it plays (none: silent). Shared by shared_ptr.
class AudioClip {
public:
    /// A silent clip of `length` seconds (negative counts as 0).
    AudioClip(std::string name, float length);
    /// A clip of a synthesised sound, as long as the sound renders (0 s without one).
    AudioClip(std::string name, std::shared_ptr<const Sound> sound);
    std::string name{};  ///< Asset name.
    float length;      ///< Seconds at pitch 1.
    std::shared_ptr<const Sound> sound;  ///< What is heard; null for a silent clip.
};

class AudioMixer;

/// A named output of a mixer that sources route to.
class AudioMixerGroup {
public:
    std::string name{};  ///< Group name ("Master", "SFX", ...).
    /// The mixer that owns the group; null once the mixer is gone.
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }

private:
    friend class AudioMixer;
    std::weak_ptr<AudioMixer> mixer_;
};

/// A mixer asset with exposed float parameters (e.g. "Volume" in decibels) and named groups.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    /// Makes a mixer (always held by shared_ptr so its groups can name it).
    static std::shared_ptr<AudioMixer> Create(std::string name);
    std::string name{};  ///< Asset name.

    /// Exposes a parameter with a starting value (replacing the value when already exposed).
    void ExposeParameter(const std::string& parameter, float value);
    /// Sets an exposed parameter; false (nothing changed) when the name is not exposed.
    bool SetFloat(const std::string& parameter, float value);
    /// Reads an exposed parameter into value; false when the name is not exposed.
    bool GetFloat(const std::string& parameter, float& value) const;
    /// Adds a group (or returns the existing one of that name).
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& groupName);
    /// The group of that name; null when none.
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& groupName) const;
    /// Every group, in the order added.
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    /// The exposed parameter the sound output reads as the volume of every group, in decibels
    /// (-80 or below is silence); a mixer without it plays at full volume.
    static constexpr const char* VOLUME_PARAMETER = "Volume";
    /// The linear gain of the volume parameter (1 when not exposed).
    float Gain() const;

private:
    AudioMixer() = default;
    std::map<std::string, float> parameters_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_{};
};

/// The ears of the scene: a global volume and pause switch.
class AudioListener {
public:
    /// Global volume 0..1.
    static float volume();
    /// Sets the global volume (clamped into 0..1).
    static void SetVolume(float value);
    /// True while all sound is paused.
    static bool pause();
    /// Pauses or resumes all sound (a flag for the sound front-end).
    static void SetPause(bool paused);
};

/// A one-shot played on a source, as recorded for tests.
struct OneShotRecord {
    std::string clip{};        ///< Clip name.
    float volumeScale;       ///< Volume factor passed.
    std::string sourceName{};  ///< Name of the source's object.
    int frame;               ///< Frame in which it was played.
};

/// Plays a clip. Playback position advances with scaled time times |pitch| while the source is
/// active and enabled; a non-looping source stops at the clip's end; pitch 0 never ends.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;
    /// A copy for the engine's copies of live objects: the same settings and play state, heard as a
    /// source of its own.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;

    std::shared_ptr<AudioClip> clip;                          ///< Clip played by Play.
    float volume = 1;                                         ///< 0..1 volume.
    bool loop = false;                                        ///< Plays the clip over and over.
    float spatialBlend = 0;                                   ///< 0: 2D sound, 1: fully 3D.
    bool playOnAwake = true;                                  ///< Plays whenever the component becomes enabled.
    bool mute = false;                                        ///< Silences without stopping.
    float minDistance = 1;                                    ///< Distance of full 3D volume.
    float maxDistance = 500;                                  ///< Distance beyond which 3D volume stops falling.
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  ///< Output group (null: straight out).

    /// Playback speed factor (and pitch).
    float pitch() const { return pitch_; }
    /// Changes the pitch; the position reached so far is kept.
    void SetPitch(float value);

    /// Plays the clip from its start (nothing without a clip).
    void Play();
    /// Plays a clip once on top of whatever plays, at volume x volumeScale (recorded).
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    /// Stops and rewinds.
    void Stop();
    /// Holds the position; Play or UnPause goes on.
    void Pause();
    /// Goes on after Pause.
    void UnPause();
    /// True while the clip plays: started, not stopped or paused, and not past its end.
    bool isPlaying() const;
    /// Seconds into the clip (within the clip for looping sources).
    float time() const;
    /// Moves the playback position (clamped into the clip).
    void SetTime(float seconds);

    /// Every one-shot played on any source since the last clear, oldest first.
    static const std::vector<OneShotRecord>& oneShots();
    /// Forgets the one-shot record.
    static void ClearOneShots();

    /// Plays when playOnAwake is set (engine callback).
    void OnEnable() override;
    /// Stops playback (engine callback; a disabled source is silent).
    void OnDisable() override;

private:
    friend class AudioMix;
    void Sync() const;
    double PositionNow() const;  // the position Sync would reach, without moving it
    std::uint64_t id_;            // names the source to the sound output
    std::uint64_t generation_ = 0;  // counts Play and SetTime, so the output knows a restart
    float pitch_ = 1;
    bool playing_ = false;
    bool paused_ = false;
    mutable double position_ = 0;   // seconds of clip played (not wrapped)
    mutable double syncedAt_ = 0;   // scaled time of the last sync
};

}  // namespace engine
