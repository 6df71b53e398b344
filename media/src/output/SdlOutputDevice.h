// The system's default output: a stream of our own on the sound server when there is one, else
// the SDL audio device, opened and closed whole with its driver, so a restarted server is found
// anew.
#pragma once

#include <SDL_audio.h>

#include <chrono>
#include <string>

#include "output/OutputDevice.h"
#include "output/PulseStream.h"
#include "output/SilentPacer.h"

namespace media {

// float32 stereo at the mixer's rate. A PulseAudio server (or PipeWire's PulseAudio interface) is
// played to through PulseStream, unless another SDL driver was chosen; without a server SDL picks
// its driver (ALSA...). Each open of the default output starts SDL's audio driver afresh: a
// driver that lost its server cannot reconnect. The silent output is a SilentPacer beside both,
// which keeps its pace while they look for a device.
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
    std::chrono::microseconds QueuedLatency() const override { return server_.QueuedLatency(); }

private:
    // The server's stream, else SDL's device; throws MediaError when a library cannot be loaded.
    bool OpenSoundSystem();
    // True when the server's stream plays; false when SDL should look for a driver.
    bool OpenServer();
    // SDL's device and driver, when open.
    void CloseSdl();

    const char* driverName_;
    int framesPerBuffer_;
    SDL_AudioCallback callback_;
    void* userdata_;
    SilentPacer silent_;
    PulseStream server_;
    bool onServer_ = false;
    bool driverUp_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::string lastError_;
};

}  // namespace media
