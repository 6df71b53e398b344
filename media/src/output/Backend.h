// One way to play the mixer's blocks: the sound server's stream, an SDL device, or silence.
#pragma once

#include "output/Playback.h"

namespace media {

// Made with the BlockSource it pulls from. Opened in two steps, so that whatever plays meanwhile
// (the silent output) goes on until the moment this one starts pulling: only Start begins the
// calls to the source.
class Backend : public Playback {
public:
    enum class Found {
        // Open; nothing is pulled until Start.
        kReady,
        // No such sound system here: the next backend is tried.
        kAbsent,
        // The system is here but cannot play now (a server without an output): no other is tried.
        kRefused,
    };

    // Finds the sound system and makes the stream or device. May wait for the system: a server
    // that hangs holds it up to half a second for each of its answers (PulseStream). After
    // anything but kReady, LastError says why and the backend is closed. Throws MediaError when
    // its library cannot be loaded.
    virtual Found Open() = 0;
    // Begins pulling blocks; false, with LastError, when it cannot (then it is closed).
    virtual bool Start() = 0;
};

}  // namespace media
