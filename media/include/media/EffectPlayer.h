// The one-shot sound player for short WAVE effects.
#pragma once

#include <string>

namespace media {

// One effect at a time: a new one cuts off the one still playing and releases its waiter.
// A missing or unreadable file plays nothing, returns at once and reports nothing.
class EffectPlayer {
public:
    virtual ~EffectPlayer() = default;

    // Plays the WAVE file of that bare name; with wait, returns when it has finished.
    virtual void Play(const std::string& bareName, bool wait) = 0;
};

}  // namespace media
