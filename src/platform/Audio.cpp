/*
 * Works out playback on demand instead of stepping it: a source stores a position and the scaled
 * time at which that position was right, and derives the present position from the two. Calls that
 * change pitch or play state bring the pair up to date first, so the time behind them counts under
 * the old state. Sources enter the list that AudioMix walks when they are built and leave it when
 * destroyed. Mixer and listener values are simply read whenever a gain is computed.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioMix.h"
#include "platform/SceneObject.h"
#include "platform/Sound.h"
#include "platform/Time.h"

namespace engine {

AudioClip::AudioClip(std::string name_, float length_) : name(std::move(name_)), length(std::max(0.0f, length_)) {}

// The length is read from sound_ before sound_ is moved from, because members initialise in
// declaration order; declaring sound ahead of length in the class would break this.
AudioClip::AudioClip(std::string name_, std::shared_ptr<const Sound> sound_)
    : name(std::move(name_)), length(sound_ ? sound_->length() : 0.0f), sound(std::move(sound_)) {}

// ---------------------------------------------------------------- mixer

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    // The constructor is private, which rules out make_shared here.
    std::shared_ptr<AudioMixer> m(new AudioMixer());
    m->name = std::move(name);
    return m;
}

void AudioMixer::ExposeParameter(const std::string& parameter, float value) { parameters_[parameter] = value; }

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    value = it->second;
    return true;
}

float AudioMixer::Gain() const {
    float decibels = 0;
    if (!GetFloat(VOLUME_PARAMETER, decibels)) return 1;
    // At or below -80 dB the gain is exactly 0, and above 20 dB it stops rising: -20 dB gives 0.1,
    // 0 dB gives 1, and 20 dB or more gives 10.
    if (decibels <= -80) return 0;
    return static_cast<float>(std::pow(10.0, std::min(decibels, 20.0f) / 20.0));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& groupName) {
    if (auto existing = FindGroup(groupName)) return existing;
    auto g = std::make_shared<AudioMixerGroup>();
    g->name = groupName;
    // The mixer owns its groups, so the link back is weak; a shared one would form a cycle and
    // keep both alive.
    g->mixer_ = weak_from_this();
    groups_.push_back(g);
    return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& groupName) const {
    for (const auto& g : groups_)
        if (g->name == groupName) return g;
    return nullptr;
}

// ---------------------------------------------------------------- listener

namespace {
float listenerVolume = 1;
bool listenerPaused = false;
std::vector<OneShotRecord>& OneShotLog() {
    static std::vector<OneShotRecord> log;
    return log;
}
}  // namespace

float AudioListener::volume() { return listenerVolume; }
void AudioListener::SetVolume(float value) { listenerVolume = std::clamp(value, 0.0f, 1.0f); }
bool AudioListener::pause() { return listenerPaused; }
void AudioListener::SetPause(bool paused) { listenerPaused = paused; }

// ---------------------------------------------------------------- source

namespace {
std::uint64_t nextSourceId = 1;
}  // namespace

AudioSource::AudioSource() : id_(nextSourceId++) { AudioMix::Sources().push_back(this); }

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      spatialBlend(other.spatialBlend),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      id_(nextSourceId++),
      generation_(other.generation_),
      pitch_(other.pitch_),
      playing_(other.playing_),
      paused_(other.paused_),
      position_(other.position_),
      syncedAt_(other.syncedAt_) {
    // The copy has an id of its own, so the mix treats it as a separate voice, starting at the
    // copied position.
    AudioMix::Sources().push_back(this);
}

AudioSource::~AudioSource() {
    auto& sources = AudioMix::Sources();
    // The list holds raw pointers that Publish dereferences, so a source must leave it before it
    // dies.
    sources.erase(std::remove(sources.begin(), sources.end(), this), sources.end());
}

double AudioSource::PositionNow() const {
    if (!playing_ || paused_) return position_;
    // With position 1.5 synced at time 10 and pitch -2, the result at time 10.5 is 1.5 + 0.5 * 2 =
    // 2.5; a negative pitch still moves forward.
    return position_ + (Time::timeAsDouble() - syncedAt_) * std::fabs(static_cast<double>(pitch_));
}

void AudioSource::Sync() const {
    position_ = PositionNow();
    syncedAt_ = Time::timeAsDouble();
}

void AudioSource::SetPitch(float value) {
    // Without this, time already played would be recounted at the new pitch: 2 s at pitch 1 would
    // read as 4 s after a change to 2.
    Sync();
    pitch_ = value;
}

void AudioSource::Play() {
    Sync();
    if (!clip) {
        playing_ = false;
        return;
    }
    playing_ = true;
    paused_ = false;
    position_ = 0;
    // The new count tells the mix to restart a voice it already runs, even when the clip is
    // unchanged.
    ++generation_;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    // Recorded before the mix is looked up, so the log fills even with no output open.
    OneShotLog().push_back({oneShot->name, volumeScale, gameObject().name, Time::frameCount()});
    if (AudioMix* mix = AudioMix::active()) mix->AddOneShot(*this, oneShot, volumeScale);
}

void AudioSource::Stop() {
    Sync();
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::Pause() {
    Sync();
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    // Syncing while still paused moves only syncedAt_, so the time spent paused is not added to
    // the position.
    Sync();
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !clip) return false;
    if (loop || pitch_ == 0) return true;
    Sync();
    return position_ < clip->length;
}

float AudioSource::time() const {
    if (!clip || !playing_) return 0;
    Sync();
    const double len = clip->length;
    if (len <= 0) return 0;
    // The stored position is not wrapped: 7.5 s into a looping 3 s clip reads as 1.5.
    if (loop) return static_cast<float>(std::fmod(position_, len));
    return static_cast<float>(std::min(position_, len));
}

void AudioSource::SetTime(float seconds) {
    Sync();
    const float len = clip ? clip->length : 0;
    position_ = std::clamp(seconds, 0.0f, len);
    ++generation_;
}

const std::vector<OneShotRecord>& AudioSource::oneShots() { return OneShotLog(); }
void AudioSource::ClearOneShots() { OneShotLog().clear(); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
