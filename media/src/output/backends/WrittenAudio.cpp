// Keeps the frames the stream wrote, and fades a rewrite in from them.
#include "output/backends/WrittenAudio.h"

#include <algorithm>

namespace media {

void WrittenAudio::Wrote(std::int64_t first, const float* stereo, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        const std::size_t slot = std::size_t((first + frame) % kFrames) * 2;
        stereo_[slot] = stereo[2 * frame];
        stereo_[slot + 1] = stereo[2 * frame + 1];
    }
    // Taken before end_ moves, as kept_ counts back from it. With end_ 1000 and kept_ 100,
    // rewriting 20 frames from 950 leaves both unchanged.
    const std::int64_t oldest = end_ - kept_;
    end_ = std::max(end_, first + frames);
    kept_ = std::min<std::int64_t>(kFrames, end_ - std::min(oldest, first));
}

// Call before Wrote for the same frames: Wrote overwrites the old samples this blends from.
void WrittenAudio::FadeIn(std::int64_t first, float* stereo, int frames) const {
    const int fade = std::min(frames, kFadeFrames);
    for (int frame = 0; frame < fade; ++frame) {
        const std::int64_t at = first + frame;
        // Outside the held range a slot may belong to a frame kFrames away, or to none.
        if (at < end_ - kept_ || at >= end_) {
            continue;
        }
        const std::size_t slot = std::size_t(at % kFrames) * 2;
        // Over a full fade this climbs from 1/241 to 240/241, so the unfaded frame after it
        // follows without a jump.
        const float gain = float(frame + 1) / float(kFadeFrames + 1);
        for (int ear = 0; ear < 2; ++ear) {
            float& sample = stereo[2 * frame + ear];
            sample = stereo_[slot + ear] + (sample - stereo_[slot + ear]) * gain;
        }
    }
}

}  // namespace media
