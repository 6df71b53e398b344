// Sees every key event of one window before the widget that has the focus, and hands it over to
// the game's key handlers; no widget of the window gets a key for itself.
#include "KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>

#include "ErrorBoxApplication.h"
#include "KeyTranslation.h"

namespace game {

KeyPreview::KeyPreview(QWidget& window, rules::KeyHandling& keys, QMenuBar& menuBar)
    : QObject(&window), window_(window), keys_(keys), menuBar_(menuBar) {
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return false;
    }
    // The window's menu shortcuts (F5, Ctrl+Q) were served before a key-down gets here, and
    // events bound for the widgets of other windows (an open drop-down menu) are theirs.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // A held key repeats its key-down only; the handlers expect one key-up, at the real release.
    if (desktop::IsRepeatedRelease(key)) {
        return true;
    }
    const rules::KeyCode code = desktop::VirtualKeyOf(key);
    const rules::Modifiers modifiers = desktop::ModifiersOf(key);
    desktop::ReportErrors([&] {
        if (type == QEvent::KeyPress) {
            keys_.FormKeyDown(code, modifiers);
        } else {
            keys_.FormKeyUp(code, modifiers);
        }
    });
    OpenMenuFromKeyboard(key);
    // Consumed here, so the menu bar never takes the arrows and no event is seen twice on its
    // way up through the parents.
    return true;
}

void KeyPreview::OpenMenuFromKeyboard(const QKeyEvent& key) {
    // A player who cannot see the window reaches the options only this way.
    const bool press = key.type() == QEvent::KeyPress;
    bool open = false;
    if (key.key() == Qt::Key_Alt) {
        open = !press && altAlone_;
        altAlone_ = press;
    } else {
        altAlone_ = false;
        open = press && key.key() == Qt::Key_F10 && key.modifiers() == Qt::NoModifier;
    }
    if (open && !menuBar_.actions().isEmpty()) {
        menuBar_.setActiveAction(menuBar_.actions().first());
    }
}

}  // namespace game
