// Checks that toolkit key events become the virtual-key codes and modifier sets the rules expect.
#include <gtest/gtest.h>

#include "desktop/KeyTranslation.h"
#include "testing/X11KeyEvents.h"

namespace {

struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers flags;
    rules::KeyCode expected;
};

// Every key the game's key map knows, on the main keys and on the keypad with NumLock on or off.
TEST(KeyTranslation, MapsKeysToVirtualKeyCodes) {
    const KeyCase cases[] = {
        {Qt::Key_Space, Qt::NoModifier, 32},        {Qt::Key_Left, Qt::NoModifier, 37},
        {Qt::Key_Up, Qt::NoModifier, 38},           {Qt::Key_Right, Qt::NoModifier, 39},
        {Qt::Key_Down, Qt::NoModifier, 40},         {Qt::Key_2, Qt::KeypadModifier, 98},
        {Qt::Key_4, Qt::KeypadModifier, 100},       {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_6, Qt::KeypadModifier, 102},       {Qt::Key_8, Qt::KeypadModifier, 104},
        {Qt::Key_Down, Qt::KeypadModifier, 98},     {Qt::Key_Left, Qt::KeypadModifier, 100},
        {Qt::Key_Clear, Qt::KeypadModifier, 101},   {Qt::Key_Right, Qt::KeypadModifier, 102},
        {Qt::Key_Up, Qt::KeypadModifier, 104},      {Qt::Key_5, Qt::NoModifier, 53},
        {Qt::Key_Q, Qt::ControlModifier, 81},       {Qt::Key_F5, Qt::NoModifier, 116},
        {Qt::Key_Control, Qt::ControlModifier, 17}, {Qt::Key_Shift, Qt::ShiftModifier, 16},
        {Qt::Key_Alt, Qt::AltModifier, 18},         {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_Return, Qt::NoModifier, 13},       {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_yen, Qt::NoModifier, 0},
    };
    for (const KeyCase& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.flags);
        EXPECT_EQ(desktop::VirtualKeyOf(event), c.expected) << "Qt key 0x" << std::hex << c.qtKey;
    }
}

struct ModifierCase {
    QEvent::Type type;
    int qtKey;
    Qt::KeyboardModifiers flags;
    rules::Modifiers expected;
};

// A modifier key's own press counts it and its release does not, whatever the event's flags say.
TEST(KeyTranslation, DerivesModifiersFromTheKeyAndTheFlags) {
    const rules::Modifiers none;
    const rules::Modifiers ctrl{.Ctrl = true};
    const rules::Modifiers shift{.Shift = true};
    const rules::Modifiers shiftCtrl{.Shift = true, .Ctrl = true};
    const rules::Modifiers ctrlAlt{.Ctrl = true, .Alt = true};
    const ModifierCase cases[] = {
        // Ctrl's own press, as X11 reports it (flag set) and as other plugins may (flag unset).
        {QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, ctrl},
        {QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, ctrl},
        // Ctrl's own release, with or without the flag still set.
        {QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, none},
        {QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, none},
        // Releasing Ctrl while Shift stays held.
        {QEvent::KeyRelease, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier, shift},
        // Pressing Ctrl while Shift is held.
        {QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier, shiftCtrl},
        // Other keys take the flags as they are.
        {QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier, ctrl},
        {QEvent::KeyRelease, Qt::Key_Left, Qt::ControlModifier, ctrl},
        {QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier | Qt::AltModifier, ctrlAlt},
        {QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, none},
        {QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, none},
    };
    for (const ModifierCase& c : cases) {
        desktop::KeyTranslation translation;
        const QKeyEvent event(c.type, c.qtKey, c.flags);
        const rules::Modifiers got = translation.ModifiersOf(event);
        EXPECT_EQ(got, c.expected)
            << "Qt key 0x" << std::hex << c.qtKey << " type " << c.type << " shift " << got.Shift
            << " ctrl " << got.Ctrl << " alt " << got.Alt;
    }
}

// Auto-repeated releases are dropped; repeated presses and real releases are kept.
TEST(KeyTranslation, SpotsRepeatedReleases) {
    const QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, QString(),
                                  true);
    const QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, QString(), true);
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_TRUE(desktop::IsRepeatedRelease(repeatRelease));
    EXPECT_FALSE(desktop::IsRepeatedRelease(repeatPress));
    EXPECT_FALSE(desktop::IsRepeatedRelease(release));
}

struct HeldKeyStep {
    const char* what;
    QEvent::Type type;
    desktop::test::X11Key key;
    Qt::KeyboardModifiers before;  // the state X reports: as it was before the event
    rules::Modifiers expected;
};

// With both keys of a pair held, releasing one leaves its modifier held, as the keyboard is:
// the key-up of one Ctrl carries {Ctrl} while the other is down; likewise for Shift.
TEST(KeyTranslation, OneOfTwoHeldModifierKeysReleasedLeavesItHeld) {
    using desktop::test::kControlL;
    using desktop::test::kControlR;
    using desktop::test::kShiftL;
    using desktop::test::kShiftR;
    const rules::Modifiers none;
    const rules::Modifiers ctrl{.Ctrl = true};
    const rules::Modifiers shift{.Shift = true};
    const rules::Modifiers shiftCtrl{.Shift = true, .Ctrl = true};
    constexpr auto kRelease = QEvent::KeyRelease;
    constexpr auto kPress = QEvent::KeyPress;
    const Qt::KeyboardModifiers noFlags = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrlFlag = Qt::ControlModifier;
    const Qt::KeyboardModifiers shiftFlag = Qt::ShiftModifier;
    const HeldKeyStep steps[] = {
        {"left Ctrl down", kPress, kControlL, noFlags, ctrl},
        {"right Ctrl down too", kPress, kControlR, ctrlFlag, ctrl},
        {"left Ctrl up, right still down", kRelease, kControlL, ctrlFlag, ctrl},
        {"right Ctrl up", kRelease, kControlR, ctrlFlag, none},
        {"right Ctrl down", kPress, kControlR, noFlags, ctrl},
        {"left Ctrl down too", kPress, kControlL, ctrlFlag, ctrl},
        {"right Ctrl up, left still down", kRelease, kControlR, ctrlFlag, ctrl},
        {"left Ctrl up", kRelease, kControlL, ctrlFlag, none},
        {"left Shift down", kPress, kShiftL, noFlags, shift},
        {"right Shift down too", kPress, kShiftR, shiftFlag, shift},
        {"Ctrl down with both Shifts", kPress, kControlL, shiftFlag, shiftCtrl},
        {"right Shift up, left still down", kRelease, kShiftR, shiftFlag | ctrlFlag, shiftCtrl},
        {"left Shift up", kRelease, kShiftL, shiftFlag | ctrlFlag, ctrl},
        {"Ctrl up", kRelease, kControlL, ctrlFlag, none},
        // A right Ctrl released in another window: X's state at the next press says none is
        // down, so the left one's release ends Ctrl.
        {"right Ctrl down, its release unseen", kPress, kControlR, noFlags, ctrl},
        {"left Ctrl down, nothing held before", kPress, kControlL, noFlags, ctrl},
        {"left Ctrl up", kRelease, kControlL, ctrlFlag, none},
    };
    desktop::KeyTranslation translation;
    for (const HeldKeyStep& step : steps) {
        const QKeyEvent event = desktop::test::X11KeyEvent(step.type, step.key, step.before);
        const rules::Modifiers got = translation.ModifiersOf(event);
        EXPECT_EQ(got, step.expected)
            << step.what << ": shift " << got.Shift << " ctrl " << got.Ctrl << " alt " << got.Alt;
    }
}

// Each window follows the modifier keys it was shown: both Ctrl keys held in one window leave
// the other's record empty, so the release of one of them there ends Ctrl.
TEST(KeyTranslation, EachTranslationKeepsItsOwnHeldKeys) {
    using desktop::test::kControlL;
    using desktop::test::kControlR;
    desktop::KeyTranslation first;
    desktop::KeyTranslation second;
    const auto event = [](QEvent::Type type, const desktop::test::X11Key& key,
                          Qt::KeyboardModifiers before) {
        return desktop::test::X11KeyEvent(type, key, before);
    };
    first.ModifiersOf(event(QEvent::KeyPress, kControlL, Qt::NoModifier));
    first.ModifiersOf(event(QEvent::KeyPress, kControlR, Qt::ControlModifier));

    EXPECT_FALSE(
        second.ModifiersOf(event(QEvent::KeyRelease, kControlL, Qt::ControlModifier)).Ctrl);
    EXPECT_TRUE(first.ModifiersOf(event(QEvent::KeyRelease, kControlL, Qt::ControlModifier)).Ctrl)
        << "the right Ctrl is still down in the first window";
}

}  // namespace
