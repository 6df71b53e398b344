// Sees every key event of one window before the widget that has the focus, and hands it over to
// the game's key handlers; no widget of the window gets a key for itself.
#pragma once

#include <QMenuBar>
#include <QObject>
#include <QWidget>

#include "KeyHandling.h"

namespace game {

class KeyPreview : public QObject {
public:
    // Watches the whole application, so the focused child does not matter. The menu bar opens
    // from the keyboard as on the desktop: Alt pressed and released alone, or F10.
    KeyPreview(QWidget& window, rules::KeyHandling& keys, QMenuBar& menuBar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenMenuFromKeyboard(const QKeyEvent& key);

    QWidget& window_;
    rules::KeyHandling& keys_;
    QMenuBar& menuBar_;
    bool altAlone_ = false;  // Alt is down and no other key was pressed since
};

}  // namespace game
