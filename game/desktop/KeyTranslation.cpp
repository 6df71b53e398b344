// Turns the toolkit's key events into the virtual-key codes and modifier sets the rules use.
#include "KeyTranslation.h"

namespace desktop {
namespace {

// Maps a Qt key event to one numeric key code and a set of held modifiers, keeping no state
// between events. VirtualKeyOf tries the keypad table first when the event is flagged as coming
// from the keypad, and falls back to the main table when that gives 0. The same Qt key can
// therefore yield two codes: Left is kNumpad0 + 4 = 100 on the keypad and kLeft elsewhere.
// KeyPreview drops repeated releases first, then passes code and modifiers to the key handlers.
constexpr rules::KeyCode kNumpad0 = 96;

// Keypad keys as they arrive with NumLock off, in the order of the digits they carry.
rules::KeyCode KeypadCodeOf(int key) {
    switch (key) {
        case Qt::Key_Insert:
            return kNumpad0 + 0;
        case Qt::Key_End:
            return kNumpad0 + 1;
        case Qt::Key_Down:
            return kNumpad0 + 2;
        case Qt::Key_PageDown:
            return kNumpad0 + 3;
        case Qt::Key_Left:
            return kNumpad0 + 4;
        case Qt::Key_Clear:
            return kNumpad0 + 5;
        case Qt::Key_Right:
            return kNumpad0 + 6;
        case Qt::Key_Home:
            return kNumpad0 + 7;
        case Qt::Key_Up:
            return kNumpad0 + 8;
        case Qt::Key_PageUp:
            return kNumpad0 + 9;
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        // The decimal key arrives as Period or, with NumLock off, as Delete; both must give one
        // code.
        case Qt::Key_Period:
        case Qt::Key_Delete:
            return 110;
        case Qt::Key_Slash:
            return 111;
        case Qt::Key_Enter:
            return 13;
        default:
            break;
    }
    // With NumLock on the digits arrive as themselves and get the codes of the cases above: 7
    // gives 96 + 7 = 103, the same as Home.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<rules::KeyCode>(kNumpad0 + (key - Qt::Key_0));
    }
    // 0 means "not a keypad key" and sends VirtualKeyOf on to the main table.
    return 0;
}

rules::KeyCode MainKeyCodeOf(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<rules::KeyCode>(key);  // Qt uses the same codes here
    }
    // Relies on Qt numbering F1 to F24 without gaps: F10 gives 112 + 9 = 121.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return static_cast<rules::KeyCode>(112 + (key - Qt::Key_F1));
    }
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Backtab, though it is the same physical key.
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return rules::keys::kSpace;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return rules::keys::kLeft;
        case Qt::Key_Up:
            return rules::keys::kUp;
        case Qt::Key_Right:
            return rules::keys::kRight;
        case Qt::Key_Down:
            return rules::keys::kDown;
        case Qt::Key_Print:
            return 44;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Meta:
            return 91;
        case Qt::Key_Menu:
            return 93;
        case Qt::Key_NumLock:
            return 144;
        case Qt::Key_ScrollLock:
            return 145;
        // Keys without an entry give 0, which KeyPreview still hands to the handlers like any
        // other code.
        default:
            return 0;
    }
}

}  // namespace

rules::KeyCode VirtualKeyOf(const QKeyEvent& event) {
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        const rules::KeyCode code = KeypadCodeOf(event.key());
        // A flagged key missing from the keypad table, such as NumLock, still gets its main code,
        // here 144.
        if (code != 0) {
            return code;
        }
    }
    return MainKeyCodeOf(event.key());
}

rules::Modifiers ModifiersOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers flags = event.modifiers();
    rules::Modifiers modifiers;
    modifiers.Shift = flags.testFlag(Qt::ShiftModifier);
    modifiers.Ctrl = flags.testFlag(Qt::ControlModifier);
    modifiers.Alt = flags.testFlag(Qt::AltModifier);

    // Platform plugins disagree on whether a modifier key's own event already counts it; the
    // key itself settles it: held after its key-down, released after its key-up.
    const bool down = event.type() == QEvent::KeyPress;
    // Only the flag of the event's own key is overridden: letting go of Shift while Ctrl is held
    // gives Shift false and leaves Ctrl as the event reported it.
    switch (event.key()) {
        case Qt::Key_Shift:
            modifiers.Shift = down;
            break;
        case Qt::Key_Control:
            modifiers.Ctrl = down;
            break;
        case Qt::Key_Alt:
            modifiers.Alt = down;
            break;
        default:
            break;
    }
    return modifiers;
}

// Holding a key can produce release events marked as auto-repeat; the real release is not marked,
// so it gives false here and reaches the handlers. Repeated key-downs give false too.
bool IsRepeatedRelease(const QKeyEvent& event) {
    return event.type() == QEvent::KeyRelease && event.isAutoRepeat();
}

}  // namespace desktop
