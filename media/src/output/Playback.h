// What the output's thread watches while something plays the source's blocks: one backend, or the
// system's output as a whole.
#pragma once

#include <chrono>
#include <string>

namespace media {

// Every call comes from the output's own thread, except QueuedLatency.
class Playback {
public:
    virtual ~Playback() = default;

    // Stops pulling and lets the system go, waiting for a block in progress; nothing when closed.
    virtual void Close() = 0;
    // False once the system has taken it away (unplugged, server gone, sink removed). Only looks:
    // what was lost stays open until Close.
    virtual bool StillPlaying() = 0;
    // What plays, for the line that says the sound is back ("pulseaudio", "alsa", "silent"...).
    virtual std::string Name() = 0;
    // Why the last open or start failed.
    virtual std::string LastError() = 0;
    // What the sound server holds queued ahead of the ear, as it last reported it; negative when
    // there is no server's figure. Any thread may ask.
    virtual std::chrono::microseconds QueuedLatency() const {
        return std::chrono::microseconds(-1);
    }
};

}  // namespace media
