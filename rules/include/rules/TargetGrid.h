// The target's one position and every move, test and outcome sequence that works on it.
#pragma once

#include "rules/GameOptions.h"
#include "rules/GameOutputs.h"
#include "rules/Position.h"
#include "rules/RandomSource.h"

namespace rules {

class TargetGrid {
public:
    TargetGrid(GameOutputs& outputs, const GameOptions& options, RandomSource& random);

    const Position& position() const { return position_; }
    // For tests and tools that need a known starting place.
    void setPosition(const Position& position);

    void PlaceTarget();
    void TurnLeft();
    void TurnRight();
    void StepForward();
    void DriftStep();
    bool IsHit() const;
    bool IsCaught() const;
    void ShowCoords();
    void ShowWin();
    void ShowLoss();
    // ApplyBalance then ApplyRate on the current position.
    void RefreshCues();

private:
    GameOutputs& outputs_;
    const GameOptions& options_;
    RandomSource& random_;
    Position position_;
};

}  // namespace rules
