// Steps the stream's cycle up when the server's graph misses cycles at the shorter one.
#include "output/backends/StreamCycle.h"

namespace media {

StreamCycle::StreamCycle(bool pipeWire)
    : pipeWire_(pipeWire), frames_(pipeWire ? kPipeWireFrames : kPulseAudioFrames) {}

void StreamCycle::Started(std::int64_t nowUs) {
    startedUs_ = nowUs;
    misses_ = 0;
    readFrom_ = false;
}

bool StreamCycle::Step() {
    frames_ *= 2;
    misses_ = 0;
    readFrom_ = false;
    return true;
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
    return Step();
}

bool StreamCycle::Read(std::int64_t atUs, std::int64_t readFrame, int sampleRate) {
    if (!pipeWire_ || frames_ >= kLongestPipeWireFrames) {
        return false;
    }
    // Not while starting, and a window begins afresh when it is over (or the clock went back).
    if (!readFrom_ || atUs - startedUs_ < kStartingUs || atUs < readFromUs_ ||
        atUs - readFromUs_ > kMissWindowUs) {
        readFrom_ = true;
        readFromUs_ = atUs;
        readFromFrame_ = readFrame;
        return false;
    }
    const double played = double(atUs - readFromUs_) * sampleRate / 1e6;
    const double lag = played - double(readFrame - readFromFrame_);
    return lag > kLagCyclesToStep * frames_ && Step();
}

}  // namespace media
