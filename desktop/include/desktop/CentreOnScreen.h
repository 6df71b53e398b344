// Places a window in the middle of the screen it is on.
#pragma once

#include <QWidget>

namespace desktop {

// Centres the window on its screen's available area (without panels and docks), at its present
// size. Without any screen, as when the display has gone away, the window stays where it is.
void CentreOnScreen(QWidget& window);

}  // namespace desktop
