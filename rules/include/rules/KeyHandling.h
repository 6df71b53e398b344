// Turns the game window's key-downs and key-ups into moves, shots and charge timing.
#pragma once

#include "rules/ChargeTimer.h"
#include "rules/GameOptions.h"
#include "rules/GameOutputs.h"
#include "rules/KeyCodes.h"
#include "rules/Modifiers.h"
#include "rules/TargetGrid.h"
#include "rules/TickSource.h"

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
