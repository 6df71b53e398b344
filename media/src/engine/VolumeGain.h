// The one gain of the whole mix that the Volume option sets, ramped so a change never clicks.
#pragma once

#include "engine/GainRamp.h"

namespace media {

// A volume is in hundredths of a decibel, 0 as the sounds were made and -10000 silence; both
// channels take the same gain, so the balance between them stays.
class VolumeGain {
public:
    explicit VolumeGain(int rampFrames);

    // Starts a ramp from the current gain to that of the new volume.
    void SetVolume(int volume);
    // Takes the gain of the volume at once, while nothing sounds.
    void JumpTo(int volume);
    // Multiplies interleaved stereo frames by the gain, advancing the ramp frame by frame.
    void Apply(float* stereo, int frames);

    // The gain of a volume once any ramp has ended.
    static double Gain(int volume);

private:
    int rampFrames_;
    GainRamp gain_;
};

}  // namespace media
