// The game's sounds as authored content: "sounds.json" describes every clip's sound as oscillator
// layers (waveform, pitch, envelope, filters) and, for music, note tracks at a tempo. Nothing is
// rendered here; a clip's length comes from its sound.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Sound;
}  // namespace engine

namespace content {

class Field;
struct ContentSet;

/// The sounds of "sounds.json" by clip name; a wrong value throws ContentError naming the field.
std::map<std::string, std::shared_ptr<const engine::Sound>> ParseSounds(const Field& root);

/// A clip of the content's sound of that name; a name without a sound gives a silent clip of no length.
std::shared_ptr<engine::AudioClip> MakeClip(const ContentSet& content, const std::string& name);

}  // namespace content
