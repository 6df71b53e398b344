// The process's one SDL audio device: float32 stereo at 48000 Hz, 512 frames a buffer by default.
#pragma once

#include <SDL_audio.h>

#include <atomic>
#include <future>
#include <mutex>

#include "AudioOutput.h"
#include "Mixer.h"

namespace media {

// Opened on first Start, on a thread of its own: finding a sound server (or finding there is
// none) can take a tenth of a second, and the window must not wait for it. Everything that needs
// the device (Lock, the driver's name) waits for the open to finish. When no real device can be
// opened (no sound server, no card) it falls back to SDL's dummy driver: everything runs
// silently at real-time pace. SDL's own environment variables (SDL_AUDIODRIVER,
// SDL_DISKAUDIOFILE...) choose the driver as usual.
class SdlAudioOutput : public AudioOutput {
public:
    // driverName: the SDL driver to try first; null lets SDL and its environment choose.
    // framesPerBuffer: the device's buffer; a request is heard at most one buffer later.
    explicit SdlAudioOutput(const char* driverName = nullptr,
                            int framesPerBuffer = Mixer::kFramesPerBuffer);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Returns at once; the device starts pulling blocks as soon as it is open.
    void Start(Mixer& mixer) override;
    // Before Start, Lock keeps Start out until Unlock; after it, Lock waits for the open and
    // holds the device's lock. The first Lock after a failed open throws MediaError.
    void Lock() override;
    void Unlock() override;

    // The driver in use once started ("alsa", "pulseaudio", "disk", "dummy"...).
    const char* DriverName();

private:
    static void Callback(void* mixer, Uint8* stream, int length);
    SDL_AudioDeviceID OpenDevice(Mixer& mixer);
    // The opening thread's work: the device, or MediaError.
    SDL_AudioDeviceID OpenWithFallback(Mixer& mixer);
    // With mutex_ held: the device once the open has finished (0 before Start); rethrows the
    // open's MediaError.
    SDL_AudioDeviceID TakeDevice();

    const char* driverName_;
    int framesPerBuffer_;
    // Start may come from more than one thread (the tune's and an effect's).
    std::mutex mutex_;
    std::atomic<bool> started_{false};
    std::future<SDL_AudioDeviceID> opening_;
    SDL_AudioDeviceID device_ = 0;
    // Written by the opening thread, read once it has finished.
    bool audioInitialised_ = false;
};

}  // namespace media
