/*
 * Plays sounds through pooled objects and keeps the global mute state. The play overloads narrow
 * down to one clip and meet in a single PlayClipAt, which takes a host from the pool, sets up its
 * source, starts it and schedules its return unless it loops. GameSound does the work during
 * playback: it follows a target, matches pitch to the time scale and, outside the pool, destroys
 * its object when the clip is over. Groups are found by name through a lookup that must be
 * installed first; until then a named sound is simply not played.
 */
#include "foundation/Audio.h"

#include <typeinfo>

#include "foundation/CollectionExt.h"
#include "foundation/Vibration.h"
#include "platform/Log.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace {
// A function-local static is built on first use, so it is ready even when called during another
// file's static initialization.
std::function<AudioGroup*(const std::string&)>& GroupLookup() {
    static std::function<AudioGroup*(const std::string&)> lookup;
    return lookup;
}

std::function<bool()>& GameplayCheck() {
    static std::function<bool()> check;
    return check;
}

// Null while no manager is registered.
std::shared_ptr<engine::AudioMixerGroup> MasterGroup() {
    AudioManager* manager = AudioManager::instance.Get();
    return manager ? manager->masterAudioMixerGroup : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- AudioGroup

std::shared_ptr<engine::AudioClip> AudioGroup::GetClip() {
    if (clipList.empty()) return nullptr;
    // Leaves the last clip out of the draw, so with two different clips A and B they alternate
    // strictly. On the first call no clip has been played, so the full list takes part.
    if (type == Type::RandomNotLast && clipList.size() > 1) {
        std::vector<std::shared_ptr<engine::AudioClip>> others;
        for (const auto& clip : clipList)
            if (clip != lastRandomClip) others.push_back(clip);
        lastRandomClip = CollectionExt::GetRandomOrDefault(others);
        return lastRandomClip;
    }
    // A one-clip list of the not-last type also lands here and gets index 0, since there is
    // nothing to alternate with.
    return clipList[static_cast<size_t>(GetClipIndex())];
}

std::shared_ptr<engine::AudioClip> AudioGroup::GetClip(int id) const {
    if (clipList.empty()) return nullptr;
    // An id outside the list gives the nearest end rather than failing: with three clips, 7 picks
    // the last and -1 the first.
    return clipList[static_cast<size_t>(engine::Mathf::Clamp(id, 0, static_cast<int>(clipList.size()) - 1))];
}

// Splits the velocity range into equal bands, one per clip. With a range of 0 to 10 and four
// clips, velocity 6 gives 0.6 * 4 = 2.4, so index 2. At velocity 10 the product is 4, one past the
// end, which is why the index is capped at 3.
std::shared_ptr<engine::AudioClip> AudioGroup::GetClip(float velocity) const {
    if (clipList.empty()) return nullptr;
    const int count = static_cast<int>(clipList.size());
    const float t = engine::Mathf::Clamp01(engine::Mathf::InverseLerp(minVelocity, maxVelocity, velocity));
    const int index = engine::Mathf::Min(static_cast<int>(t * static_cast<float>(count)), count - 1);
    return clipList[static_cast<size_t>(index)];
}

int AudioGroup::GetClipIndex() const {
    if (type == Type::Random) return engine::Random::Range(0, static_cast<int>(clipList.size()));
    return 0;
}

// ---------------------------------------------------------------- AudioManager

engine::Ref<AudioManager> AudioManager::instance;
bool AudioManager::mute = false;

void AudioManager::Awake() {
    instance = this;
    // Mute may have been set before a manager existed, when the volume could not reach a mixer, so
    // it is applied here.
    SetVolume(mute ? 0.0f : 1.0f);
}

void AudioManager::SetVolume(float volume) {
    AudioManager* manager = instance.Get();
    if (manager == nullptr || !manager->masterAudioMixer) return;
    const float v = engine::Mathf::Clamp01(volume);
    // A straight line between the bounds: 0 gives the minimum, 1 the maximum and 0.5 the middle of
    // the mixer parameter's range.
    manager->masterAudioMixer->SetFloat(VOLUME_PARAMETER_NAME, MIN_VOLUME_BOUND + (MAX_VOLUME_BOUND - MIN_VOLUME_BOUND) * v);
}

bool AudioManager::Mute() { return mute; }

void AudioManager::SetMute(bool value) {
    // Stored before the volume is applied, so the choice holds even when there is no manager or
    // mixer to receive it.
    mute = value;
    SetVolume(value ? 0.0f : 1.0f);
}

void AudioManager::ResetForTests() {
    mute = false;
    instance.Reset();
}

namespace {
// The installed callbacks are cleared together with the manager state, so one set by an earlier
// run is not called in the next.
[[maybe_unused]] const bool STATE_REGISTERED = engine::ProcessState::Register([] {
    AudioManager::ResetForTests();
    Audio::SetGroupLookup(nullptr);
    AnimationSoundTriggers::SetGameplayCheck(nullptr);
});
}  // namespace

// ---------------------------------------------------------------- GameSound

void GameSound::Initialize(const AudioSettings& audioSettings) {
    // A source that is already set is kept; pooled hosts assign theirs on creation.
    if (!source) source = GetComponent<engine::AudioSource>();
    attachedToTransform = audioSettings.attachedToTransform;
    localOffset = audioSettings.localOffset;
    offset = audioSettings.offset;
    if (engine::AudioSource* s = source.Get()) {
        s->clip = audioSettings.audioClip;
        s->SetPitch(audioSettings.pitch);
        s->outputAudioMixerGroup = MasterGroup();
    }
    timeScalePitch = audioSettings.timeScalePitch;
    // With time-scale pitch on, this replaces the pitch set above by the time scale rather than
    // multiplying the two.
    ApplyTimeScalePitch();
}

void GameSound::Play(AudioGroup& group) { Play(group.GetClip()); }

void GameSound::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!source) source = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* s = source.Get()) {
        s->clip = clip;
        s->Play();
    }
}

void GameSound::Start() {
    if (!source) source = GetComponent<engine::AudioSource>();
    // Pooled sounds turn this flag off, because their object goes back to the pool instead of
    // being destroyed.
    if (destroyAfterPlayed) StartCoroutine(DestroyWhenPlayed());
    ApplyTimeScalePitch();
}

void GameSound::LateUpdate() {
    ApplyTimeScalePitch();
    if (engine::SceneObject* target = attachedToTransform.Get()) {
        // The local offset turns with the target while the other offset stays in world axes. Once
        // the target is gone the sound stays at its last position.
        const engine::Transform& t = target->transform();
        transform().SetPosition(t.position() + t.rotation() * localOffset + offset);
    }
}

void GameSound::ApplyTimeScalePitch() {
    if (timeScalePitch && source) source->SetPitch(engine::Time::timeScale());
}

// Checks once a frame and fetches the source anew each time, as it may vanish between frames. A
// lost source or clip ends the object at once. Time is counted unscaled, so it also runs while
// game time stands still, and only while the source does not loop: turning looping off later
// starts the count from there.
engine::Sequence GameSound::DestroyWhenPlayed() {
    float elapsed = 0;
    while (true) {
        engine::AudioSource* s = source.Get();
        if (s == nullptr || !s->clip) {
            engine::Destroy(&gameObject());
            co_return;
        }
        if (!s->loop && destroyAfterPlayed) {
            elapsed += engine::Time::unscaledDeltaTime();
            if (elapsed > s->clip->length) {
                engine::Destroy(&gameObject());
                co_return;
            }
        }
        co_yield engine::WaitForEndOfFrame{};
    }
}

// ---------------------------------------------------------------- AudioPooledObject

void AudioPooledObject::OnCreate() {
    PooledObject::OnCreate();
    auto* audioSource = gameObject().AddComponent<engine::AudioSource>();
    audioSource->playOnAwake = false;
    GameSound* sound = gameObject().AddComponent<GameSound>();
    // Must be off before Start runs, or Start would launch the coroutine that destroys this
    // object.
    sound->destroyAfterPlayed = false;
    sound->source = audioSource;
    gameSound = sound;
}

void AudioPooledObject::Initialize(const PooledObjectSettings& settings) {
    // Casting to a reference throws std::bad_cast if the settings are not audio settings, so only
    // those may be passed.
    const auto& audio = dynamic_cast<const PooledObjectAudioSettings&>(settings);
    PooledObject::Initialize(audio);
    GameSound* sound = gameSound.Get();
    sound->Initialize(audio.audioSettings);
    if (engine::AudioSource* s = sound->source.Get()) {
        s->playOnAwake = false;
        s->loop = audio.loop;
        s->spatialBlend = audio.spatialBlend;
    }
}

// ---------------------------------------------------------------- Audio

bool Audio::Enabled() { return !AudioManager::Mute(); }

void Audio::SetEnabled(bool value) { AudioManager::SetMute(!value); }

GameSound* Audio::PlayClip(AudioGroup* group, float vol, float pitch, bool loop) {
    if (group == nullptr || group->clipList.empty()) return nullptr;
    // A spatial blend of 0 makes the sound flat, so the zero position does not affect how it is
    // heard.
    return PlayClipAt(group, engine::Vector3::zero(), vol, 0, pitch, false, loop);
}

GameSound* Audio::PlayClipAt(AudioGroup* group, engine::Vector3 pos, float vol, float spacBl, float pitch,
                             bool useTimeScale, bool loop) {
    if (group == nullptr || group->clipList.empty()) return nullptr;
    const auto clip = group->GetClip();
    // Caller and group values multiply: a volume of 0.5 on a group with 0.8 plays at 0.4.
    return PlayClipAt(clip, pos, group->mixerAttach, vol * group->volume, spacBl, pitch * group->pitch, useTimeScale, loop);
}

GameSound* Audio::PlayClip(const std::shared_ptr<engine::AudioClip>& clip,
                           const std::shared_ptr<engine::AudioMixerGroup>& mixerGroup, float vol, float pitch, bool loop) {
    return PlayClipAt(clip, engine::Vector3::zero(), mixerGroup, vol, 0, pitch, false, loop);
}

GameSound* Audio::PlayClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                           const std::shared_ptr<engine::AudioMixerGroup>& mixerGroup, float vol, bool loop) {
    return PlayClipAt(clips, engine::Vector3::zero(), mixerGroup, vol, 0, 1, loop);
}

GameSound* Audio::PlayClipAt(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, engine::Vector3 pos,
                             const std::shared_ptr<engine::AudioMixerGroup>& mixerGroup, float vol, float spacBl,
                             float pitch, bool loop) {
    if (clips.empty()) return nullptr;
    return PlayClipAt(CollectionExt::GetRandomOrDefault(clips), pos, mixerGroup, vol, spacBl, pitch, false, loop);
}

GameSound* Audio::PlayClip(const std::vector<AudioGroup*>& groups, float vol, float pitch, bool loop) {
    if (groups.empty()) return nullptr;
    // Draws a group first, then lets that group choose the clip by its own rule, so a group with
    // many clips is no likelier than one with few.
    return PlayClip(CollectionExt::GetRandomOrDefault(groups), vol, pitch, loop);
}

GameSound* Audio::PlayClipAt(const std::shared_ptr<engine::AudioClip>& clip, engine::Vector3 pos,
                             const std::shared_ptr<engine::AudioMixerGroup>& mixerGroup, float vol, float spacBl,
                             float pitch, bool useTimeScale, bool loop) {
    // No clip means no host is taken from the pool; callers must expect a null result here and
    // when no pool exists.
    if (!clip) return nullptr;
    ObjectPooling* pool = ObjectPooling::Instance.Get();
    if (pool == nullptr) {
        engine::Debug::LogError("Object Pooling script is not present in the scene!");
        return nullptr;
    }
    GameSound::AudioSettings sound;
    sound.pitch = pitch;
    sound.audioClip = clip;
    const PooledObjectAudioSettings settings(pos, true, spacBl, loop, sound);
    AudioPooledObject* host = pool->GetAudioObject(settings);
    GameSound* gameSound = host->gameSound.Get();
    engine::AudioSource* source = gameSound->source.Get();
    source->volume = vol;
    // Replaces the master group that initialization assigned, so it has to come after the host is
    // fetched.
    source->outputAudioMixerGroup = mixerGroup ? mixerGroup : MasterGroup();
    source->Play();
    // A looping sound is not scheduled for return, so whoever started it has to end it through the
    // returned object. Otherwise the playing time depends on pitch: 3 seconds at pitch 1.5 last 2
    // seconds.
    if (!loop) {
        // A pitch of 0 or below would never (or at once) finish; such a clip comes back after its length.
        const float seconds = source->pitch() > 0 ? clip->length / source->pitch() : clip->length;
        pool->ReturnObject(host, seconds, useTimeScale);
    }
    // The pool keeps the host, so for a sound that does not loop this pointer should not be used
    // after the return time: the object may then be playing something else.
    return gameSound;
}

void Audio::SetGroupLookup(std::function<AudioGroup*(const std::string&)> lookup) { GroupLookup() = std::move(lookup); }

AudioGroup* Audio::FindGroup(const std::string& name) {
    const auto& lookup = GroupLookup();
    // A null result is fine for PlayClip, which ignores a missing group.
    return lookup ? lookup(name) : nullptr;
}

// ---------------------------------------------------------------- AnimationSoundTriggers

void AnimationSoundTriggers::PlayUiSmallElementAppear() {
    const auto& isGameplay = GameplayCheck();
    // Without an installed check this stays silent, unlike the larger element's sound, which does
    // not ask.
    if (isGameplay && isGameplay()) Audio::PlayClip(Audio::FindGroup("UiElementAppearSmall"));
}

void AnimationSoundTriggers::PlayUiElementAppear() { Audio::PlayClip(Audio::FindGroup("UiElementAppear")); }

void AnimationSoundTriggers::PlaySuccessVibration() { Vibration::Vibrate(HapticTypes::MediumImpact); }

void AnimationSoundTriggers::SetGameplayCheck(std::function<bool()> isGameplay) { GameplayCheck() = std::move(isGameplay); }
