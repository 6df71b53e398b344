// Balance to gain mapping and the short linear ramp between gains.
#include "engine/BalanceGains.h"

namespace media {

BalanceGains::BalanceGains(int rampFrames) : rampFrames_(rampFrames) {}

// The near channel stays at unity; the far one is attenuated by the balance's size.
double BalanceGains::LeftGain(int balance) {
    return balance > 0 ? DecibelGain(-balance) : 1.0;
}

double BalanceGains::RightGain(int balance) {
    return balance < 0 ? DecibelGain(balance) : 1.0;
}

void BalanceGains::SetBalance(int balance) {
    left_.StartTo(LeftGain(balance), rampFrames_);
    right_.StartTo(RightGain(balance), rampFrames_);
}

void BalanceGains::JumpTo(int balance) {
    left_.JumpTo(LeftGain(balance));
    right_.JumpTo(RightGain(balance));
}

void BalanceGains::Apply(float* stereo, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        stereo[2 * frame] = static_cast<float>(stereo[2 * frame] * left_.Next());
        stereo[2 * frame + 1] = static_cast<float>(stereo[2 * frame + 1] * right_.Next());
    }
}

}  // namespace media
