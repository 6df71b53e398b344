// How the player hears both the tune and the effects: with both ears or one, and how loud.
#pragma once

namespace media {

// Each choice is heard from the next audio block on, without a click, whether or not the tune
// plays, and holds until the next choice.
class SoundOptions {
public:
    virtual ~SoundOptions() = default;

    // With both ears (the default) the balance places the tune. With one ear both channels
    // carry the same sound, the tune and the effects at the centre's gains, and the balance is
    // heard as the pitch of the tune's melodic parts instead: its own at the centre, lower
    // toward the left, higher toward the right, the drums as they are. The tempo is unchanged.
    virtual void SetOneEar(bool oneEar) = 0;
    // Hundredths of a decibel, -10000..0: 0 (the default) plays the sounds as they were made.
    // The tune and the effects are scaled together, so their balance and pitch cues keep their
    // ratios.
    virtual void SetVolume(int volume) = 0;
};

}  // namespace media
