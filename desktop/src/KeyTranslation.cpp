// Turns the toolkit's key events into the virtual-key codes and modifier sets the rules use.
#include "desktop/KeyTranslation.h"

namespace desktop {
namespace {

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
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<rules::KeyCode>(kNumpad0 + (key - Qt::Key_0));
    }
    return 0;
}

// Tells the physical keys apart: the scan code, or the platform's key symbol where there is none
// (both Ctrl keys have the same Qt key code).
std::uint32_t KeyIdentity(const QKeyEvent& event) {
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : event.nativeVirtualKey();
}

rules::KeyCode MainKeyCodeOf(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return static_cast<rules::KeyCode>(key);  // Qt uses the same codes here
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return static_cast<rules::KeyCode>(112 + (key - Qt::Key_F1));
    }
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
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
        default:
            return 0;
    }
}

}  // namespace

rules::KeyCode VirtualKeyOf(const QKeyEvent& event) {
    if (event.modifiers().testFlag(Qt::KeypadModifier)) {
        const rules::KeyCode code = KeypadCodeOf(event.key());
        if (code != 0) {
            return code;
        }
    }
    return MainKeyCodeOf(event.key());
}

rules::Modifiers KeyTranslation::ModifiersOf(const QKeyEvent& event) {
    // The state as the event carries it: QKeyEvent::modifiers() flips a modifier key's own flag,
    // which hides whether the other key of the pair was down.
    const Qt::KeyboardModifiers flags = static_cast<const QInputEvent&>(event).modifiers();
    rules::Modifiers modifiers;
    modifiers.Shift = flags.testFlag(Qt::ShiftModifier);
    modifiers.Ctrl = flags.testFlag(Qt::ControlModifier);
    modifiers.Alt = flags.testFlag(Qt::AltModifier);

    // X11 delivers the state before the event, so a modifier key's own event cannot tell from
    // it what is held after; the keys themselves settle it: a kind is held after its key-down,
    // and after a key-up only while another key of that kind is still down. An auto-repeated
    // release comes while the key is still held.
    const bool down = event.type() == QEvent::KeyPress || event.isAutoRepeat();
    switch (event.key()) {
        case Qt::Key_Shift:
            modifiers.Shift = held_.Update(HeldModifierKeys::Kind::Shift, KeyIdentity(event), down,
                                           modifiers.Shift);
            break;
        case Qt::Key_Control:
            modifiers.Ctrl = held_.Update(HeldModifierKeys::Kind::Ctrl, KeyIdentity(event), down,
                                          modifiers.Ctrl);
            break;
        case Qt::Key_Alt:
            modifiers.Alt = down;
            break;
        default:
            // Any other key's flags tell what is held; a release the window never saw (it
            // happened in another window) is forgotten here.
            held_.Confirm(HeldModifierKeys::Kind::Shift, modifiers.Shift);
            held_.Confirm(HeldModifierKeys::Kind::Ctrl, modifiers.Ctrl);
            break;
    }
    return modifiers;
}

bool IsRepeatedRelease(const QKeyEvent& event) {
    return event.type() == QEvent::KeyRelease && event.isAutoRepeat();
}

}  // namespace desktop
