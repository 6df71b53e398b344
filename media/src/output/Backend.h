// One way to play the mixer's blocks: the sound server's stream, an SDL device, or silence.
#pragma once

#include <chrono>
#include <string>

namespace media {

// Made with the BlockSource it pulls from. Every call comes from the output's own thread, except
// QueuedLatency. Opened in two steps, so that whatever plays meanwhile (the silent output) goes
// on until the moment this one starts pulling: only Start begins the calls to the source.
class Backend {
public:
    enum class Found {
        // Open; nothing is pulled until Start.
        kReady,
        // No such sound system here: the next backend is tried.
        kAbsent,
        // The system is here but cannot play now (a server without an output): no other is tried.
        kRefused,
    };

    virtual ~Backend() = default;

    // Finds the sound system and makes the stream or device. May wait for the system, at most
    // about a second for a server that hangs. After anything but kReady, LastError says why and
    // the backend is closed. Throws MediaError when its library cannot be loaded.
    virtual Found Open() = 0;
    // Begins pulling blocks; false, with LastError, when it cannot (then it is closed).
    virtual bool Start() = 0;
    // Stops pulling and lets the system go, waiting for a block in progress; nothing when closed.
    virtual void Close() = 0;
    // False once the system has taken it away (unplugged, server gone, sink removed).
    virtual bool StillPlaying() = 0;
    // What plays, for the line that says the sound is back ("pulseaudio", "alsa", "silent"...).
    virtual std::string Name() = 0;
    virtual std::string LastError() = 0;
    // What the sound server holds queued ahead of the ear; negative when there is no server's
    // figure. Any thread may ask.
    virtual std::chrono::microseconds QueuedLatency() const {
        return std::chrono::microseconds(-1);
    }
};

}  // namespace media
