// Says a line through the screen reader, if one listens: a notification shown anew with the text.
#include "desktop/Announcer.h"

#include "desktop/AccessibleRole.h"

namespace desktop {

Announcer::Announcer(QWidget& window) : QWidget(&window) {
    // The role before anything else, so the first accessible object made for it has it.
    SetAccessibleRole(*this, QAccessible::Notification);
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No room: the window looks and lays out as it did without it.
    setGeometry(0, 0, 0, 0);
    // Hidden until the first announcement, so the window's own showing says nothing.
    hide();
}

void Announcer::Announce(const QString& text, const QString& detail) {
    if (text.isEmpty()) {
        // The text it said is gone from the window, so the notice goes too.
        hide();
        return;
    }
    if (!window()->isVisible()) {
        return;
    }
    setAccessibleName(text);
    setAccessibleDescription(detail);
    // The screen reader speaks a notification when it turns from hidden to shown.
    hide();
    show();
}

}  // namespace desktop
