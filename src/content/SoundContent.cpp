/*
 * Turns the authored sounds into engine sounds and wraps them in clips by name. For each sound
 * ParseSounds settles the tempo and length first, then collects layers into one recipe: a plain
 * layer gives one, while a track gives one for each note that starts before the sound ends. Both
 * kinds read their values through the same lookup, which tries the layer itself, then its preset,
 * then a built-in default. The finished sounds are const and shared, so clips made by MakeClip can
 * use the same one.
 */
#include "content/SoundContent.h"

#include <algorithm>
#include <string_view>

#include "content/ContentJson.h"
#include "content/ContentSet.h"
#include "platform/Audio.h"
#include "platform/Sound.h"

namespace content {

namespace {

// The order has to match engine::Waveform, since a name's place in the list gives the enum value.
const std::vector<std::string> WAVEFORMS = {"sine", "triangle", "square", "saw", "noise"};
// Longer sounds would only cost memory: the longest music loop is well under this.
constexpr float MAX_SOUND_SECONDS = 60;
// Far more than any sound needs; each layer costs its length in rendering.
constexpr std::size_t MAX_LAYERS = 4000;
// The blanks between the words of a track's notes.
constexpr const char* SPACE = " \t\n\v\f\r";

// A layer's value, else its preset's.
Field Pick(const Field& layer, const Field& preset, const char* key) {
    // When neither has the key, the result is the preset's absent field, and the caller's reader
    // supplies the default. Calling Fail on the result names the place the value really came from,
    // the layer or the preset.
    Field own = layer[key];
    return own.present() ? own : preset[key];
}

// A note name wins over a number, and the preset is searched for the note before any number is
// looked at: with "A4" in the preset, a layer's own frequency of 220 is ignored. The fallback is
// returned unchecked, so callers can pass -1 to mean "not given".
float Frequency(const Field& layer, const Field& preset, const char* noteKey, const char* frequencyKey, float fallback) {
    const Field note = Pick(layer, preset, noteKey);
    if (note.present()) {
        const float frequency = engine::Sound::NoteFrequency(note.String());
        if (frequency <= 0) note.Fail("expected a note such as \"A4\" or \"C#3\"");
        return frequency;
    }
    const Field frequency = Pick(layer, preset, frequencyKey);
    if (!frequency.present()) return fallback;
    const float hertz = frequency.Float(fallback);
    // Written as a negated comparison so that a NaN is refused too.
    if (!(hertz > 0)) frequency.Fail("expected a pitch in Hz above 0");
    return hertz;
}

// Reads the layer fields shared by plain layers and the notes of a track.
engine::SoundLayer Layer(const Field& layer, const Field& presets) {
    const Field presetName = layer["preset"];
    // Without a preset the absent field stands in for one: every lookup falls through to the defaults.
    const Field preset = presetName.present() ? presets[presetName.String()] : presetName;
    if (presetName.present() && !preset.present()) presetName.Fail("names an unknown preset \"" + presetName.String() + "\"");
    engine::SoundLayer out;
    out.wave = Pick(layer, preset, "wave").Enum<engine::Waveform>(WAVEFORMS, engine::Waveform::Sine);
    out.at = Pick(layer, preset, "at").NonNegativeFloat(0);
    // Stays -1 when no duration is authored. A track overwrites this value for each of its notes.
    out.duration = Pick(layer, preset, "duration").Float(-1);
    out.frequency = Frequency(layer, preset, "note", "freq", 440);
    out.frequencyEnd = Frequency(layer, preset, "noteEnd", "freqEnd", -1);
    out.volume = Pick(layer, preset, "vol").NonNegativeFloat(0.3f);
    // The reader has already refused negative values, so only the upper limit is left to check.
    if (out.volume > 1) Pick(layer, preset, "vol").Fail("expected a volume of 0 to 1");
    out.attack = Pick(layer, preset, "attack").NonNegativeFloat(0.005f);
    out.decay = Pick(layer, preset, "decay").NonNegativeFloat(0);
    out.release = Pick(layer, preset, "release").NonNegativeFloat(0.01f);
    out.duty = Pick(layer, preset, "duty").Float(0.5f);
    if (out.duty <= 0 || out.duty >= 1) Pick(layer, preset, "duty").Fail("expected a share between 0 and 1");
    const auto vibrato = Pick(layer, preset, "vibrato").FloatPair({0, 0});
    out.vibratoRate = vibrato.first;
    out.vibratoDepth = vibrato.second;
    const auto tremolo = Pick(layer, preset, "tremolo").FloatPair({0, 0});
    out.tremoloRate = tremolo.first;
    out.tremoloDepth = tremolo.second;
    if (out.tremoloDepth < 0 || out.tremoloDepth > 1) Pick(layer, preset, "tremolo").Fail("expected a depth of 0 to 1");
    // The list is taken whole from the layer or from the preset; the two are not merged.
    for (const Field& step : Pick(layer, preset, "steps").Items()) out.steps.push_back(step.Float(0));
    out.stepRate = Pick(layer, preset, "stepRate").NonNegativeFloat(0);
    out.lowpass = Pick(layer, preset, "lowpass").NonNegativeFloat(0);
    out.lowpassEnd = Pick(layer, preset, "lowpassEnd").Float(-1);
    out.highpass = Pick(layer, preset, "highpass").NonNegativeFloat(0);
    out.seed = static_cast<std::uint32_t>(Pick(layer, preset, "seed").NonNegativeInt(1));
    return out;
}

// A track: notes written "C4/2" (name and beats; beats default 1), chords "C4+E4+G4/2", rests
// "./1" and hits "x/0.5" (at the track's own pitch, for drums), played over and over `repeat` times.
void AddTrack(const Field& track, const Field& presets, double secondsPerBeat, float soundLength,
              engine::SoundRecipe& recipe) {
    // The template for the track's notes: each note copies it and then sets its own time, duration
    // and usually pitch. Its `at` delays the whole track.
    const engine::SoundLayer base = Layer(track, presets);
    // At 120 beats a minute "C4/2" takes 1 second, and a gate of 0.9 lets it sound for 0.9. Values
    // above 1, up to 4, make notes overlap the ones that follow.
    const float gate = track["gate"].Float(0.9f);
    if (gate <= 0 || gate > 4) track["gate"].Fail("expected the share of each note that sounds, above 0");
    const float glide = track["glide"].Float(1);
    if (glide <= 0) track["glide"].Fail("expected a pitch ratio above 0");
    const int repeat = track["repeat"].NonNegativeInt(1);
    const std::string notes = track["notes"].RequiredString();
    double beat = 0;
    std::size_t read = 0;
    // Stops early once a pass would start at or after the sound's end. A pattern of 4 beats at 120
    // beats a minute lasts 2 seconds, so a sound of 4 seconds gets two passes even if `repeat` is
    // 8.
    for (int pass = 0; pass < repeat && beat * secondsPerBeat < soundLength; ++pass) {
        for (std::size_t start = notes.find_first_not_of(SPACE); start != std::string::npos;
             start = notes.find_first_not_of(SPACE, start)) {
            // The last word may have no blank after it; the search then gives npos, and min turns
            // that into the end of the text.
            const std::size_t stop = std::min(notes.find_first_of(SPACE, start), notes.size());
            const std::string_view word = std::string_view(notes).substr(start, stop - start);
            start = stop;
            // Counts words over all passes, rests included. The limit on layers would not stop a
            // long run of rests or of notes past the end, because these add no layer.
            if (++read > MAX_LAYERS * 4) track["notes"].Fail("more notes than a sound can hold");
            const auto slash = word.find('/');
            double beats = 1;
            if (slash != std::string::npos) {
                try {
                    std::size_t used = 0;
                    beats = std::stod(std::string(word.substr(slash + 1)), &used);
                    // The whole rest of the word must be a number: for "C4/2x" stod reads one
                    // character of two, so the word is refused.
                    if (used != word.size() - slash - 1 || !(beats > 0)) throw std::invalid_argument("beats");
                } catch (const std::exception&) {
                    track["notes"].Fail("\"" + std::string(word) + "\": expected beats above 0 after the slash");
                }
            }
            const std::string_view pitches = word.substr(0, slash);
            // A chord's notes are split at each '+'; an empty piece is a note too, except at the end.
            for (std::string_view rest = pitches == "." ? std::string_view() : pitches; !rest.empty();) {
                // "C4+E4" gives "C4" and then "E4". Since `rest` moves on before the note is
                // handled, the `continue` further down cannot repeat the same note.
                const auto plus = rest.find('+');
                const std::string note(rest.substr(0, plus));
                rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
                engine::SoundLayer layer = base;
                if (note != "x") {
                    layer.frequency = engine::Sound::NoteFrequency(note);
                    if (layer.frequency <= 0) track["notes"].Fail("\"" + note + "\" is not a note");
                }
                // The end pitch follows each note: a glide of 2 ends an octave higher. At exactly
                // 1 the track's own end pitch is kept.
                if (glide != 1) layer.frequencyEnd = layer.frequency * glide;
                layer.at = static_cast<float>(beat * secondsPerBeat) + base.at;
                layer.duration = static_cast<float>(beats * secondsPerBeat * gate);
                // Drops only this note; the beats below are still counted, so later words keep
                // their time.
                if (layer.at >= soundLength) continue;
                if (recipe.layers.size() >= MAX_LAYERS) track["notes"].Fail("more notes than a sound can hold");
                recipe.layers.push_back(std::move(layer));
            }
            // Added after the whole chord, so its notes start together; a rest adds no layer but
            // still moves the time on.
            beat += beats;
        }
    }
}

}  // namespace

std::map<std::string, std::shared_ptr<const engine::Sound>> ParseSounds(const Field& root) {
    std::map<std::string, std::shared_ptr<const engine::Sound>> sounds;
    const Field presets = root["presets"];
    for (const auto& [name, field] : root["sounds"].Members()) {
        engine::SoundRecipe recipe;
        recipe.loop = field["loop"].Bool(false);
        const float tempo = field["tempo"].NonNegativeFloat(0);
        // Zero stands for "no tempo". Lengths in beats and tracks are both refused in that case,
        // so the zero is never used to place a note.
        const double secondsPerBeat = tempo > 0 ? 60.0 / tempo : 0;
        if (field["beats"].present()) {
            if (tempo <= 0) field["tempo"].Fail("a sound counted in beats needs a tempo above 0");
            // 16 beats at a tempo of 120 give 16 * 0.5 = 8 seconds. When `beats` is present,
            // `length` is not read.
            recipe.length = static_cast<float>(field["beats"].NonNegativeFloat(0) * secondsPerBeat);
        } else {
            recipe.length = field["length"].NonNegativeFloat(0);
        }
        if (recipe.length <= 0 || recipe.length > MAX_SOUND_SECONDS)
            field["length"].Fail("expected a length above 0 and at most 60 seconds (or beats at a tempo)");
        for (const Field& layer : field["layers"].Items()) {
            if (recipe.layers.size() >= MAX_LAYERS) field["layers"].Fail("more layers than a sound can hold");
            recipe.layers.push_back(Layer(layer, presets));
        }
        for (const Field& track : field["tracks"].Items()) {
            if (tempo <= 0) field["tempo"].Fail("a sound with note tracks needs a tempo above 0");
            AddTrack(track, presets, secondsPerBeat, recipe.length, recipe);
        }
        // Also reached when the tracks hold nothing but rests, since those add no layers.
        if (recipe.layers.empty()) field["layers"].Fail("a sound needs at least one layer or track");
        sounds[name] = std::make_shared<const engine::Sound>(std::move(recipe));
    }
    return sounds;
}

// An unknown name does not fail: the clip keeps the name and carries a null sound.
std::shared_ptr<engine::AudioClip> MakeClip(const ContentSet& content, const std::string& name) {
    const auto found = content.sounds.find(name);
    return std::make_shared<engine::AudioClip>(name, found != content.sounds.end() ? found->second : nullptr);
}

}  // namespace content
