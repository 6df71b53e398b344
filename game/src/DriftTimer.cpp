// The drift timer Timer1: ticks only while its interval is above 0, and keeps its phase when it is
// given the interval it already has.
#include "game/DriftTimer.h"

namespace game {

DriftTimer::DriftTimer(std::function<void()> onTick) {
    timer_.setObjectName(QStringLiteral("Timer1"));
    // A drift step every one or two seconds is part of the game's pace: no coarse rounding.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(onTick));
}

void DriftTimer::SetInterval(int milliseconds) {
    // QTimer restarts a running timer even for the interval it has, which would move the phase.
    if (milliseconds == interval_) {
        return;
    }
    interval_ = milliseconds;
    timer_.stop();
    if (milliseconds > 0) {
        timer_.start(milliseconds);
    }
}

}  // namespace game
