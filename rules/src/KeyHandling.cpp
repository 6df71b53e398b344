// The game's key-down and key-up handlers: key map, immediate and charged shots, catch test.
#include "rules/KeyHandling.h"

namespace rules {

KeyHandling::KeyHandling(TargetGrid& grid, GameOutputs& outputs, const GameOptions& options,
                         TickSource& ticks)
    : grid_(grid), outputs_(outputs), options_(options), charge_(ticks) {}

void KeyHandling::FormKeyDown(KeyCode key, Modifiers modifiers) {
    outputs_.SetMessage("");
    // Any key-down with Ctrl alone held starts a charge; key repeat leaves the start alone.
    if (modifiers.IsCtrlOnly()) {
        charge_.Begin();
    }
    // The modifiers play no part in the key map.
    switch (key) {
        case keys::kSpace:
        case keys::kNumpad5:
            if (!options_.ChargeRequired) {
                Fire();
            } else {
                outputs_.TellShotRefused();
            }
            break;
        case keys::kLeft:
        case keys::kNumpad4:
            grid_.TurnLeft();
            break;
        case keys::kUp:
        case keys::kNumpad8:
            grid_.StepForward();
            break;
        case keys::kRight:
        case keys::kNumpad6:
            grid_.TurnRight();
            break;
        default:
            // No step back: Down and keypad 2 do nothing, like every other key.
            break;
    }
    // Whatever the key did, the display and the catch test follow.
    if (options_.ShowCoordinates) {
        grid_.ShowCoords();
    }
    if (grid_.IsCaught()) {
        grid_.ShowLoss();
    }
}

void KeyHandling::FormKeyUp(KeyCode /*key*/, Modifiers modifiers) {
    // Releasing another key while Ctrl alone is still held leaves the charge running.
    if (modifiers.IsCtrlOnly()) {
        return;
    }
    if (!charge_.Charging()) {
        return;
    }
    if (charge_.End()) {
        Fire();
    } else if (options_.ChargeRequired) {
        // Too short or too long: with no other way to shoot, the player is told nothing flew.
        // Without the option a stray Ctrl is no shot attempt and is told nothing.
        outputs_.TellShotRefused();
    }
}

void KeyHandling::Fire() {
    if (grid_.IsHit()) {
        grid_.ShowWin();
        return;
    }
    // A miss leaves the target, the tune and the drift timer as they are.
    outputs_.SetMessage("死ねズモ");
    outputs_.PlayEffect("sinezumo.wav", false);
}

}  // namespace rules
