// The game's view of a pulled engine: its movie and its sound options over blocks the test pulls.
#pragma once

#include "services/EngineSoundOptions.h"
#include "services/TActiveMovie.h"
#include "testing/TestMedia.h"

namespace media::test {

// Made afresh for each render: a tune's start within the synthesiser's millisecond clock
// depends on all it rendered before, so only fresh players render the same frames twice.
struct PulledPlayer {
    PulledEngine pulled;
    TActiveMovie movie{*pulled.engine};
    EngineSoundOptions sound{*pulled.engine};
};

}  // namespace media::test
