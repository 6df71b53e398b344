// What every output pulls its blocks from: the mixer in the programs.
#pragma once

namespace media {

class BlockSource {
public:
    virtual ~BlockSource() = default;

    // Audio thread: the next `frames` interleaved stereo float frames at the mixer's rate. Takes
    // no lock and allocates nothing, so a backend may call it from a real-time thread.
    virtual void Render(float* stereo, int frames) = 0;
};

}  // namespace media
