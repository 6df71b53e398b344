// One audio device as the output's recovery sees it: the system's default output or the silent one.
#pragma once

#include <chrono>
#include <string>

namespace media {

// All calls come from one thread, the output's own, except QueuedLatency; at most one device is
// open at a time.
class OutputDevice {
public:
    virtual ~OutputDevice() = default;

    // Opens the system's default output and starts it in place of whatever played; false when
    // none can be had now: then the silent output goes on if it played, and nothing else plays.
    virtual bool OpenDefault() = 0;
    // Plays silently at a real device's pace in place of the default output; false when even
    // that fails.
    virtual bool OpenSilent() = 0;
    // Ends whatever plays; nothing when nothing does.
    virtual void Close() = 0;
    // False once the system has taken the open device away (unplugged, server gone, sink removed).
    virtual bool StillPlaying() = 0;
    // What plays now, for the one line that says the sound is back ("pulseaudio", "alsa"...).
    virtual std::string Name() = 0;
    // Why the last open failed.
    virtual std::string LastError() = 0;
    // What the sound server holds queued ahead of the ear, as it reports it; negative when there
    // is no server's figure. Any thread may ask.
    virtual std::chrono::microseconds QueuedLatency() const {
        return std::chrono::microseconds(-1);
    }
};

}  // namespace media
