/*
 * Carries playback from the main thread to the sound device, with a third thread rendering sounds
 * on demand. Publish builds a snapshot of voices and AddOneShot adds single plays, both handed
 * over under mutex_. Mix, on the device's thread, first takes these into running_ through
 * TakePublished and then advances each voice at the device's own rate, so position is passed only
 * when a voice starts or restarts. Sounds without samples go through renderQueue_ under
 * renderMutex_ to RenderLoop, and a later Publish delivers the result.
 */
#include "platform/AudioMix.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/Math.h"
#include "platform/Rendering.h"
#include "platform/SceneObject.h"
#include "platform/Sound.h"

namespace engine {

namespace {
AudioMix* activeMix = nullptr;

// Gains change over a few milliseconds, so volume steps and stops do not click.
constexpr double GAIN_SMOOTHING_SECONDS = 0.004;
// A voice that is no longer published is dropped once it has faded below this.
constexpr float SILENT_GAIN = 1e-4f;
}  // namespace

AudioMix::AudioMix(int sampleRate, int channels)
    : sampleRate_(std::max(1, sampleRate)), channels_(std::max(1, channels)), renderer_([this] { RenderLoop(); }) {}

AudioMix::~AudioMix() {
    // Another mix may have been made active since, and that one must stay.
    if (activeMix == this) activeMix = nullptr;
    {
        // Setting the flag under the lock keeps the render thread from checking it, missing the
        // wake-up and then sleeping forever, which would hang the join.
        std::lock_guard<std::mutex> lock(renderMutex_);
        stop_ = true;
    }
    renderWake_.notify_all();
    renderer_.join();
}

void AudioMix::SetFormat(int sampleRate, int channels) {
    sampleRate_ = std::max(1, sampleRate);
    channels_ = std::max(1, channels);
}

AudioMix* AudioMix::active() { return activeMix; }

void AudioMix::SetActive(AudioMix* mix) { activeMix = mix; }

std::vector<AudioSource*>& AudioMix::Sources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

// ---------------------------------------------------------------- main thread

float AudioMix::SourceGain(const AudioSource& source) const {
    // A gain of 0 still leaves the voice published, so it keeps its place and comes back in step
    // when unmuted.
    if (source.mute || AudioListener::pause()) return 0;
    float gain = std::max(0.0f, source.volume) * AudioListener::volume();
    if (source.outputAudioMixerGroup)
        if (auto mixer = source.outputAudioMixerGroup->audioMixer()) gain *= mixer->Gain();
    if (source.spatialBlend > 0) {
        // Distance from the listener (the main camera) beyond minDistance lowers the volume as
        // minDistance / distance, no further than maxDistance.
        if (Camera* listener = Camera::main()) {
            const float distance = Vector3::Distance(listener->transform().position(), source.transform().position());
            const float nearest = std::max(0.01f, source.minDistance);
            // With minDistance 2 and maxDistance 10, distance 4 gives 2 / 4 = 0.5 and distance 50
            // gives 2 / 10 = 0.2; a spatialBlend of 0.5 turns that 0.5 into 0.75. The inner max
            // keeps the clamp's bounds in order when maxDistance is below minDistance.
            const float heard = nearest / std::clamp(distance, nearest, std::max(nearest, source.maxDistance));
            gain *= Mathf::Lerp(1.0f, heard, Mathf::Clamp01(source.spatialBlend));
        }
    }
    return gain;
}

std::shared_ptr<const std::vector<float>> AudioMix::SamplesOrQueue(const std::shared_ptr<const Sound>& sound) {
    if (auto samples = sound->RenderedSamples()) return samples;
    // Publish asks again every frame until the samples exist, so this check keeps one sound from
    // being queued repeatedly.
    if (std::find(queued_.begin(), queued_.end(), sound) == queued_.end()) {
        queued_.push_back(sound);
        {
            std::lock_guard<std::mutex> lock(renderMutex_);
            renderQueue_.push_back(sound);
        }
        renderWake_.notify_one();
    }
    return nullptr;
}

void AudioMix::Publish() {
    std::vector<Voice> voices;
    for (AudioSource* source : Sources()) {
        if (!source->playing_ || source->paused_ || !source->clip || !source->clip->sound) continue;
        if (!source->isActiveAndEnabled()) continue;
        const double length = source->clip->length;
        double position = source->PositionNow();
        // Uses the same end test as AudioSource::isPlaying, where pitch 0 never ends.
        if (!source->loop && source->pitch_ != 0 && position >= length) continue;
        if (source->loop && length > 0) position = std::fmod(position, length);
        Voice voice;
        voice.key = source->id_;
        voice.generation = source->generation_;
        voice.sound = source->clip->sound;
        voice.samples = SamplesOrQueue(voice.sound);
        voice.position = position;
        voice.rate = std::fabs(source->pitch_);
        voice.gain = SourceGain(*source);
        voice.loop = source->loop;
        voices.push_back(std::move(voice));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A snapshot the device has not taken yet is replaced, since only the newest matters;
    // one-shots are appended instead, so none is lost between two calls of Mix.
    published_ = std::move(voices);
    fresh_ = true;
}

void AudioMix::AddOneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !clip->sound) return;
    Voice voice;
    voice.sound = clip->sound;
    voice.samples = SamplesOrQueue(voice.sound);
    voice.rate = std::fabs(source.pitch());
    voice.gain = SourceGain(source) * std::max(0.0f, volumeScale);
    std::lock_guard<std::mutex> lock(mutex_);
    oneShots_.push_back(std::move(voice));
}

// ---------------------------------------------------------------- render thread

void AudioMix::RenderLoop() {
    while (true) {
        std::shared_ptr<const Sound> sound;
        {
            std::unique_lock<std::mutex> lock(renderMutex_);
            renderWake_.wait(lock, [this] { return stop_ || !renderQueue_.empty(); });
            // Stopping comes before the queue, so sounds still waiting are left unrendered at
            // shutdown.
            if (stop_) return;
            // The sound is taken out under the lock but rendered after it is released, so Publish
            // is not held up by a long render.
            sound = std::move(renderQueue_.front());
            renderQueue_.pop_front();
        }
        sound->Samples();  // kept inside the sound; the next publish picks it up
    }
}

// ---------------------------------------------------------------- device thread

void AudioMix::TakePublished() {
    std::vector<Voice> incoming;
    std::vector<Voice> shots;
    bool fresh = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag tells an empty snapshot, which makes all source voices fade, from no new
        // snapshot, which leaves them as they are.
        if (fresh_) {
            incoming.swap(published_);
            fresh_ = false;
            fresh = true;
        }
        shots.swap(oneShots_);
    }
    if (fresh) {
        // Each source voice counts as gone until the snapshot names it again. One-shots have key 0
        // and never appear in a snapshot, so they are spared.
        for (Running& running : running_)
            if (running.voice.key != 0) running.live = false;
        for (Voice& voice : incoming) {
            auto found = std::find_if(running_.begin(), running_.end(),
                                      [&](const Running& r) { return r.voice.key == voice.key; });
            if (found != running_.end() && found->voice.generation == voice.generation) {
                // The same play goes on at the device's own pace; only its settings follow.
                found->live = true;
                found->voice.gain = voice.gain;
                found->voice.rate = voice.rate;
                found->voice.loop = voice.loop;
                if (!found->voice.samples) found->voice.samples = std::move(voice.samples);
                continue;
            }
            // Seconds become a sample index here, and the gain starts at its target, so a new
            // voice does not fade in.
            Running started{voice, voice.position * Sound::SAMPLE_RATE, voice.gain, true, false};
            if (found != running_.end())
                *found = std::move(started);  // played again or moved: start from the source's place
            else
                running_.push_back(std::move(started));
        }
    }
    // Each one-shot gets its own entry, so repeated shots of one clip overlap.
    for (Voice& shot : shots) running_.push_back(Running{shot, 0, shot.gain, true, false});
}

void AudioMix::Mix(float* out, int frames) {
    if (frames <= 0) return;
    TakePublished();
    mono_.assign(static_cast<std::size_t>(frames), 0.0f);
    // Sound samples per output frame at speed 1: an output at half the sound's rate gives 2.
    const double step = static_cast<double>(Sound::SAMPLE_RATE) / sampleRate_;
    // The share of the remaining gain difference closed per frame. At 48000 frames per second,
    // 0.004 s is 192 frames and the share about 0.0052, so some 63% of a step is done after 192
    // frames.
    const float smoothing = static_cast<float>(1.0 - std::exp(-1.0 / (GAIN_SMOOTHING_SECONDS * sampleRate_)));
    for (Running& running : running_) {
        if (running.ended) continue;
        const Voice& voice = running.voice;
        const double length = voice.sound->frames();
        const double advance = voice.rate * step;
        const float target = running.live ? voice.gain : 0.0f;
        // Also protects the fmod calls and sample reads below from an empty sound.
        if (length <= 0) {
            running.ended = true;
            continue;
        }
        if (!voice.samples) {
            // Still rendering: keep time, so the sound joins in where it would be.
            running.frame += advance * frames;
            // Nothing is heard yet, so the gain can jump without a click.
            running.gain = target;
            if (running.frame >= length) {
                if (voice.loop)
                    running.frame = std::fmod(running.frame, length);
                else
                    running.ended = true;
            }
            continue;
        }
        const std::vector<float>& samples = *voice.samples;
        const auto count = samples.size();
        for (int f = 0; f < frames; ++f) {
            if (running.frame >= length) {
                if (!voice.loop) {
                    running.ended = true;
                    break;
                }
                // The remainder is kept so the loop does not drift: frame 100.5 of a 100-frame
                // sound becomes 0.5.
                running.frame = std::fmod(running.frame, length);
            }
            const auto i0 = static_cast<std::size_t>(running.frame);
            // Frame 2.25 mixes 75% of sample 2 with 25% of sample 3. Past the last sample a loop
            // blends into sample 0, while other voices hold the last value.
            const std::size_t i1 = i0 + 1 < count ? i0 + 1 : (voice.loop ? 0 : i0);
            const float fraction = static_cast<float>(running.frame - static_cast<double>(i0));
            const float sample = samples[i0] + (samples[i1] - samples[i0]) * fraction;
            running.gain += (target - running.gain) * smoothing;
            mono_[static_cast<std::size_t>(f)] += sample * running.gain;
            running.frame += advance;
        }
    }
    // A published voice that has ended stays (silent) so that it is not started again; a voice
    // no longer published goes once it has faded; a one-shot goes when it ends.
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](const Running& r) {
                                      // The device can reach the end before the source's own clock
                                      // does; dropping the entry then would let the next snapshot
                                      // start the tail again.
                                      if (r.ended) return !r.live || r.voice.key == 0;
                                      return !r.live && (r.gain < SILENT_GAIN || !r.voice.samples);
                                  }),
                   running_.end());
    for (int f = 0; f < frames; ++f) {
        // Voices add up without scaling, so the sum can pass full range and is cut to -1..1 before
        // every channel gets the same value.
        const float value = std::clamp(mono_[static_cast<std::size_t>(f)], -1.0f, 1.0f);
        for (int c = 0; c < channels_; ++c) out[static_cast<std::size_t>(f) * channels_ + c] = value;
    }
}

}  // namespace engine
