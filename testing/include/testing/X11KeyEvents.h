// Key events of the two Ctrl and two Shift keys as the X11 platform plugin delivers them.
#pragma once

#include <QKeyEvent>

namespace desktop::test {

struct X11Key {
    int qtKey;
    quint32 keycode;  // the evdev key code X reports, the event's native scan code
    quint32 keysym;   // the event's native virtual key
};

inline constexpr X11Key kControlL{Qt::Key_Control, 37, 0xffe3};
inline constexpr X11Key kControlR{Qt::Key_Control, 105, 0xffe4};
inline constexpr X11Key kShiftL{Qt::Key_Shift, 50, 0xffe1};
inline constexpr X11Key kShiftR{Qt::Key_Shift, 62, 0xffe2};

// X reports the modifier state from before the event, and Qt passes it on as the event's state.
inline QKeyEvent X11KeyEvent(QEvent::Type type, const X11Key& key, Qt::KeyboardModifiers before) {
    const quint32 mask = (before.testFlag(Qt::ShiftModifier) ? 1u : 0u) |
                         (before.testFlag(Qt::ControlModifier) ? 4u : 0u);
    return QKeyEvent(type, key.qtKey, before, key.keycode, key.keysym, mask);
}

}  // namespace desktop::test
