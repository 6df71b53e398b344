// Steps the stream's cycle up when the server's graph misses cycles at the shorter one.
#include "output/backends/StreamCycle.h"

namespace media {

StreamCycle::StreamCycle(bool pipeWire)
    : pipeWire_(pipeWire), frames_(pipeWire ? kPipeWireFrames : kPulseAudioFrames) {}

void StreamCycle::Started(std::int64_t nowUs) {
    startedUs_ = nowUs;
    misses_ = 0;
}

bool StreamCycle::RanDry(std::int64_t nowUs) {
    if (!pipeWire_ || frames_ >= kLongestPipeWireFrames || nowUs - startedUs_ < kStartingUs) {
        return false;
    }
    if (misses_ == 0 || nowUs - missesFromUs_ > kMissWindowUs) {
        missesFromUs_ = nowUs;
        misses_ = 0;
    }
    if (++misses_ < kMissesToStep) {
        return false;
    }
    frames_ = kLongestPipeWireFrames;
    misses_ = 0;
    return true;
}

}  // namespace media
