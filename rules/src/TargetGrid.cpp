// The target's position on the player's relative grid: start draw, turns, steps, drift and
// outcomes.
#include "rules/TargetGrid.h"

#include <string>

#include "rules/Cues.h"
#include "rules/RangeChecked.h"

namespace rules {

namespace {

constexpr int kLastCell = 8;         // the grid runs 0..8 on both axes
constexpr int kStartCells = 4;       // a game starts ahead-left of the player: 0..3 on both axes
constexpr int kHitY = kPlayerY - 1;  // the cell straight ahead

// One cell toward the player's row or column; already level with the player stays put.
int TowardPlayer(int coordinate, int player) {
    if (coordinate < player) {
        return coordinate + 1;
    }
    if (coordinate > player) {
        return coordinate - 1;
    }
    return coordinate;
}

}  // namespace

TargetGrid::TargetGrid(GameOutputs& outputs, const GameOptions& options, RandomSource& random)
    : outputs_(outputs), options_(options), random_(random) {}

void TargetGrid::setPosition(const Position& position) {
    position_ = position;
}

void TargetGrid::PlaceTarget() {
    // Two draws, column first; the game start refreshes the display and cues itself.
    position_.TargetX = ToCoordinate(random_.Next(kStartCells));
    position_.TargetY = ToCoordinate(random_.Next(kStartCells));
}

void TargetGrid::TurnLeft() {
    const int oldX = position_.TargetX;
    const int oldY = position_.TargetY;
    position_.TargetX = ToCoordinate(kLastCell - oldY);
    position_.TargetY = ToCoordinate(oldX);
    RefreshCues();
}

void TargetGrid::TurnRight() {
    const int oldX = position_.TargetX;
    const int oldY = position_.TargetY;
    position_.TargetX = ToCoordinate(oldY);
    position_.TargetY = ToCoordinate(kLastCell - oldX);
    RefreshCues();
}

void TargetGrid::StepForward() {
    // Rows wrap: stepping away from a target on the back row brings it round to the front row.
    int row = position_.TargetY + 1;
    if (row == kLastCell + 1) {
        row = 0;
    }
    position_.TargetY = ToCoordinate(row);
    RefreshCues();
}

void TargetGrid::DriftStep() {
    if (random_.Next(2) == 1) {
        position_.TargetX = ToCoordinate(TowardPlayer(position_.TargetX, kPlayerX));
    } else {
        position_.TargetY = ToCoordinate(TowardPlayer(position_.TargetY, kPlayerY));
    }
    // Both axes get the same refresh, so a sideways step onto the player's cell is a loss at
    // once and the cues never lag the position. The loss comes before the cues: it stops the
    // tune, and the cues then land on the stopped tune as after any later move.
    if (options_.ShowCoordinates) {
        ShowCoords();
    }
    if (IsCaught()) {
        ShowLoss();
    }
    RefreshCues();
}

bool TargetGrid::IsHit() const {
    return position_.TargetX == kPlayerX && position_.TargetY == kHitY;
}

bool TargetGrid::IsCaught() const {
    return position_.TargetX == kPlayerX && position_.TargetY == kPlayerY;
}

void TargetGrid::ShowCoords() {
    // Shown relative to the player: negative X is to the left, negative Y is ahead.
    const int shownX = ToCoordinate(position_.TargetX - kPlayerX);
    const int shownY = ToCoordinate(position_.TargetY - kPlayerY);
    outputs_.SetCoords("X = " + std::to_string(shownX), "Y = " + std::to_string(shownY));
}

void TargetGrid::ShowWin() {
    // The shot sound finishes before the cheer starts; the message appears while the cheer plays.
    outputs_.StopLoop();
    outputs_.PlayEffect("sinezumo.wav", true);
    outputs_.PlayEffect("Ego.wav", false);
    outputs_.SetMessage("Congratulations! Please try again.");
    outputs_.SetDriftInterval(0);
}

void TargetGrid::ShowLoss() {
    outputs_.StopLoop();
    outputs_.PlayEffect("ite.wav", true);
    outputs_.SetMessage("You Lose. Please try again.");
    outputs_.SetDriftInterval(0);
}

void TargetGrid::RefreshCues() {
    ApplyBalance(position_, outputs_);
    ApplyRate(position_, outputs_);
}

}  // namespace rules
