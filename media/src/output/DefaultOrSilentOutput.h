// The system's default output or the silent one, whichever plays: what the output's recovery
// switches between.
#pragma once

#include "output/Playback.h"

namespace media {

// At most one of the two plays at a time; Close, StillPlaying and Name speak of whichever does.
class DefaultOrSilentOutput : public Playback {
public:
    // Opens the system's default output and starts it in place of whatever played; false when
    // none can be had now: then the silent output goes on if it played, and nothing else plays.
    virtual bool OpenDefault() = 0;
    // Plays silently at a real device's pace in place of the default output; false when even
    // that fails.
    virtual bool OpenSilent() = 0;
};

}  // namespace media
