// Ages the server's read position to the moment a rewrite arrives, with the sink's cycle beyond.
#include "output/backends/RewriteSplice.h"

#include <algorithm>

namespace media {

std::int64_t FirstReplaceableFrame(const QueueTiming& timing, int sampleRate,
                                   std::int64_t laterUs) {
    // A stream that is not playing (starting, or run dry) is not read meanwhile.
    const std::int64_t travelUs =
        timing.playing ? std::max<std::int64_t>(0, timing.ageUs + timing.transportUs + laterUs) : 0;
    const std::int64_t cycleUs = std::int64_t(timing.cycleFrames) * 1000000 / sampleRate;
    const std::int64_t sinkUs = std::clamp<std::int64_t>(timing.sinkUs, 0, kLongestSinkCycleUs);
    const std::int64_t marginUs = std::max(sinkUs, cycleUs) + kSpliceGuardUs;
    // Rounded up: a frame partly taken is taken.
    const std::int64_t aheadFrames = ((travelUs + marginUs) * sampleRate + 999999) / 1000000;
    return timing.readFrame + aheadFrames;
}

}  // namespace media
