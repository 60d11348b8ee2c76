#pragma once
// The software mixer between the audio sources and a sound device. After every frame the engine
// hands it what each source plays (main thread); the device's own thread pulls mixed samples.
// Sources keep their own timing model; the mix only follows them, so nothing a game does depends
// on whether a device is open.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;
class Sound;

/// Mixes the playing sources into interleaved float samples for one output.
class AudioMix {
public:
    /// A mix for an output of `sampleRate` frames per second and `channels` interleaved channels.
    AudioMix(int sampleRate, int channels);
    ~AudioMix();
    AudioMix(const AudioMix&) = delete;
    AudioMix& operator=(const AudioMix&) = delete;

    /// The mix the engine feeds after every frame; null while no sound output is open.
    static AudioMix* active();
    /// Makes `mix` the one the engine feeds (null: none); called by the output that owns it.
    static void SetActive(AudioMix* mix);
    /// Every audio source that exists, oldest first (kept by the sources themselves).
    static std::vector<AudioSource*>& Sources();

    /// Takes what every source plays now, with its volume through its group, the mixer and the
    /// listener; called on the main thread after each frame. A sound not yet rendered is queued
    /// for the mix's render thread and joins in once ready, at the place the source has reached.
    void Publish();
    /// Queues a one-shot of `clip` on `source` at the source's volume times `volumeScale`.
    void AddOneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale);
    /// Writes `frames` frames of interleaved samples into `out`; called on the device's thread
    /// (tests call it directly).
    void Mix(float* out, int frames);

    /// Changes the output format; only before the device first calls Mix.
    void SetFormat(int sampleRate, int channels);

    /// Output frames per second.
    int sampleRate() const { return sampleRate_; }
    /// Interleaved channels.
    int channels() const { return channels_; }

private:
    // What one source plays, as published by the main thread.
    struct Voice {
        std::uint64_t key = 0;         // the source's id; 0 for a one-shot
        std::uint64_t generation = 0;  // a new value restarts the voice at `position`
        std::shared_ptr<const Sound> sound;
        std::shared_ptr<const std::vector<float>> samples;  // null while rendering
        double position = 0;  // seconds into the clip
        float rate = 1;       // playback speed (the source's pitch)
        float gain = 0;
        bool loop = false;
    };
    // A voice as the device's thread plays it.
    struct Running {
        Voice voice;
        double frame = 0;  // position in the sound's samples
        float gain = 0;    // smoothed towards voice.gain
        bool live = true;  // still published; a voice no longer published fades out
        bool ended = false;
    };

    float SourceGain(const AudioSource& source) const;
    std::shared_ptr<const std::vector<float>> SamplesOrQueue(const std::shared_ptr<const Sound>& sound);
    void TakePublished();
    void RenderLoop();

    int sampleRate_;
    int channels_;

    std::mutex mutex_;  // guards published_, fresh_ and oneShots_
    std::vector<Voice> published_;
    bool fresh_ = false;
    std::vector<Voice> oneShots_;

    std::vector<Running> running_;  // the device's thread only
    std::vector<float> mono_;       // the device's thread only

    std::mutex renderMutex_;  // guards the render queue and stop flag
    std::condition_variable renderWake_;
    std::deque<std::shared_ptr<const Sound>> renderQueue_;
    std::vector<std::shared_ptr<const Sound>> queued_;  // main thread only: what was asked for already
    bool stop_ = false;
    std::thread renderer_;
};

}  // namespace engine
