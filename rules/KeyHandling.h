// Turns the game window's key-downs and key-ups into moves, shots and charge timing.
#pragma once

#include "ChargeTimer.h"
#include "GameOptions.h"
#include "GameOutputs.h"
#include "KeyCodes.h"
#include "Modifiers.h"
#include "TargetGrid.h"
#include "TickSource.h"

namespace rules {

class KeyHandling {
public:
    KeyHandling(TargetGrid& grid, GameOutputs& outputs, const GameOptions& options,
                TickSource& ticks);

    void FormKeyDown(KeyCode key, Modifiers modifiers);
    void FormKeyUp(KeyCode key, Modifiers modifiers);
    const ChargeTimer& charge() const { return charge_; }

private:
    void Fire();

    TargetGrid& grid_;
    GameOutputs& outputs_;
    const GameOptions& options_;
    ChargeTimer charge_;
};

}  // namespace rules
