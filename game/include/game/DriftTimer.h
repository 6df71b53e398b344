// The drift timer Timer1: ticks only while its interval is above 0, and keeps its phase when it is
// given the interval it already has.
#pragma once

#include <QTimer>
#include <functional>

namespace game {

class DriftTimer {
public:
    explicit DriftTimer(std::function<void()> onTick);

    // The same interval changes nothing; another one stops the timer and, above 0, starts a new
    // period from now.
    void SetInterval(int milliseconds);
    int interval() const { return interval_; }
    bool isActive() const { return timer_.isActive(); }
    // Milliseconds to the next tick; -1 while stopped.
    int remainingTime() const { return timer_.remainingTime(); }

private:
    QTimer timer_;
    int interval_ = 0;
};

}  // namespace game
