/*
 * Turns a recipe of layers into mono samples and parses note names into pitches. Samples() returns
 * the cached buffer or calls Render, which starts from silence and has RenderLayer add each layer
 * in turn. RenderLayer runs sample by sample: oscillator, low-pass, high-pass, envelope, then the
 * mix. Two mutexes guard the cache, and where both are held the render mutex is taken first.
 * Nothing here clamps the sum, so overlapping layers can pass 1.0.
 */
#include "platform/Sound.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// Small and fast; each layer has its own sequence so a sound renders the same every time.
struct NoiseSource {
    // Must not be zero: the shifts and xors would keep it at zero and every sample would be -1.
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

float Oscillator(Waveform wave, double phase, float duty, NoiseSource& noise) {
    switch (wave) {
        case Waveform::Sine: return static_cast<float>(std::sin(TWO_PI * phase));
        // Runs from -1 at phase 0 through 0 at 0.25 to the peak of 1 at 0.5, then back down.
        case Waveform::Triangle: return static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
        case Waveform::Square: return phase < duty ? 1.0f : -1.0f;
        case Waveform::Saw: return static_cast<float>(2.0 * phase - 1.0);
        case Waveform::Noise: return noise.Next();
    }
    return 0;
}

// The share of a one-pole filter's step towards its input for a cut-off frequency.
double PoleCoefficient(double cutoff) { return 1.0 - std::exp(-TWO_PI * cutoff / Sound::SAMPLE_RATE); }

void RenderLayer(const SoundLayer& layer, bool loop, std::vector<float>& out) {
    const int total = static_cast<int>(out.size());
    if (total == 0) return;
    const double rate = Sound::SAMPLE_RATE;
    const int start = static_cast<int>(std::lround(std::max(0.0f, layer.at) * rate));
    int count = layer.duration < 0 ? total - start : static_cast<int>(std::lround(layer.duration * rate));
    count = std::min(count, loop ? total : total - start);  // a looping sound wraps once at most
    if (count <= 0) return;
    // Taken from the clipped count, so the release fade still finishes where a layer is cut short
    // by the sound's end.
    const double seconds = count / rate;
    const double startFrequency = std::max(0.0f, layer.frequency);
    // A per-sample ratio: 440 to 880 Hz over 32000 samples passes about 622 Hz halfway. Both ends
    // must be above zero, which also rules out dividing by zero.
    const double glide = layer.frequencyEnd > 0 && startFrequency > 0
                             ? std::pow(layer.frequencyEnd / startFrequency, 1.0 / count)
                             : 1.0;
    const double lowpassGlide = layer.lowpass > 0 && layer.lowpassEnd > 0
                                    ? std::pow(static_cast<double>(layer.lowpassEnd) / layer.lowpass, 1.0 / count)
                                    : 1.0;
    const double highpass = layer.highpass > 0 ? PoleCoefficient(layer.highpass) : 0;
    NoiseSource noise{layer.seed ? layer.seed : 1u};
    double frequency = startFrequency;
    double cutoff = layer.lowpass;
    double phase = 0, low = 0, high = 0;
    for (int i = 0; i < count; ++i) {
        const double t = i / rate;
        // Vibrato and steps bend this copy only, so the glide carries on from the unbent pitch.
        double f = frequency;
        if (layer.vibratoDepth != 0 && layer.vibratoRate > 0)
            f *= std::exp2(layer.vibratoDepth * std::sin(TWO_PI * layer.vibratoRate * t) / 12.0);
        if (!layer.steps.empty() && layer.stepRate > 0) {
            // With three steps at 10 per second, t = 0.35 gives 3 % 3 = 0, the first step again.
            const auto step = static_cast<std::size_t>(t * layer.stepRate) % layer.steps.size();
            f *= std::exp2(layer.steps[step] / 12.0);
        }
        double x = Oscillator(layer.wave, phase, layer.duty, noise);
        phase += f / rate;
        // Keeps the phase in 0..1, the range the waveform formulas and the duty comparison rely
        // on.
        phase -= std::floor(phase);
        frequency *= glide;
        if (layer.lowpass > 0) {
            low += PoleCoefficient(cutoff) * (x - low);
            x = low;
            cutoff *= lowpassGlide;
        }
        if (highpass > 0) {
            // Tracks the slow part of the signal; subtracting it leaves the highs.
            high += highpass * (x - high);
            x -= high;
        }
        double envelope = layer.attack > 0 && t < layer.attack ? t / layer.attack : 1.0;
        if (layer.decay > 0 && t > layer.attack) envelope *= std::exp(-(t - std::max(0.0f, layer.attack)) / layer.decay);
        const double left = seconds - t;
        if (layer.release > 0 && left < layer.release) envelope *= left / layer.release;
        if (layer.tremoloDepth > 0 && layer.tremoloRate > 0)
            envelope *= 1.0 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(TWO_PI * layer.tremoloRate * t));
        // In a looping sound of 32000 samples, a layer with start 24000 and count 16000 puts its
        // last 8000 samples at 0 to 7999.
        const int index = (start + i) % total;
        out[static_cast<std::size_t>(index)] += static_cast<float>(layer.volume * envelope * x);
    }
}

}  // namespace

Sound::Sound(SoundRecipe recipe)
    : recipe_(std::move(recipe)),
      frames_(static_cast<int>(std::lround(std::max(0.0, static_cast<double>(recipe_.length)) * SAMPLE_RATE))) {}

std::shared_ptr<const std::vector<float>> Sound::RenderedSamples() const {
    std::lock_guard<std::mutex> lock(samplesMutex_);
    return samples_;
}

std::shared_ptr<const std::vector<float>> Sound::Samples() const {
    if (auto ready = RenderedSamples()) return ready;
    std::lock_guard<std::mutex> render(renderMutex_);
    // RenderedSamples locks samplesMutex_ itself, so that mutex must not be held yet here.
    if (auto ready = RenderedSamples()) return ready;  // another thread rendered it meanwhile
    auto made = std::make_shared<const std::vector<float>>(Render(recipe_, frames_));
    std::lock_guard<std::mutex> lock(samplesMutex_);
    samples_ = made;
    return made;
}

std::vector<float> Sound::Render(const SoundRecipe& recipe, int frames) {
    std::vector<float> out(static_cast<std::size_t>(std::max(0, frames)), 0.0f);
    for (const SoundLayer& layer : recipe.layers) RenderLayer(layer, recipe.loop, out);
    return out;
}

float Sound::NoteFrequency(const std::string& note) {
    static const int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = SEMITONES[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one digit must end the text. The length is tested first, so "A#" is rejected before
    // anything past its end is read.
    if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return -1;
    const int octave = note[i] - '0';
    // Semitones from A4, with octaves changing at C: "C#3" gives -12 + 1 - 9 = -20, about 138.6
    // Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return static_cast<float>(440.0 * std::exp2(fromA4 / 12.0));
}

}  // namespace engine
