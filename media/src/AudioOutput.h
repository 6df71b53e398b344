// Where the mixer's blocks go: the SDL audio device in the programs, a pull in the tests.
#pragma once

namespace media {

class Mixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Opens the output on first call and starts pulling blocks from the mixer; later calls do
    // nothing. Never fails: an output that cannot be opened now keeps trying meanwhile, and the
    // caller has nothing to report.
    virtual void Start(Mixer& mixer) = 0;
    // Nothing else is asked of an output: the mixer takes everything the window thread hands
    // it through atomics, so the audio thread is never locked out.
};

}  // namespace media
