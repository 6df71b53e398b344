// Where the mixer's blocks go: the system's default output in the programs, a pull in the tests.
#pragma once

#include <chrono>

#include "output/BlockSource.h"

namespace media {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Has the output opened on first call, and pulling blocks from the source once it is; later
    // calls do nothing. Called from window threads with every Run and effect: it never waits
    // for the sound system and never fails (an output that cannot open now keeps trying).
    virtual void Start(BlockSource& source) = 0;
    // What the output holds queued ahead of the ear, as last known; negative when it does not
    // know. Any thread may ask, and it never waits for the sound system.
    virtual std::chrono::microseconds QueuedLatency() { return std::chrono::microseconds(-1); }
    // Nothing else is asked of an output: the mixer takes everything the window thread hands
    // it through atomics, so the audio thread is never locked out.
};

}  // namespace media
