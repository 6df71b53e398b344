// Checks that the game's key handlers get the modifier state as the keyboard holds it.
#include <QCoreApplication>
#include <QKeyEvent>

#include "GameWindowFixture.h"
#include "testing/X11KeyEvents.h"

namespace game::testing {
namespace {

// A charge begun with Ctrl goes on when one of two held Ctrl keys is let go, as X11 delivers the
// events, and ends with the release of the other; with Ctrl and both Shift keys held, letting go
// of one Shift leaves Shift held, so that key-up ends the charge.
TEST_F(GameWindowTest, OneOfTwoHeldModifierKeysReleasedKeepsItHeld) {
    using desktop::test::kControlL;
    using desktop::test::kControlR;
    CreateForm();
    ShowAndActivate();
    const auto send = [&](QEvent::Type type, const desktop::test::X11Key& key,
                          Qt::KeyboardModifiers before) {
        QKeyEvent event = desktop::test::X11KeyEvent(type, key, before);
        QCoreApplication::sendEvent(form.get(), &event);
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;

    send(QEvent::KeyPress, kControlL, Qt::NoModifier);
    send(QEvent::KeyPress, kControlR, ctrl);
    ASSERT_TRUE(form->keys().charge().Charging());
    send(QEvent::KeyRelease, kControlL, ctrl);
    EXPECT_TRUE(form->keys().charge().Charging()) << "the right Ctrl is still down";
    send(QEvent::KeyRelease, kControlR, ctrl);
    EXPECT_FALSE(form->keys().charge().Charging());

    // Both Shift keys held besides Ctrl: letting go of one leaves {Shift, Ctrl}, which is not
    // Ctrl alone, so that key-up ends the charge.
    send(QEvent::KeyPress, kControlL, Qt::NoModifier);
    send(QEvent::KeyPress, desktop::test::kShiftL, ctrl);
    send(QEvent::KeyPress, desktop::test::kShiftR, ctrl | shift);
    ASSERT_TRUE(form->keys().charge().Charging());
    send(QEvent::KeyRelease, desktop::test::kShiftR, ctrl | shift);
    EXPECT_FALSE(form->keys().charge().Charging()) << "the left Shift is still down";
}

}  // namespace
}  // namespace game::testing
