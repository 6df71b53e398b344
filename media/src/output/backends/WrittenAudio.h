// What the stream has written lately, frame by frame: a rewrite fades in from it.
#pragma once

#include <cstdint>
#include <vector>

namespace media {

// Sized once, so the audio thread allocates nothing: longer than the longest queue a server is
// asked to hold. Frames are counted as the stream's own write index counts them.
class WrittenAudio {
public:
    static constexpr int kFrames = 16384;
    // About 5 ms: a splice between two renderings that differ (the tune re-rendered at a new
    // tempo, a splice moved on because the ear passed it) is heard as neither click nor gap.
    static constexpr int kFadeFrames = 240;

    WrittenAudio() : stereo_(std::size_t(kFrames) * 2) {}

    // The frame after the last written.
    std::int64_t End() const { return end_; }
    // Starts counting again at `frame` with nothing kept (a new stream).
    void Restart(std::int64_t frame) {
        end_ = frame;
        kept_ = 0;
    }
    // Interleaved stereo frames written from `first` on (appended, or over what was written).
    void Wrote(std::int64_t first, const float* stereo, int frames);
    // Fades the start of `stereo`, which replaces the frames from `first` on, in from what was
    // written there; frames never written are left as they are.
    void FadeIn(std::int64_t first, float* stereo, int frames) const;

private:
    std::vector<float> stereo_;
    std::int64_t end_ = 0;
    // How many frames before end_ are still held.
    std::int64_t kept_ = 0;
};

}  // namespace media
