// Sees every key event of one window before the widget that has the focus, and hands it over to
// the game's key handlers; no widget of the window gets a key for itself.
#pragma once

#include <QKeyEvent>
#include <QMenuBar>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include "desktop/KeyTranslation.h"
#include "rules/KeyHandling.h"

namespace game {

class KeyPreview : public QObject {
public:
    // Watches the whole application, so the focused child does not matter. The menu bar opens
    // from the keyboard as on the desktop: Alt pressed and released alone, or F10.
    KeyPreview(QWidget& window, rules::KeyHandling& keys, QMenuBar& menuBar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The menu bar and the drop-downs below it, at most.
    static constexpr int kMaxOpenMenus = 4;

    // A drop-down is open, or the menu bar holds the focus and a highlighted item.
    bool MenuIsOpen() const;
    // A key event while a menu is open: key-downs are the menu's, key-ups go to both. The
    // modifier record misses the key-downs; the state the next key carries mends it.
    bool KeyForOpenMenu(QObject& watched, QEvent& event);
    // FormKeyDown or FormKeyUp, with the key's code and the modifiers held.
    void HandToKeyHandlers(const QKeyEvent& key);
    // Delivers the key event to the receiver, and up its parents, with this filter aside.
    void HandOn(QObject& receiver, QEvent& event);
    // Closes every open menu and gives the keys back to the window, nothing highlighted.
    void CloseMenus();
    // Highlights the next item of the bar in that direction, round the ends, and opens its
    // drop-down with nothing in it highlighted.
    void MoveAlongBar(int step);
    // The window takes the focus back from the menu bar once no menu is open.
    void GiveFocusBack();
    void OpenMenuFromKeyboard(const QKeyEvent& key);

    QWidget& window_;
    rules::KeyHandling& keys_;
    QMenuBar& menuBar_;
    desktop::KeyTranslation translation_;
    bool altAlone_ = false;    // Alt is down and no other key was pressed since
    bool forwarding_ = false;  // a key is being handed on by HandOn
    QTimer giveFocusBack_;
};

}  // namespace game
