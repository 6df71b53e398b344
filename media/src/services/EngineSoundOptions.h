// The listening and volume choices of a program, passed on to the audio engine.
#pragma once

#include "engine/AudioEngine.h"
#include "media/SoundOptions.h"

namespace media {

class EngineSoundOptions : public SoundOptions {
public:
    explicit EngineSoundOptions(AudioEngine& engine) : engine_(engine) {}

    void SetOneEar(bool oneEar) override;
    // A volume outside -10000..0 is taken as the nearer end.
    void SetVolume(int volume) override;

private:
    AudioEngine& engine_;
};

}  // namespace media
