#include "platform/SoundDevice.h"

#include <SDL.h>

#include <string>

#include "platform/AudioMix.h"
#include "platform/Log.h"
#include "platform/SdlCalls.h"

namespace engine {

namespace {

void Fill(void* user, Uint8* stream, int bytes) {
    auto* mix = static_cast<AudioMix*>(user);
    const int frames = bytes / static_cast<int>(sizeof(float) * static_cast<std::size_t>(mix->channels()));
    mix->Mix(reinterpret_cast<float*>(stream), frames);
}

void WarnSilent() { Debug::LogWarning(std::string("no sound device (") + SDL_GetError() + "); the game runs silent"); }

}  // namespace

std::unique_ptr<SoundDevice> SoundDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        WarnSilent();
        return nullptr;
    }
    // A driver that finds no output device at all is not asked to open one: that only adds the
    // sound library's own complaint to the warning. (-1: it cannot tell, so try.)
    if (SDL_GetNumAudioDevices(0) == 0) {
        SDL_SetError("%s found no output device", SDL_GetCurrentAudioDriver());
        WarnSilent();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms a buffer
    want.callback = Fill;
    auto mix = std::make_unique<AudioMix>(want.freq, want.channels);
    want.userdata = mix.get();
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (id == 0) {
        WarnSilent();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Still paused, so the device has not called the mix yet: it can take the granted format.
    mix->SetFormat(have.freq, have.channels);
    std::unique_ptr<SoundDevice> device(new SoundDevice());
    device->device_ = id;
    device->mix_ = std::move(mix);
    AudioMix::SetActive(device->mix_.get());
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SoundDevice::~SoundDevice() {
    if (AudioMix::active() == mix_.get()) AudioMix::SetActive(nullptr);
    SDL_CloseAudioDevice(device_);  // returns once the callback has finished for good
    mix_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
