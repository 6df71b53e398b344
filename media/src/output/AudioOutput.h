// Where the mixer's blocks go: the SDL audio device in the programs, a pull in the tests.
#pragma once

namespace media {

class Mixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Has the output opened on first call, and pulling blocks from the mixer once it is; later
    // calls do nothing. Called from window threads with every Run and effect: it never waits
    // for the sound system and never fails (an output that cannot open now keeps trying).
    virtual void Start(Mixer& mixer) = 0;
    // Nothing else is asked of an output: the mixer takes everything the window thread hands
    // it through atomics, so the audio thread is never locked out.
};

}  // namespace media
