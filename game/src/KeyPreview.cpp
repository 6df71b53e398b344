// Sees every key event of one window before the widget that has the focus, and hands it over to
// the game's key handlers; no widget of the window gets a key for itself.
#include "game/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "desktop/ErrorBoxApplication.h"
#include "desktop/KeyTranslation.h"

namespace game {

KeyPreview::KeyPreview(QWidget& window, rules::KeyHandling& keys, QMenuBar& menuBar)
    : QObject(&window), window_(window), keys_(keys), menuBar_(menuBar) {
    qApp->installEventFilter(this);
    // A menu opened from the keyboard holds the focus on the bar; once the last menu has closed,
    // by a choice or otherwise, the window takes it back. Checked after the event in progress,
    // as moving from one drop-down to the next closes one before it opens the other.
    giveFocusBack_.setSingleShot(true);
    giveFocusBack_.setInterval(0);
    connect(&giveFocusBack_, &QTimer::timeout, this, [this] { GiveFocusBack(); });
    const auto giveBackLater = [this] { giveFocusBack_.start(); };
    connect(&menuBar_, &QMenuBar::triggered, this, giveBackLater);
    for (QAction* item : menuBar_.actions()) {
        if (QMenu* dropDown = item->menu()) {
            connect(dropDown, &QMenu::aboutToHide, this, giveBackLater);
        }
    }
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return false;
    }
    if (forwarding_) {
        // A key handed on below: it may be ignored and climb to the window, where it ends.
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (MenuIsOpen()) {
        return KeyForOpenMenu(*watched, *event);
    }
    // The window's menu shortcuts (F5, Ctrl+Q) were served before a key-down gets here, and
    // events bound for the widgets of other windows are theirs.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_) {
        return false;
    }
    // A held key repeats its key-down only; the handlers expect one key-up, at the real release.
    if (desktop::IsRepeatedRelease(key)) {
        return true;
    }
    HandToKeyHandlers(key);
    OpenMenuFromKeyboard(key);
    // Consumed here, so the menu bar never takes the arrows and no event is seen twice on its
    // way up through the parents.
    return true;
}

bool KeyPreview::KeyForOpenMenu(QObject& watched, QEvent& event) {
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (key.type() == QEvent::KeyRelease) {
        // The menu takes the key-downs it needs, but a key-up is the game's all the same: a
        // charge whose Ctrl is let go over an open menu is judged as it would be without one,
        // and F10, which opened the menu on its key-down, sees its key-up. Taken at its first
        // receiver and handed on from here, so that its climb through the parents is not seen
        // again.
        if (!desktop::IsRepeatedRelease(key)) {
            HandToKeyHandlers(key);
        }
        HandOn(watched, event);
        return true;
    }
    // While a menu is open every key-down is the menu's: the arrows move between and into the
    // menus, Enter chooses. An open drop-down hands the arrows it cannot use to the menu bar,
    // which is a widget of this window: they must not turn the player on their way.
    const bool dropDownOpen = QApplication::activePopupWidget() != nullptr;
    if (dropDownOpen && key.key() == Qt::Key_Escape) {
        // One Escape gives the keys back to the game, rather than leaving the menu bar
        // highlighted and holding the keyboard as the toolkit would.
        CloseMenus();
        return true;
    }
    const bool sideways = key.key() == Qt::Key_Left || key.key() == Qt::Key_Right;
    if (dropDownOpen && &watched == &menuBar_ && sideways) {
        // A drop-down hands the bar the arrows it has no use for. The bar would open the next
        // menu on its first item, and a screen reader would say that item and never the menu
        // reached; opened as F10 opens one, it is the menu's name that is said.
        MoveAlongBar(key.key() == Qt::Key_Right ? 1 : -1);
        return true;
    }
    if (!dropDownOpen && &watched != &menuBar_) {
        // An item of the bar itself is highlighted (ヘルプ has no drop-down) while the window
        // keeps the focus: the bar takes the keys all the same.
        HandOn(menuBar_, event);
        return true;
    }
    // On its way as the toolkit sends it: the drop-down hands some keys on to the bar, which
    // must meet this filter again.
    return false;
}

void KeyPreview::HandToKeyHandlers(const QKeyEvent& key) {
    const rules::KeyCode code = desktop::VirtualKeyOf(key);
    const rules::Modifiers modifiers = translation_.ModifiersOf(key);
    desktop::ReportErrors([&] {
        if (key.type() == QEvent::KeyPress) {
            keys_.FormKeyDown(code, modifiers);
        } else {
            keys_.FormKeyUp(code, modifiers);
        }
    });
}

void KeyPreview::HandOn(QObject& receiver, QEvent& event) {
    forwarding_ = true;
    QCoreApplication::sendEvent(&receiver, &event);
    forwarding_ = false;
}

bool KeyPreview::MenuIsOpen() const {
    // An item the pointer merely rests on is highlighted too, but takes no keys: only one the
    // keyboard reached, with the focus on the bar.
    const bool barHoldsTheKeys =
        menuBar_.activeAction() != nullptr && window_.focusWidget() == &menuBar_;
    return QApplication::activePopupWidget() != nullptr || barHoldsTheKeys;
}

void KeyPreview::CloseMenus() {
    // Each drop-down closed hands the keyboard to the one below it; the number of open menus
    // bounds the loop should one refuse to close.
    for (int open = 0; open < kMaxOpenMenus; ++open) {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr) {
            break;
        }
        popup->close();
    }
    if (menuBar_.activeAction() != nullptr) {
        // Closing the drop-downs normally clears the bar too; an Escape of its own clears it
        // without leaving it waiting for the next drop-down.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        HandOn(menuBar_, escape);
    }
    altAlone_ = false;
    GiveFocusBack();
}

void KeyPreview::MoveAlongBar(int step) {
    const QList<QAction*> items = menuBar_.actions();
    const auto count = items.size();
    qsizetype index = items.indexOf(menuBar_.activeAction());
    for (qsizetype tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        QAction* item = items.at(index);
        if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
            menuBar_.setActiveAction(item);
            return;
        }
    }
}

void KeyPreview::GiveFocusBack() {
    if (MenuIsOpen()) {
        return;
    }
    if (!window_.isActiveWindow()) {
        // A platform that made the closed drop-down the active window hands activation back.
        window_.activateWindow();
    }
    if (window_.focusWidget() != &window_) {
        window_.setFocus(Qt::MenuBarFocusReason);
    }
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
        // The bar holds the focus while its menus are open, as a keyboard user expects: moving
        // between drop-downs then never hands the focus to the window and back, which a screen
        // reader would announce instead of the menu reached.
        menuBar_.setFocus(Qt::MenuBarFocusReason);
        menuBar_.setActiveAction(menuBar_.actions().first());
    }
}

}  // namespace game
