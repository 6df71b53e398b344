// Places a window in the middle of the screen it is on.
#include "desktop/CentreOnScreen.h"

#include <QScreen>

namespace desktop {

void CentreOnScreen(QWidget& window) {
    const QScreen* shownOn = window.screen();
    if (shownOn == nullptr) {
        return;
    }
    const QRect available = shownOn->availableGeometry();
    window.move(available.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace desktop
