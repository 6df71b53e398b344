// The one-shot sound player: plays a WAVE effect by bare name, at once or waiting for its end.
#pragma once

#include <string>

#include "engine/AudioEngine.h"
#include "media/EffectPlayer.h"

namespace media {

// Effects are centred and untouched by the tune's balance and rate. A new one cuts off the one
// still playing, with a fade of a few milliseconds, and releases anyone waiting on it. A file
// that is missing or cannot be decoded plays nothing, returns at once and reports nothing.
class WaveEffectPlayer : public EffectPlayer {
public:
    explicit WaveEffectPlayer(AudioEngine& engine);

    void Play(const std::string& bareName, bool wait) override;

private:
    AudioEngine& engine_;
};

}  // namespace media
