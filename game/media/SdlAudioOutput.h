// The process's one SDL audio device: float32 stereo at 48000 Hz, 512 frames a buffer.
#pragma once

#include <SDL_audio.h>

#include "AudioOutput.h"

namespace media {

// Opened on first Start. When no real device can be opened (no sound server, no card) it falls
// back to SDL's dummy driver: everything runs silently at real-time pace. SDL's own environment
// variables (SDL_AUDIODRIVER, SDL_DISKAUDIOFILE...) choose the driver as usual.
class SdlAudioOutput : public AudioOutput {
public:
    // driverName: the SDL driver to try first; null lets SDL and its environment choose.
    explicit SdlAudioOutput(const char* driverName = nullptr);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Start(Mixer& mixer) override;
    void Lock() override;
    void Unlock() override;

    // The driver in use once started ("alsa", "pulseaudio", "disk", "dummy"...).
    const char* DriverName() const;

private:
    static void Callback(void* mixer, Uint8* stream, int length);
    SDL_AudioDeviceID OpenDevice(Mixer& mixer);

    const char* driverName_;
    bool audioInitialised_ = false;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace media
