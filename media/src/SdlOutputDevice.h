// The SDL audio device, opened and closed whole with its driver, so a restarted server is found
// anew.
#pragma once

#include <SDL_audio.h>

#include <string>

#include "OutputDevice.h"
#include "SilentPacer.h"

namespace media {

// float32 stereo at the mixer's rate. Each open of the default output starts SDL's audio driver
// afresh: a driver that lost its server cannot reconnect. The silent output is a SilentPacer
// beside SDL, which keeps its pace while SDL looks for a device.
class SdlOutputDevice : public OutputDevice {
public:
    // driverName: the driver to try for the default output; null lets SDL and its environment
    // (SDL_AUDIODRIVER...) choose. The callback is handed userdata and each buffer to fill.
    SdlOutputDevice(const char* driverName, int framesPerBuffer, SDL_AudioCallback callback,
                    void* userdata);
    ~SdlOutputDevice() override;
    SdlOutputDevice(const SdlOutputDevice&) = delete;
    SdlOutputDevice& operator=(const SdlOutputDevice&) = delete;

    bool OpenDefault() override;
    bool OpenSilent() override;
    void Close() override;
    bool StillPlaying() override;
    std::string Name() override;
    std::string LastError() override { return lastError_; }

private:
    // SDL's device and driver, when open.
    void CloseSdl();

    const char* driverName_;
    int framesPerBuffer_;
    SDL_AudioCallback callback_;
    void* userdata_;
    SilentPacer silent_;
    bool driverUp_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::string lastError_;
};

}  // namespace media
