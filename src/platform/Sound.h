#pragma once
// Synthesised sounds: a recipe of oscillator layers (waveform, pitch glide, envelope, filters),
// rendered to mono samples on first use. A sound's length is known from its recipe alone, so
// nothing is rendered unless something is to be heard.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// The shape of an oscillator's cycle; noise ignores the pitch.
enum class Waveform { Sine, Triangle, Square, Saw, Noise };

/// One voice of a sound: a waveform with a pitch glide, an envelope and filters, placed in time.
struct SoundLayer {
    Waveform wave = Waveform::Sine;  ///< Oscillator shape.
    float at = 0;                    ///< Start, seconds into the sound.
    float duration = -1;             ///< Seconds it sounds; negative: to the sound's end.
    float frequency = 440;           ///< Pitch in Hz at its start.
    float frequencyEnd = -1;         ///< Pitch in Hz at its end (negative: no glide); the glide is exponential.
    float volume = 0.3f;             ///< Peak amplitude.
    float attack = 0.005f;           ///< Seconds of the linear rise.
    float decay = 0;                 ///< Time constant in seconds of an exponential fall after the rise (0: none).
    float release = 0.01f;           ///< Seconds of the linear fade before its end.
    float duty = 0.5f;               ///< Share of the cycle a square wave is high.
    float vibratoRate = 0;           ///< Pitch wobble in Hz.
    float vibratoDepth = 0;          ///< Pitch wobble in semitones.
    float tremoloRate = 0;           ///< Loudness wobble in Hz.
    float tremoloDepth = 0;          ///< Share of the loudness the wobble takes away at its lowest (0..1).
    std::vector<float> steps;        ///< Semitone offsets taken in turn (arpeggios, babble).
    float stepRate = 0;              ///< Steps per second.
    float lowpass = 0;               ///< One-pole low-pass cut-off in Hz at its start (0: none).
    float lowpassEnd = -1;           ///< Low-pass cut-off at its end (negative: no glide).
    float highpass = 0;              ///< One-pole high-pass cut-off in Hz (0: none).
    std::uint32_t seed = 1;          ///< Seed of the noise.
};

/// What a sound is made of.
struct SoundRecipe {
    float length = 0;                ///< Seconds.
    bool loop = false;               ///< Tails past the end wrap to the start, so the sound repeats without a seam.
    std::vector<SoundLayer> layers;  ///< Voices, summed.
};

/// A synthesised sound, shared by the clips that play it; its samples are rendered once, on the
/// first thread that asks, and may then be read from any thread.
class Sound {
public:
    /// Samples per second of every rendered sound.
    static constexpr int SAMPLE_RATE = 32000;

    /// A sound of the recipe (nothing is rendered yet).
    explicit Sound(SoundRecipe recipe);
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    /// Seconds: the rendered sample count over the sample rate.
    float length() const { return static_cast<float>(static_cast<double>(frames_) / SAMPLE_RATE); }
    /// Number of samples the sound renders to.
    int frames() const { return frames_; }
    /// True when the sound wraps around without a seam.
    bool loops() const { return recipe_.loop; }
    /// The recipe it renders.
    const SoundRecipe& recipe() const { return recipe_; }

    /// The samples, rendering them first when no thread has yet (blocks while another renders).
    std::shared_ptr<const std::vector<float>> Samples() const;
    /// The samples when already rendered, else null; never waits for a render.
    std::shared_ptr<const std::vector<float>> RenderedSamples() const;

    /// Renders a recipe to `frames` mono samples at SAMPLE_RATE.
    static std::vector<float> Render(const SoundRecipe& recipe, int frames);
    /// The pitch in Hz of a note name such as "A4", "C#3" or "Bb2" (A4 = 440 Hz); negative when
    /// the text is not a note.
    static float NoteFrequency(const std::string& note);

private:
    SoundRecipe recipe_;
    int frames_;
    mutable std::mutex renderMutex_;  // one render at a time
    mutable std::mutex samplesMutex_;  // guards samples_ only, held briefly
    mutable std::shared_ptr<const std::vector<float>> samples_;
};

}  // namespace engine
