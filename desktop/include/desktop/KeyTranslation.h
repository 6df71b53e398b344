// Turns the toolkit's key events into the virtual-key codes and modifier sets the rules use.
#pragma once

#include <QKeyEvent>

#include "desktop/HeldModifierKeys.h"
#include "rules/KeyCodes.h"
#include "rules/Modifiers.h"

namespace desktop {

// The virtual-key code of the key; keypad keys give their keypad codes whatever the NumLock
// state. 0 for a key that has none.
rules::KeyCode VirtualKeyOf(const QKeyEvent& event);

// The modifier state of one window's key events. It follows which modifier keys are down from
// the events it is shown, so each window owns one and shows it every key event of its own.
class KeyTranslation {
public:
    // Shift and Ctrl as held once this event is handled, Alt as flagged on the event. The
    // key-down of Ctrl itself carries Ctrl, on every platform plugin; its key-up does not,
    // unless the other Ctrl key is still held (likewise for Shift). Called once for each key
    // event, in the order they come.
    rules::Modifiers ModifiersOf(const QKeyEvent& event);

private:
    HeldModifierKeys held_;
};

// An auto-repeated release: the keyboard is still held, so the window never reports it.
bool IsRepeatedRelease(const QKeyEvent& event);

}  // namespace desktop
