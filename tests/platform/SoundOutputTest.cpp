// Synthesised sounds, the software mix that plays the sources and the sound device: what is heard
// follows what the sources play, their volumes and the mixer's volume.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/AudioMix.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Sound.h"
#include "platform/SoundDevice.h"
#include "platform/TempFolder.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One layer at 440 Hz with a peak near 0.5, which is why the tests take more than 0.3 as heard.
// The 1 ms attack and release are short enough to leave the level steady over nearly the whole
// length.
SoundRecipe Tone(float length, bool loop = false) {
    SoundRecipe recipe;
    recipe.length = length;
    recipe.loop = loop;
    SoundLayer layer;
    layer.frequency = 440;
    layer.volume = 0.5f;
    layer.attack = 0.001f;
    layer.release = 0.001f;
    recipe.layers.push_back(layer);
    return recipe;
}

// The end is cut to the number of samples, so the default means up to the end. An empty range
// gives 0, the same as silence.
float Peak(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST(SoundTest, LengthComesFromTheRenderedSamplesAndRenderingRepeatsExactly) {
    for (float seconds : {0.45f, 0.08f, 1.6f}) {
        Sound sound(Tone(seconds));
        EXPECT_EQ(sound.length(), seconds);  // the catalogue's lengths survive the sample count exactly
        EXPECT_EQ(sound.Samples()->size(), static_cast<std::size_t>(sound.frames()));
    }
    SoundRecipe noisy = Tone(0.2f);
    noisy.layers[0].wave = Waveform::Noise;
    noisy.layers[0].lowpass = 800;
    EXPECT_EQ(Sound::Render(noisy, 6400), Sound::Render(noisy, 6400));
    // Two silent renders would be equal too, so this shows that the noise really produced
    // something.
    EXPECT_GT(Peak(Sound::Render(noisy, 6400)), 0.05f);
}

// The layer runs from 0.09 s to 0.12 s in a sound of 0.1 s. Looped, the last 0.02 s land on the
// start and cover the 10 ms measured; not looped, they are dropped and the start is exactly zero.
TEST(SoundTest, ALoopingSoundWrapsItsTailsToTheStart) {
    SoundRecipe recipe = Tone(0.1f);
    recipe.layers[0].at = 0.09f;
    recipe.layers[0].duration = 0.03f;  // 0.02 s past the end
    const int start = Sound::SAMPLE_RATE / 100;  // the first 10 ms
    EXPECT_EQ(Peak(Sound::Render(recipe, 3200), 0, start), 0.0f);
    recipe.loop = true;
    EXPECT_GT(Peak(Sound::Render(recipe, 3200), 0, start), 0.3f);
}

// Octaves double the pitch, so A3 is 220, and semitones lie a factor of 2^(1/12) apart: C4 is nine
// below A4, 440 / 2^(9/12) = 261.626. A letter outside A to G, a missing octave or an octave of
// two digits gives -1.
TEST(SoundTest, NoteNamesGiveTheirPitch) {
    const std::pair<const char*, float> cases[] = {{"A4", 440},    {"A3", 220},    {"C4", 261.626f}, {"C#4", 277.183f},
                                                   {"Bb2", 116.541f}, {"E7", 2637.02f}, {"H4", -1},       {"C", -1},
                                                   {"C#", -1},    {"C44", -1},    {"", -1}};
    for (const auto& [note, hertz] : cases) EXPECT_NEAR(Sound::NoteFrequency(note), hertz, 0.01f) << note;
}

// Pulls the mix by hand instead of through a device, so the tests decide exactly how much sound
// goes by. Tick runs the sources and Heard then takes the next stretch of output; a change to a
// source is followed by a Tick before listening.
class SoundOutputTest : public testsupport::EngineFixture {
protected:
    static constexpr int RATE = 48000;

    void SetUp() override {
        EngineFixture::SetUp();
        mix = std::make_unique<AudioMix>(RATE, 2);
        AudioMix::SetActive(mix.get());
        tone = std::make_shared<Sound>(Tone(0.1f));
        // Renders the tone now. A sound that is not rendered yet plays as silence at first, which
        // would upset the level checks.
        tone->Samples();
        source = Make("Speaker")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = std::make_shared<AudioClip>("tone", tone);
        mixer = AudioMixer::Create("Master");
        mixer->ExposeParameter(AudioMixer::VOLUME_PARAMETER, 0);
        // Puts the source under the mixer's volume, which starts at 0 dB and so leaves the level
        // unchanged.
        source->outputAudioMixerGroup = mixer->AddGroup("Master");
    }
    void TearDown() override {
        // The active mix is a plain pointer to the object owned here, so it is cleared before that
        // object is destroyed.
        AudioMix::SetActive(nullptr);
        mix.reset();
        // The pause belongs to the listener as a whole and would carry over into the next test.
        AudioListener::SetPause(false);
        EngineFixture::TearDown();
    }
    // The loudest sample of the next `seconds` of output (both channels).
    float Heard(float seconds) {
        // Both channels share one buffer, while Mix counts frames: 0.05 s is 2400 frames and 4800
        // floats.
        std::vector<float> out(static_cast<std::size_t>(seconds * RATE) * 2);
        mix->Mix(out.data(), static_cast<int>(out.size() / 2));
        return Peak(out);
    }

    std::unique_ptr<AudioMix> mix;
    std::shared_ptr<Sound> tone;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioMixer> mixer;
};

// A level of -80 dB scales by 0.0001, which takes a peak of 0.5 down to 0.00005, well below this
// limit.
constexpr float SILENT = 1e-3f;

TEST_F(SoundOutputTest, APlayedClipIsHeardUntilItsEndAtItsPitch) {
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        source->SetPitch(pitch);
        source->Play();
        Tick();
        // Pitch 2 plays the 0.1 s clip in 0.05 s and pitch 0.5 stretches it to 0.2 s. Both halves
        // of that time must be loud and what follows silent.
        const float lasts = 0.1f / pitch;  // real seconds; the first frame's share went by before the mix began
        EXPECT_GT(Heard(lasts * 0.5f), 0.3f) << "pitch " << pitch;
        EXPECT_GT(Heard(lasts * 0.5f), 0.3f) << "pitch " << pitch;
        EXPECT_LT(Heard(0.05f), SILENT) << "pitch " << pitch;  // over, though the source has not looked yet
        source->Stop();
        Tick();
    }
}

TEST_F(SoundOutputTest, ALoopingSourceKeepsPlayingPastItsClipsLength) {
    source->loop = true;
    source->Play();
    Tick();
    // Ten stretches of 0.05 s make 0.5 s, five times the clip's length.
    for (int i = 0; i < 10; ++i) EXPECT_GT(Heard(0.05f), 0.3f) << "after " << 0.05f * i << " s";
}

TEST_F(SoundOutputTest, TheSoundSwitchMuteVolumePauseAndStopSilenceAPlayingSource) {
    struct Case {
        const char* what;
        void (*silence)(AudioSource&, AudioMixer&);
        bool lasts;  // a play started afterwards is silent too
    };
    const Case cases[] = {
        {"mixer at -80 dB", [](AudioSource&, AudioMixer& m) { m.SetFloat(AudioMixer::VOLUME_PARAMETER, -80); }, true},
        {"volume 0", [](AudioSource& s, AudioMixer&) { s.volume = 0; }, true},
        {"mute", [](AudioSource& s, AudioMixer&) { s.mute = true; }, true},
        {"listener paused", [](AudioSource&, AudioMixer&) { AudioListener::SetPause(true); }, true},
        {"stopped", [](AudioSource& s, AudioMixer&) { s.Stop(); }, false},
        {"paused", [](AudioSource& s, AudioMixer&) { s.Pause(); }, false},
        {"disabled", [](AudioSource& s, AudioMixer&) { s.SetEnabled(false); }, false},
    };
    // Without looping the 0.1 s clip would run out during the checks, and its end could pass for
    // the silence being tested.
    source->loop = true;
    for (const Case& c : cases) {
        source->Play();
        Tick();
        EXPECT_GT(Heard(0.02f), 0.3f) << c.what;
        c.silence(*source, *mixer);
        Tick();
        Heard(0.03f);  // fades within a few milliseconds, without a click
        EXPECT_LT(Heard(0.05f), SILENT) << c.what;
        if (c.lasts) {
            source->Play();
            Tick();
            EXPECT_LT(Heard(0.05f), SILENT) << c.what;
        }
        // Undoes what any of the cases may have changed, so the next one starts from a source that
        // can be heard.
        mixer->SetFloat(AudioMixer::VOLUME_PARAMETER, 0);
        source->volume = 1;
        source->mute = false;
        source->SetEnabled(true);
        AudioListener::SetPause(false);
    }
}

TEST_F(SoundOutputTest, ASoundStillRenderingJoinsInOnceReadyAndOneShotsPlayOnTop) {
    // Unlike the fixture's tone, this sound has not been rendered when it is first played.
    auto slow = std::make_shared<Sound>(Tone(1.0f, true));
    source->clip = std::make_shared<AudioClip>("slow", slow);
    source->Play();
    Tick();  // asks the mix's render thread for it
    EXPECT_LT(Heard(0.02f), SILENT);
    // Waits at most 400 times 5 ms, about 2 s, for the render thread; the check below then reports
    // a render that never finished.
    for (int i = 0; i < 400 && !slow->RenderedSamples(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(slow->RenderedSamples());
    Tick();
    EXPECT_GT(Heard(0.02f), 0.3f);

    source->Stop();
    Tick();
    // Lets the stopped loop fade out, so the next measurement holds the one-shot alone.
    Heard(0.05f);
    source->PlayOneShot(std::make_shared<AudioClip>("tone", tone), 0.5f);
    Tick();
    EXPECT_NEAR(Heard(0.05f), 0.25f, 0.03f);  // at half the volume
    Heard(0.05f);
    EXPECT_LT(Heard(0.05f), SILENT);  // and over after its clip
}

// SDL's file-writing driver stands in for a sound card: what a source plays reaches the device,
// and the mixer's volume at -80 dB (the sound switch) leaves nothing.
TEST(SoundDeviceTest, TheFileWritingDriverGetsWhatASourcePlaysAndNothingOnceSwitchedOff) {
    TempFolder folder;
    const std::string file = folder / "sound.raw";
    // Set before the device is opened, because SDL chooses its driver and output file from the
    // environment when audio starts.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        Engine engine;
        std::unique_ptr<SoundDevice> device = SoundDevice::Open();
        ASSERT_TRUE(device);
        const int channels = device->mix().channels();
        const int rate = device->mix().sampleRate();
        auto source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        source->clip = std::make_shared<AudioClip>("tone", std::make_shared<Sound>(Tone(0.1f, true)));
        auto mixer = AudioMixer::Create("Master");
        mixer->ExposeParameter(AudioMixer::VOLUME_PARAMETER, 0);
        source->outputAudioMixerGroup = mixer->AddGroup("Master");
        source->Play();
        // Each tick of 0.01 s is paired with a real sleep of the same length, since the device
        // takes its sound on its own thread in real time.
        auto run = [&](float seconds) {
            for (float t = 0; t < seconds; t += 0.01f) {
                engine.Tick(0.01f);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        run(0.3f);
        mixer->SetFloat(AudioMixer::VOLUME_PARAMETER, -80);
        run(0.3f);
        // Closes the device before the file is read, so nothing is still being written to it.
        device.reset();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        const std::string bytes = File::ReadAllText(file).value_or("");
        std::vector<float> samples(bytes.size() / sizeof(float));
        // The file holds bare floats. Copying the bytes avoids reading them through a wrongly
        // aligned pointer, and an incomplete last sample is left out by the division above.
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        // At 48000 Hz and two channels, for example, this is 9600 samples. They fall within the
        // 0.3 s run after the volume went down.
        const std::size_t tail = static_cast<std::size_t>(rate / 10 * channels);  // the last 0.1 s
        ASSERT_GT(samples.size(), 3 * tail);
        EXPECT_GT(Peak(samples, 0, samples.size() - tail), 0.3f);
        EXPECT_LT(Peak(samples, samples.size() - tail), SILENT);
    }
}

TEST(SoundDeviceTest, WithoutADeviceOneWarningAndTheGameRunsSilent) {
    auto log = std::make_shared<CaptureLogSink>();
    Debug::AddSink(log);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SoundDevice::Open(), nullptr);
    unsetenv("SDL_AUDIODRIVER");
    // Removed before the first ASSERT, which may leave the test early and would otherwise keep the
    // sink registered.
    Debug::RemoveSink(log);
    const auto warnings = log->Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("the game runs silent"), std::string::npos) << warnings[0];
    EXPECT_EQ(AudioMix::active(), nullptr);
}

}  // namespace
