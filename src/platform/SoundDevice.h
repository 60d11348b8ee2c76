#pragma once
// The sound card, through SDL's audio: the one place the engine talks to an audio device. Only
// the window build opens it; headless runs never do, so they stay silent and need no device.

#include <cstdint>
#include <memory>

namespace engine {

class AudioMix;

/// An open output device playing the engine's mix; the engine feeds the mix while it is open.
class SoundDevice {
public:
    /// Opens the default output device and starts playing; null, after one warning in the log,
    /// when there is no device (no sound server), and the game runs silent.
    static std::unique_ptr<SoundDevice> Open();
    /// Stops the device; the engine stops feeding the mix.
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    /// The mix the device plays.
    AudioMix& mix() { return *mix_; }

private:
    SoundDevice() = default;
    std::uint32_t device_ = 0;
    std::unique_ptr<AudioMix> mix_;
};

}  // namespace engine
