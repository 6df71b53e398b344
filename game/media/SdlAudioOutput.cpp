// Opens the SDL audio device off the calling thread, with the silent fallback, and feeds it from
// the mixer.
#include "SdlAudioOutput.h"

#include <SDL.h>

#include <string>

#include "MediaError.h"
#include "Mixer.h"

namespace media {

SdlAudioOutput::SdlAudioOutput(const char* driverName, int framesPerBuffer)
    : driverName_(driverName), framesPerBuffer_(framesPerBuffer) {}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_AudioDeviceID device = 0;
    try {
        std::lock_guard lock(mutex_);
        device = TakeDevice();
    } catch (const MediaError&) {
        // Nothing was opened.
    }
    if (device != 0) {
        // Waits for a callback in progress, so the mixer outlives every use of it.
        SDL_CloseAudioDevice(device);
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
    wanted.samples = Uint16(framesPerBuffer_);
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = &mixer;
    // No changes allowed: SDL converts if the hardware differs, the mixer always sees this format.
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

SDL_AudioDeviceID SdlAudioOutput::OpenWithFallback(Mixer& mixer) {
    SDL_AudioDeviceID device = 0;
    audioInitialised_ = SDL_AudioInit(driverName_) == 0;
    if (audioInitialised_) {
        device = OpenDevice(mixer);
    }
    if (device == 0) {
        // No sound server or card: the dummy driver keeps the pace of a real device, silently.
        SDL_AudioQuit();
        audioInitialised_ = SDL_AudioInit("dummy") == 0;
        if (audioInitialised_) {
            device = OpenDevice(mixer);
        }
    }
    if (device == 0) {
        throw MediaError(std::string("No audio output could be opened: ") + SDL_GetError());
    }
    SDL_PauseAudioDevice(device, 0);
    return device;
}

void SdlAudioOutput::Start(Mixer& mixer) {
    std::lock_guard lock(mutex_);
    if (started_) {
        return;
    }
    started_ = true;
    opening_ =
        std::async(std::launch::async, &SdlAudioOutput::OpenWithFallback, this, std::ref(mixer));
}

SDL_AudioDeviceID SdlAudioOutput::TakeDevice() {
    if (opening_.valid()) {
        // Only the first caller after the open takes its result (or its error).
        device_ = opening_.get();
    }
    return device_;
}

void SdlAudioOutput::Lock() {
    std::unique_lock lock(mutex_);
    if (!started_) {
        // No audio thread yet, and none until Unlock: Start waits for this mutex.
        lock.release();
        return;
    }
    const SDL_AudioDeviceID device = TakeDevice();
    lock.unlock();
    if (device != 0) {
        SDL_LockAudioDevice(device);
    }
}

void SdlAudioOutput::Unlock() {
    // started_ cannot have changed since Lock: before Start, Lock kept the mutex.
    if (!started_) {
        mutex_.unlock();
        return;
    }
    // Set once, before Lock returned.
    if (device_ != 0) {
        SDL_UnlockAudioDevice(device_);
    }
}

const char* SdlAudioOutput::DriverName() {
    {
        std::lock_guard lock(mutex_);
        TakeDevice();
    }
    return SDL_GetCurrentAudioDriver();
}

}  // namespace media
