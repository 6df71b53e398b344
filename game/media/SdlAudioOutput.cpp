// Opens the SDL audio device, with the silent fallback, and feeds it from the mixer.
#include "SdlAudioOutput.h"

#include <SDL.h>

#include <string>

#include "MediaError.h"
#include "Mixer.h"

namespace media {

SdlAudioOutput::SdlAudioOutput(const char* driverName) : driverName_(driverName) {}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        // Waits for a callback in progress, so the mixer outlives every use of it.
        SDL_CloseAudioDevice(device_);
    }
    if (audioInitialised_) {
        SDL_AudioQuit();
    }
}

void SdlAudioOutput::Callback(void* mixer, Uint8* stream, int length) {
    const int frames = length / int(sizeof(float) * Mixer::kChannels);
    static_cast<Mixer*>(mixer)->Render(reinterpret_cast<float*>(stream), frames);
}

SDL_AudioDeviceID SdlAudioOutput::OpenDevice(Mixer& mixer) {
    SDL_AudioSpec wanted{};
    wanted.freq = Mixer::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Mixer::kChannels;
    wanted.samples = Mixer::kFramesPerBuffer;
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = &mixer;
    // No changes allowed: SDL converts if the hardware differs, the mixer always sees this format.
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

void SdlAudioOutput::Start(Mixer& mixer) {
    if (device_ != 0) {
        return;
    }
    audioInitialised_ = SDL_AudioInit(driverName_) == 0;
    if (audioInitialised_) {
        device_ = OpenDevice(mixer);
    }
    if (device_ == 0) {
        // No sound server or card: the dummy driver keeps the pace of a real device, silently.
        SDL_AudioQuit();
        audioInitialised_ = SDL_AudioInit("dummy") == 0;
        if (audioInitialised_) {
            device_ = OpenDevice(mixer);
        }
    }
    if (device_ == 0) {
        throw MediaError(std::string("No audio output could be opened: ") + SDL_GetError());
    }
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::Lock() {
    if (device_ != 0) {
        SDL_LockAudioDevice(device_);
    }
}

void SdlAudioOutput::Unlock() {
    if (device_ != 0) {
        SDL_UnlockAudioDevice(device_);
    }
}

const char* SdlAudioOutput::DriverName() const {
    return SDL_GetCurrentAudioDriver();
}

}  // namespace media
