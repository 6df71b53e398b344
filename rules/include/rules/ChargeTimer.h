// Times a charged shot: begun with Ctrl alone held, judged at the first key-up without it.
#pragma once

#include <cstdint>

#include "rules/TickSource.h"

namespace rules {

class ChargeTimer {
public:
    explicit ChargeTimer(TickSource& ticks);

    bool Charging() const { return charging_; }
    std::uint32_t ChargeStart() const { return chargeStart_; }

    // Starts timing unless a charge is already running (key repeat never moves the start).
    void Begin();
    // Ends a running charge; true when it lasted more than 2000 ms (first tick reading)
    // and less than 4000 ms (second reading).
    bool End();

private:
    TickSource& ticks_;
    bool charging_ = false;
    std::uint32_t chargeStart_ = 0;
};

}  // namespace rules
