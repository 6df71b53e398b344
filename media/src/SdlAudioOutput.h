// The process's one SDL audio device: float32 stereo at 48000 Hz, 512 frames a buffer by default.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "AudioOutput.h"
#include "Mixer.h"
#include "OutputRecovery.h"
#include "SdlOutputDevice.h"

namespace media {

// Opened on first Start, on a thread of its own: finding a sound server (or finding there is
// none) can take a tenth of a second, and the window must not wait for it. That thread stays to
// follow the sound system: when the device is lost (unplugged, the server restarted, its only
// sink removed) it opens the default output again, and keeps trying while none can be had,
// silently meanwhile (see OutputRecovery). SDL's own environment variables (SDL_AUDIODRIVER,
// SDL_DISKAUDIOFILE...) choose the driver as usual.
//
// Threads: the output's own thread makes every SDL audio call except the device lock, and holds
// the output's mutex while it opens, checks (every 100 ms) or reopens. The mixer is fed by SDL's
// device thread or, while there is no device, by the silent output's thread: never both, since
// each open stops the other before it starts.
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
    // The driver in use once started ("pulseaudio", "alsa", "disk"..., "silent" while none can
    // be had); waits for the first open.
    std::string DriverName();

private:
    static void Callback(void* mixer, Uint8* stream, int length);
    // The output's thread: the first open, then a watch on the device until the output ends.
    void Follow(Mixer& mixer);

    const char* driverName_;
    int framesPerBuffer_;
    // Guards everything below; the output's thread holds it while it opens or closes a device.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false;
    bool opened_ = false;
    bool ending_ = false;
    // Made and used by the output's thread; read under the mutex.
    std::unique_ptr<SdlOutputDevice> device_;
    std::thread thread_;
};

}  // namespace media
