// The process's one audio output: float32 stereo at 48000 Hz, opened and kept on the system's
// default output by a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "format/StreamFormat.h"
#include "output/AudioOutput.h"
#include "output/DefaultOrSilentOutput.h"

namespace media {

// Opened on first Start, on a thread of its own: finding a sound server (or finding there is
// none) can take a tenth of a second, and a server that hangs up to two seconds (half a second
// for each answer awaited: the server's stream connects, reads the default sink and starts, then
// SDL's driver looks for a sink), and the window must not wait for it. That thread stays to follow
// the sound system: when the device is lost (unplugged, the server restarted, its only sink
// removed) it opens the default output again, and keeps trying while none can be had, silently
// meanwhile (see OutputRecovery). The backends are tried in the order DefaultBackends gives (the
// server's stream, then SDL); the server's stream itself follows a new default output (see
// PulseStream). SDL's own environment variables (SDL_AUDIODRIVER, SDL_DISKAUDIOFILE...) choose
// another driver as usual.
//
// Threads: the output's own thread makes every call of the sound libraries' outside the audio
// callbacks, and holds no lock of ours while it does. Start only flips an atomic and, the first
// time, starts that thread, so no window call ever waits for an open or a reopen. The mutex
// guards only the published state below, for moments. The mixer is fed by SDL's device thread,
// libpulse's mainloop thread or, while there is no device, the silent output's thread: never two
// at once, since each open stops the other before it starts.
class OutputThread : public AudioOutput {
public:
    // Makes the output on the output's thread, with the source its backends pull from.
    using OutputMaker = std::function<std::unique_ptr<DefaultOrSilentOutput>(BlockSource&)>;

    // driverName: the SDL driver to try; null lets the environment choose (see DefaultBackends).
    // framesPerBuffer: SDL's device buffer and the silent output's block (the server's stream
    // keeps its own queue and refill, see PulseStream).
    explicit OutputThread(const char* driverName = nullptr,
                          int framesPerBuffer = stream::kDeviceBlockFrames);
    // Another output (tests hold an open to see that nothing waits for it).
    explicit OutputThread(OutputMaker makeOutput);
    ~OutputThread() override;
    OutputThread(const OutputThread&) = delete;
    OutputThread& operator=(const OutputThread&) = delete;

    // Returns at once, whatever the output's thread is doing; the device starts pulling blocks
    // as soon as it is open.
    void Start(BlockSource& source) override;
    // The driver in use once started ("pulseaudio", "alsa", "disk"..., "silent" while none can
    // be had), as last seen by the output's thread; waits for the first open.
    std::string DriverName();
    // What the sound server holds queued ahead of the ear; negative when no server reports it.
    std::chrono::microseconds QueuedLatency() override;

private:
    // The output's thread: the first open, then a watch on what plays until the output ends.
    void Follow(BlockSource& source);
    void Publish(const std::string& driver);

    OutputMaker makeOutput_;
    std::atomic<bool> started_{false};
    // Guards everything below; held only to read or publish them, never through a device call.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool opened_ = false;
    bool ending_ = false;
    std::string driver_ = "none";
    // Owned by the output's thread while it runs; here for QueuedLatency.
    DefaultOrSilentOutput* output_ = nullptr;
    std::thread thread_;
};

}  // namespace media
