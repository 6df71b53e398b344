// Balance to gain mapping and the short linear ramp between gains.
#include "engine/BalanceGains.h"

#include <cmath>

namespace media {

namespace {

constexpr int kFullySide = 10000;

// 10^(-attenuation/2000): hundredths of a decibel to an amplitude factor; the full range is
// silence.
double AttenuationGain(int hundredthsOfDecibel) {
    if (hundredthsOfDecibel >= kFullySide) {
        return 0.0;
    }
    return std::pow(10.0, -hundredthsOfDecibel / 2000.0);
}

}  // namespace

BalanceGains::BalanceGains(int rampFrames) : rampFrames_(rampFrames) {}

double BalanceGains::LeftGain(int balance) {
    return balance > 0 ? AttenuationGain(balance) : 1.0;
}

double BalanceGains::RightGain(int balance) {
    return balance < 0 ? AttenuationGain(-balance) : 1.0;
}

void BalanceGains::SetBalance(int balance) {
    leftTarget_ = LeftGain(balance);
    rightTarget_ = RightGain(balance);
    framesLeft_ = rampFrames_;
    leftStep_ = (leftTarget_ - left_) / rampFrames_;
    rightStep_ = (rightTarget_ - right_) / rampFrames_;
}

void BalanceGains::JumpTo(int balance) {
    leftTarget_ = left_ = LeftGain(balance);
    rightTarget_ = right_ = RightGain(balance);
    framesLeft_ = 0;
}

void BalanceGains::Apply(float* stereo, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        if (framesLeft_ > 0) {
            --framesLeft_;
            left_ += leftStep_;
            right_ += rightStep_;
            if (framesLeft_ == 0) {
                // Lands exactly on the target, so a silenced channel is truly silent.
                left_ = leftTarget_;
                right_ = rightTarget_;
            }
        }
        stereo[2 * frame] = static_cast<float>(stereo[2 * frame] * left_);
        stereo[2 * frame + 1] = static_cast<float>(stereo[2 * frame + 1] * right_);
    }
}

}  // namespace media
