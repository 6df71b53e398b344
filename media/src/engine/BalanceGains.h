// The two channel gains that place the tune left or right, ramped so a change never clicks.
#pragma once

#include "engine/GainRamp.h"

namespace media {

// A balance is an attenuation in hundredths of a decibel of the opposite channel: -500 takes
// 5 dB off the right channel, +10000 silences the left one; the near channel stays at unity.
class BalanceGains {
public:
    explicit BalanceGains(int rampFrames);

    // Starts a ramp from the current gains to those of the new balance.
    void SetBalance(int balance);
    // Takes the gains of the balance at once, for a sound that starts with them.
    void JumpTo(int balance);
    // Multiplies interleaved stereo frames by the gains, advancing the ramp frame by frame.
    void Apply(float* stereo, int frames);

    // The gain of each channel for a balance once any ramp has ended.
    static double LeftGain(int balance);
    static double RightGain(int balance);

private:
    int rampFrames_;
    GainRamp left_;
    GainRamp right_;
};

}  // namespace media
