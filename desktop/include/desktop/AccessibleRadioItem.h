// Exposes a checkable menu item as one choice of several, so a screen reader says which is chosen.
#pragma once

#include <QAction>

namespace desktop {

// The item is exposed as a radio button of its menu: checkable, checked when marked, and pressed
// by the screen reader as by a click. The toolkit's own menu items say "checked" on the marked
// item and nothing on the others, which gives no hint that there is a choice to make. Call it
// once the item is in its menu, whose other items must all be choices too, and before the menu
// is first shown.
void ExposeAsRadioItem(QAction& item);

}  // namespace desktop
