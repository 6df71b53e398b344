// Reopens a lost output, pacing the attempts and telling the user only of the loss and the return.
#include "output/OutputRecovery.h"

#include <utility>

namespace media {

OutputRecovery::OutputRecovery(DefaultOrSilentOutput& output,
                               std::function<void(const std::string&)> tell)
    : output_(output), tell_(std::move(tell)) {}

bool OutputRecovery::Open(Clock::time_point now) {
    Reopen(now);
    return state_ != State::Closed;
}

void OutputRecovery::Check(Clock::time_point now) {
    switch (state_) {
        case State::Default:
            if (!output_.StillPlaying()) {
                lost_ = true;
                tell_("the sound output was lost; playing silently until it is back");
                // The silent output pulls the mixer from the moment the loss is seen: looking for
                // the default again can take a hung server a second and more.
                state_ = output_.OpenSilent() ? State::Silent : State::Closed;
                // The server may already be back (a quick restart): try at once.
                Reopen(now);
            }
            break;
        case State::Silent:
        case State::Closed:
            if (now >= nextAttempt_) {
                Reopen(now);
            }
            break;
    }
}

void OutputRecovery::Reopen(Clock::time_point now) {
    if (output_.OpenDefault()) {
        state_ = State::Default;
        if (lost_) {
            lost_ = false;
            tell_("the sound output is back (" + output_.Name() + ")");
        }
        return;
    }
    nextAttempt_ = now + kRetryInterval;
    if (state_ != State::Silent) {
        state_ = output_.OpenSilent() ? State::Silent : State::Closed;
    }
}

}  // namespace media
