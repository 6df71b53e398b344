// An optional listener to the audio thread's blocks, for measuring how soon requests are heard.
#pragma once

namespace media {

// Called on the audio thread at the end of every block the mixer renders, with the balance and
// rate that block was rendered with. It must return at once: no locks, no allocation. Nothing
// listens in the programs; the benchmarks do.
class MixerObserver {
public:
    virtual ~MixerObserver() = default;
    virtual void BlockRendered(int frames, int balance, double rate) = 0;
};

}  // namespace media
