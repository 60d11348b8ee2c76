/*
 * Checks sound playback from the choice of a clip to the return of its pooled host. The Audio
 * facade takes a clip or group, combines volume and pitch, picks a mixer output and plays on a
 * host from ObjectPooling, which becomes free again once the clip's playing time is over.
 * AudioManager supplies the master mixer, so most playback tests create a manager and a pool
 * first. Sounds outside the pool, which destroy themselves, and the sound and vibration triggers
 * used by animations are covered as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Audio.h"
#include "foundation/ObjectPooling.h"
#include "foundation/Vibration.h"
#include "platform/AndroidDevice.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

using engine::AudioClip;
using engine::LogLevel;
using ClipPtr = std::shared_ptr<AudioClip>;

namespace {
ClipPtr Clip(const std::string& name, float length = 1) { return std::make_shared<AudioClip>(name, length); }

float MasterVolume(const AudioManager& manager) {
    float db = 1;
    // The start value of 1 matches none of the expected levels, so a parameter that cannot be read
    // fails the comparison.
    manager.masterAudioMixer->GetFloat("Volume", db);
    return db;
}
}  // namespace

class Sound : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        mixer = engine::AudioMixer::Create("Master");
        // The parameter starts at 5, a level no test expects, so a correct reading proves that the
        // manager has written it.
        mixer->ExposeParameter("Volume", 5);
        sfx = mixer->AddGroup("SFX");
        master = mixer->AddGroup("Master");
    }
    AudioManager* MakeManager() {
        auto* object = Make("Audio");
        // The mixer has to be in place before activation, because the manager applies the stored
        // on/off flag as it registers.
        object->SetActive(false);
        auto* manager = object->AddComponent<AudioManager>();
        manager->masterAudioMixer = mixer;
        manager->masterAudioMixerGroup = master;
        object->SetActive(true);  // registers here
        return manager;
    }
    ObjectPooling* MakePool() {
        auto* p = Make("Pool")->AddComponent<ObjectPooling>();
        Tick();
        return p;
    }
    std::shared_ptr<engine::AudioMixer> mixer;
    std::shared_ptr<engine::AudioMixerGroup> sfx, master;
};

TEST_F(Sound, SwitchSetsTheMasterVolumeAlsoWhenSetBeforeTheManager) {
    Audio::SetEnabled(false);  // no manager yet: the flag is kept
    EXPECT_FALSE(Audio::Enabled());
    AudioManager* manager = MakeManager();
    EXPECT_EQ(MasterVolume(*manager), -80);
    Audio::SetEnabled(true);
    EXPECT_EQ(MasterVolume(*manager), 0);
    EXPECT_FALSE(AudioManager::Mute());
    // Volume maps linearly onto -80 to 0 dB and is limited to 1 at the top: 2 gives 0 dB, and 0.25
    // gives -80 + 0.25 * 80 = -60 dB.
    AudioManager::SetVolume(2);
    EXPECT_EQ(MasterVolume(*manager), 0);
    AudioManager::SetVolume(0.25f);
    EXPECT_EQ(MasterVolume(*manager), -60);
}

TEST_F(Sound, GroupClipChoice) {
    AudioGroup group;
    group.clipList = {Clip("a"), Clip("b"), Clip("c")};
    group.type = AudioGroup::Type::Random;
    for (int seed = 0; seed < 10; ++seed) {
        // The expected index is drawn first; seeding again with the same number lets GetClip make
        // the same draw. Equal states afterwards show that it took no more than that one.
        engine::Random::InitState(seed);
        const int index = engine::Random::Range(0, 3);
        const auto after = engine::Random::GetState();
        engine::Random::InitState(seed);
        EXPECT_EQ(group.GetClip(), group.clipList[static_cast<size_t>(index)]);
        EXPECT_EQ(engine::Random::GetState(), after) << "one draw";
    }
    for (auto type : {AudioGroup::Type::One, AudioGroup::Type::Sequence, AudioGroup::Type::Velocity}) {
        group.type = type;
        EXPECT_EQ(group.GetClip(), group.clipList[0]);
    }

    AudioGroup notLast;
    notLast.type = AudioGroup::Type::RandomNotLast;
    // With two clips, never repeating the last one means strict alternation, so every pair of
    // neighbours can be checked without knowing the draws.
    notLast.clipList = {Clip("a"), Clip("b")};
    ClipPtr previous = notLast.GetClip();
    for (int i = 0; i < 6; ++i) {
        ClipPtr next = notLast.GetClip();
        EXPECT_NE(next, previous);
        previous = next;
    }

    AudioGroup byVelocity;
    byVelocity.clipList = {Clip("soft"), Clip("mid"), Clip("hard")};
    byVelocity.minVelocity = 1;
    byVelocity.maxVelocity = 4;
    struct Case {
        float velocity;
        const char* clip;
    };
    // The range 1 to 4 is split into three equal parts, one per clip. Velocity 2.1 gives (2.1 - 1)
    // / 3 * 3 = 1.1, so index 1, "mid". The top end, 4, would give index 3 and is held at 2, and
    // velocities outside the range end up on the first or last clip.
    for (const Case& c : {Case{0, "soft"}, Case{1, "soft"}, Case{2.1f, "mid"}, Case{3.5f, "hard"}, Case{4, "hard"}, Case{99, "hard"}})
        EXPECT_EQ(byVelocity.GetClip(c.velocity)->name, c.clip) << c.velocity;
    EXPECT_EQ(byVelocity.GetClip(-5)->name, "soft");
    EXPECT_EQ(byVelocity.GetClip(7)->name, "hard");
    AudioGroup empty;
    empty.clipList.clear();
    EXPECT_EQ(empty.GetClip(), nullptr);
    EXPECT_EQ(empty.GetClip(0), nullptr);
    EXPECT_EQ(empty.GetClip(1.0f), nullptr);
}

TEST_F(Sound, FacadePlaysOnAPooledHostThroughTheRightOutput) {
    MakeManager();
    ObjectPooling* pool = MakePool();
    // The pool gets a different mixer group from the manager, so the output check below tells
    // which of the two is used.
    pool->audioMixer = sfx;
    AudioGroup group;
    group.type = AudioGroup::Type::Sequence;
    group.clipList = {Clip("first"), Clip("second")};
    group.volume = 0.5f;
    group.pitch = 2;

    GameSound* sound = Audio::PlayClip(&group, 0.8f, 1.5f, false);
    ASSERT_NE(sound, nullptr);
    engine::AudioSource* source = sound->source.Get();
    EXPECT_EQ(source->clip->name, "first");
    // The group's settings multiply the arguments of the call: volume 0.5 * 0.8 = 0.4 and pitch 2
    // * 1.5 = 3.
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_FLOAT_EQ(source->pitch(), 3);
    EXPECT_EQ(source->outputAudioMixerGroup, master);  // the group has no mixer group of its own
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->spatialBlend, 0);

    // A group's own mixer group takes precedence over the manager's master group.
    group.mixerAttach = sfx;
    sound = Audio::PlayClipAt(&group, {1, 2, 3}, 1, 1, 1, false, false);
    EXPECT_EQ(sound->source->outputAudioMixerGroup, sfx);
    EXPECT_EQ(sound->source->spatialBlend, 1);
    EXPECT_EQ(sound->transform().position(), (engine::Vector3{1, 2, 3}));

    AudioGroup onlyEmpty;  // one empty entry, as a new group has
    EXPECT_EQ(Audio::PlayClip(&onlyEmpty), nullptr);
    // The cast selects the AudioGroup overload, since a bare nullptr converts to a clip's
    // shared_ptr too.
    EXPECT_EQ(Audio::PlayClip(static_cast<AudioGroup*>(nullptr)), nullptr);
    EXPECT_EQ(Audio::PlayClip(std::vector<ClipPtr>{}, nullptr, 1, false), nullptr);
    EXPECT_EQ(Audio::PlayClipAt(std::vector<ClipPtr>{}, {}, nullptr, 1, 0, 1, false), nullptr);
    EXPECT_EQ(Audio::PlayClip(std::vector<AudioGroup*>{}, 1, 1, false), nullptr);
    EXPECT_NE(Audio::PlayClip(std::vector<ClipPtr>{Clip("x")}, nullptr, 1, false), nullptr);
    EXPECT_NE(Audio::PlayClip(std::vector<AudioGroup*>{&group}, 1, 1, false), nullptr);
}

TEST_F(Sound, HostComesBackAfterLengthOverPitch) {
    MakeManager();
    MakePool();
    struct Case {
        float length;
        float pitch;
        bool useTimeScale;
        float timeScale;
        int framesBusy;  // at 1/120 s real time per frame
    };
    // Every case works out to one second, or 120 frames. Length 2 at pitch 2 takes 1 s, also with
    // the game stopped at time scale 0, because the wait runs in real time. Pitch 0 counts as
    // normal speed and pitch -1 by its size. With useTimeScale, length 0.5 at pitch 1 and scale
    // 0.5 takes 0.5 / 0.5 = 1 s.
    for (const Case& c : {Case{2, 2, false, 1, 119}, Case{2, 2, false, 0, 119}, Case{1, 0, false, 1, 119},
                          Case{1, -1, false, 1, 119}, Case{0.5f, 1, true, 0.5f, 119}}) {
        engine::Time::SetTimeScale(c.timeScale);
        GameSound* sound = Audio::PlayClipAt(Clip("c", c.length), {}, nullptr, 1, 0, c.pitch, c.useTimeScale, false);
        auto* host = sound->GetComponent<AudioPooledObject>();
        Tick(c.framesBusy);
        EXPECT_FALSE(host->isFree()) << c.length << " at pitch " << c.pitch;
        Tick(2);
        EXPECT_TRUE(host->isFree()) << c.length << " at pitch " << c.pitch;
    }
    engine::Time::SetTimeScale(1);
    GameSound* looping = Audio::PlayClip(Clip("loop", 0.1f), nullptr, 1, 1, true);
    // 100 frames are more than eight times the clip's 0.1 s, so only the loop flag can keep the
    // host busy.
    Tick(100);
    EXPECT_FALSE(looping->GetComponent<AudioPooledObject>()->isFree());
}

TEST_F(Sound, WithoutAPoolNothingPlays) {
    EXPECT_EQ(Audio::PlayClip(Clip("c"), nullptr, 1, 1, false), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Object Pooling script is not present in the scene!"));
    // The earlier error has to go first. That the log then stays empty shows the clip is checked
    // before the pool is looked for.
    log->Clear();
    EXPECT_EQ(Audio::PlayClip(ClipPtr{}, nullptr, 1, 1, false), nullptr);
    EXPECT_TRUE(log->entries.empty()) << "a missing clip is silent";
}

TEST_F(Sound, FreeStandingSoundFollowsAndDestroysItself) {
    auto* target = Make("target");
    target->transform().SetPosition({5, 0, 0});
    auto* object = Make("sound");
    auto* source = object->AddComponent<engine::AudioSource>();
    source->clip = Clip("c", 0.5f);
    auto* sound = object->AddComponent<GameSound>();
    sound->attachedToTransform = target;
    sound->offset = {0, 1, 0};
    sound->timeScalePitch = true;
    // The Ref turns false once the object is destroyed; the raw pointers must not be used after
    // that point.
    engine::Ref<engine::SceneObject> ref(object);
    engine::Time::SetTimeScale(0.5f);
    Tick();
    EXPECT_EQ(object->transform().position(), (engine::Vector3{5, 1, 0}));
    EXPECT_FLOAT_EQ(source->pitch(), 0.5f);
    // Half a second is 60 frames. At time scale 0.5 only about 0.25 s of game time has passed by
    // now, so a lifetime counted in game time would not be over.
    Tick(60);
    EXPECT_FALSE(ref) << "destroyed after the clip's length in real time";

    auto* silent = Make("silent")->AddComponent<GameSound>();
    silent->gameObject().AddComponent<engine::AudioSource>();
    engine::Ref<engine::SceneObject> silentRef(&silent->gameObject());
    Tick();
    EXPECT_FALSE(silentRef) << "no clip: destroyed at once";
}

TEST_F(Sound, AnimationTriggers) {
    MakeManager();
    MakePool();
    AudioGroup small;
    small.clipList = {Clip("small")};
    AudioGroup big;
    big.clipList = {Clip("big")};
    std::vector<std::string> asked;
    // The lookup keeps references to this test's local variables, so it may be called only while
    // the test is running. Recording each name shows whether a trigger got as far as asking.
    Audio::SetGroupLookup([&](const std::string& name) -> AudioGroup* {
        asked.push_back(name);
        return name == "UiElementAppearSmall" ? &small : name == "UiElementAppear" ? &big : nullptr;
    });
    bool gameplay = false;
    AnimationSoundTriggers::SetGameplayCheck([&] { return gameplay; });
    auto* triggers = Make("anim")->AddComponent<AnimationSoundTriggers>();
    triggers->PlayUiSmallElementAppear();
    EXPECT_TRUE(asked.empty());
    gameplay = true;
    triggers->PlayUiSmallElementAppear();
    triggers->PlayUiElementAppear();
    EXPECT_EQ(asked, (std::vector<std::string>{"UiElementAppearSmall", "UiElementAppear"}));

    // The call list and the vibration state are static, so both are reset to make the count of one
    // below refer to this trigger alone.
    engine::AndroidDevice::Reset();
    VibrationManager::ResetForTests();
    Vibration::enabled = true;
    triggers->PlaySuccessVibration();
    ASSERT_EQ(engine::AndroidDevice::calls().size(), 1u);
    EXPECT_EQ(engine::AndroidDevice::calls()[0].name, "VibrateWaveform");
    EXPECT_EQ(engine::AndroidDevice::calls()[0].amplitudes, (std::vector<int>{0, 120}));
}
