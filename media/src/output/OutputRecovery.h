// Keeps an output playing through the sound system's changes: reopens it when it is lost.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "output/DefaultOrSilentOutput.h"

namespace media {

// Driven by the output's own thread: Open once, then Check often. From the moment a loss is seen,
// and while no default output can be had, the silent one plays, so that whatever waits on the
// output still ends on time, and the default is tried again at most once per retry interval. The
// mixer lives outside the output, so the player's state (playing or stopped, balance, rate, the
// effect in progress) is untouched by a reopen. Each loss and each return is told once, never each
// attempt.
class OutputRecovery {
public:
    using Clock = std::chrono::steady_clock;
    // Often enough to be heard again well within two seconds of the server's return; rarely
    // enough that the short gap of each attempt does not slow the silent output's pace.
    static constexpr std::chrono::milliseconds kRetryInterval{1000};

    // tell: one line for the user (standard error in the programs).
    OutputRecovery(DefaultOrSilentOutput& output, std::function<void(const std::string&)> tell);

    // Opens the default output, or the silent one when none can be had. False, with the
    // output's error, when not even the silent one opens.
    bool Open(Clock::time_point now);
    // Notices a lost device and reopens; on the silent output, tries the default when due.
    void Check(Clock::time_point now);

    bool OnDefault() const { return state_ == State::Default; }

private:
    enum class State { Closed, Default, Silent };

    // Opens the default output, or keeps to the silent one (opening it if it does not play yet).
    void Reopen(Clock::time_point now);

    DefaultOrSilentOutput& output_;
    std::function<void(const std::string&)> tell_;
    State state_ = State::Closed;
    // Set when the default output was lost, so that its return is told.
    bool lost_ = false;
    Clock::time_point nextAttempt_{};
};

}  // namespace media
