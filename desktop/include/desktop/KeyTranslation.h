// Turns the toolkit's key events into the virtual-key codes and modifier sets the rules use.
#pragma once

#include <QKeyEvent>

#include "rules/KeyCodes.h"
#include "rules/Modifiers.h"

namespace desktop {

// The virtual-key code of the key; keypad keys give their keypad codes whatever the NumLock
// state. 0 for a key that has none.
rules::KeyCode VirtualKeyOf(const QKeyEvent& event);

// Shift and Ctrl as held once this event is handled, Alt as flagged on the event. The key-down
// of Ctrl itself carries Ctrl, on every platform plugin; its key-up does not, unless the other
// Ctrl key is still held (likewise for Shift). Called once for each key event, in the order
// they come: it follows which modifier keys are down.
rules::Modifiers ModifiersOf(const QKeyEvent& event);

// An auto-repeated release: the keyboard is still held, so the window never reports it.
bool IsRepeatedRelease(const QKeyEvent& event);

}  // namespace desktop
