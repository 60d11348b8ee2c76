// Audio sources: playing state from clip length and pitch, one-shots and mixers.

#include <gtest/gtest.h>

#include <memory>

#include "platform/Audio.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Each test gets a speaker with a two-second clip that stays silent until the test calls Play.
class AudioTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The list of one-shots is static and shared by all sources, so entries from an earlier
        // test would spoil the counts.
        AudioSource::ClearOneShots();
        source = Make("Speaker")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = std::make_shared<AudioClip>("beep", 2.0f);
    }
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, PlayingLastsTheClipLengthOverThePitch) {
    struct Case {
        float pitch;
        bool loop;
        float playFor;
        bool playing;
    };
    // A clip of 2 s lasts 2 divided by the size of the pitch: 1 s at pitch 2, 4 s at pitch 0.5. At
    // pitch 0 the position never moves, so the source still counts as playing after 100 s, as a
    // looping one does.
    const Case cases[] = {
        {1, false, 1.9f, true}, {1, false, 2.1f, false}, {2, false, 0.9f, true},  {2, false, 1.1f, false},
        {-2, false, 1.1f, false}, {0, false, 100, true},  {1, true, 100, true},   {0.5f, false, 3.9f, true},
    };
    for (const Case& c : cases) {
        source->SetPitch(c.pitch);
        source->loop = c.loop;
        source->Play();
        Tick(1, c.playFor);
        EXPECT_EQ(source->isPlaying(), c.playing) << "pitch " << c.pitch << " loop " << c.loop << " after " << c.playFor;
        // Ends looping and zero-pitch playback before the next case starts.
        source->Stop();
    }
}

TEST_F(AudioTest, PitchChangesKeepThePositionAndTimeScaleSlowsPlayback) {
    source->Play();
    Tick(1, 1.0f);
    source->SetPitch(2);  // 1 s left at double speed: 0.5 s more
    Tick(1, 0.4f);
    EXPECT_TRUE(source->isPlaying());
    // 1 s at normal pitch plus 0.4 s at double pitch puts the position at 1 + 0.8 = 1.8. Another
    // 0.2 s would make 2.2, past the end.
    EXPECT_NEAR(source->time(), 1.8f, 1e-4);
    Tick(1, 0.2f);
    EXPECT_FALSE(source->isPlaying());

    source->SetPitch(1);
    source->Play();
    Time::SetTimeScale(0.5f);
    Tick(1, 3.0f);  // 1.5 s of scaled time
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, PauseStopAndDisableEndPlayback) {
    source->Play();
    Tick(1, 0.5f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Paused time does not count: after 10 s the position is still 0.5.
    Tick(1, 10);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // With playOnAwake set, enabling the component starts playback without a call to Play.
    source->playOnAwake = true;
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    // Play without a clip leaves the source stopped.
    source->clip.reset();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsAreRecorded) {
    auto pop = std::make_shared<AudioClip>("pop", 0.2f);
    source->PlayOneShot(pop, 0.5f);
    // A null clip is ignored and adds no entry.
    source->PlayOneShot(nullptr);
    ASSERT_EQ(AudioSource::oneShots().size(), 1u);
    EXPECT_EQ(AudioSource::oneShots()[0].clip, "pop");
    EXPECT_FLOAT_EQ(AudioSource::oneShots()[0].volumeScale, 0.5f);
    EXPECT_EQ(AudioSource::oneShots()[0].sourceName, "Speaker");
    EXPECT_FALSE(source->isPlaying());  // a one-shot does not start the source's own clip
}

TEST_F(AudioTest, MixerSetsOnlyExposedParameters) {
    auto mixer = AudioMixer::Create("Master");
    mixer->ExposeParameter("Volume", 0);
    float v = 1;
    EXPECT_TRUE(mixer->SetFloat("Volume", -80));
    EXPECT_TRUE(mixer->GetFloat("Volume", v));
    EXPECT_FLOAT_EQ(v, -80);
    EXPECT_FALSE(mixer->SetFloat("Pitch", 1));
    EXPECT_FALSE(mixer->GetFloat("Pitch", v));
    // A failed GetFloat leaves the output variable untouched, so v keeps the -80 read before.
    EXPECT_FLOAT_EQ(v, -80);
    auto sfx = mixer->AddGroup("SFX");
    // Adding a group under an existing name returns that group instead of a second one.
    EXPECT_EQ(mixer->AddGroup("SFX"), sfx);
    EXPECT_EQ(sfx->audioMixer(), mixer);
    EXPECT_EQ(mixer->FindGroup("Music"), nullptr);
}

}  // namespace
