// Checks the road of a key: menu shortcuts first, every other key to the game's key handlers.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTest>
#include <functional>

#include "GameWindowFixture.h"

namespace game::testing {
namespace {

const QString kMarker = QStringLiteral("marker");

struct RoutingCase {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool startsAGame;
    bool reachesKeyDown;  // FormKeyDown clears the message panel
    bool closesTheWindow;
};

// F5 alone starts a game and Ctrl+Q alone closes the window, and their key-downs go no further;
// every other combination is an ordinary key for FormKeyDown. The start command is made to fail
// at its first call, so the message panel shows whether FormKeyDown cleared it.
TEST_F(GameWindowTest, ShortcutsAreServedBeforeTheKeyHandlers) {
    const RoutingCase cases[] = {
        {"F5", Qt::Key_F5, Qt::NoModifier, true, false, false},
        {"Ctrl+F5", Qt::Key_F5, Qt::ControlModifier, false, true, false},
        {"Shift+F5", Qt::Key_F5, Qt::ShiftModifier, false, true, false},
        {"Q", Qt::Key_Q, Qt::NoModifier, false, true, false},
        {"Ctrl+Shift+Q", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, false, true, false},
        // The key-down of Ctrl itself reaches FormKeyDown before Q closes the window.
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, false, true, true},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreateForm();
        ShowAndActivate();
        errors.clear();
        log.RejectNext("Stop", "stopped here");
        form->SetMessage(kMarker.toStdString());

        QTest::keyClick(form.get(), c.key, c.modifiers);

        EXPECT_EQ(errors.size(), c.startsAGame ? 1 : 0);
        EXPECT_EQ(Panel(0).isEmpty(), c.reachesKeyDown);
        EXPECT_EQ(form->isVisible(), !c.closesTheWindow);
        form.reset();
    }
}

// Ctrl+Q: Ctrl alone is held when its key-down arrives, so a charge starts, then the window
// closes and saves the options.
TEST_F(GameWindowTest, CtrlQStartsAChargeThenCloses) {
    CreateForm();
    ShowAndActivate();
    QTest::keyPress(form.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(form->keys().charge().Charging());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(StoredOptionLines().size(), 6);
}

// The key-up of F5 reaches FormKeyUp: it ends a running charge, which fires when it lasted
// between two and four seconds.
TEST_F(GameWindowTest, KeyUpOfF5ReachesTheKeyUpHandler) {
    CreateForm();
    ShowAndActivate();
    ticks.Push(1000);  // the charge starts
    ticks.Push(4000);  // held 3000 ms: more than 2000 ...
    ticks.Push(4000);  // ... and less than 4000
    QTest::keyPress(form.get(), Qt::Key_Control);
    ASSERT_TRUE(form->keys().charge().Charging());

    QTest::keyRelease(form.get(), Qt::Key_F5);

    EXPECT_FALSE(form->keys().charge().Charging());
    EXPECT_EQ(Panel(0), QStringLiteral("死ねズモ"));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Effect sinezumo.wav nowait"}));
}

// Key-ups reach FormKeyUp while a menu is open: a charge whose Ctrl is let go over a drop-down
// opened with the pointer is judged as it would be without the menu, and fires after 2500 ms.
// The keys go through the window system, which hands them to the open drop-down.
TEST_F(GameWindowTest, CtrlReleasedOverAnOpenMenuFiresTheCharge) {
    CreateForm();
    ShowAndActivate();
    QWindow* window = form->windowHandle();
    ticks.Push(1000);  // the charge starts
    ticks.Push(3500);  // let go 2500 ms later
    QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(form->keys().charge().Charging());

    QMenuBar& bar = form->MainMenu1();
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier,
                      bar.actionGeometry(bar.actions().first()).center());
    QWidget* dropDown = QApplication::activePopupWidget();
    ASSERT_NE(dropDown, nullptr) << "the click opened no menu";

    QTest::keyRelease(window, Qt::Key_Control, Qt::ControlModifier);

    EXPECT_FALSE(form->keys().charge().Charging());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Effect sinezumo.wav nowait"}));
    EXPECT_EQ(QApplication::activePopupWidget(), dropDown) << "the key-up closed the menu";
    dropDown->close();
}

// F10 opens the menu on its key-down, and its key-up reaches FormKeyUp all the same: it ends a
// charge whose Ctrl was let go where the window did not see it.
TEST_F(GameWindowTest, KeyUpOfF10ReachesTheKeyUpHandler) {
    CreateForm();
    ShowAndActivate();
    QWindow* window = form->windowHandle();
    ticks.Push(1000);
    ticks.Push(3500);
    QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(form->keys().charge().Charging());

    QTest::keyPress(window, Qt::Key_F10);
    ASSERT_EQ(form->MainMenu1().activeAction(), form->MainMenu1().actions().first());
    ASSERT_TRUE(form->keys().charge().Charging()) << "a key-down leaves the charge alone";

    QTest::keyRelease(window, Qt::Key_F10);

    EXPECT_FALSE(form->keys().charge().Charging());
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Effect sinezumo.wav nowait"}));
}

// Whichever widget of the window the key is sent to, and with Alt held too, it reaches
// FormKeyDown: Left turns the player, so the target moves and the cues follow.
TEST_F(GameWindowTest, KeysReachTheHandlersWhicheverWidgetHasThem) {
    CreateForm();
    ShowAndActivate();
    struct Receiver {
        const char* what;
        QWidget* widget;
        Qt::KeyboardModifiers modifiers;
    };
    const Receiver receivers[] = {
        {"window", form.get(), Qt::NoModifier},
        {"menu bar", &form->MainMenu1(), Qt::NoModifier},
        {"status bar", &form->StBar(), Qt::NoModifier},
        {"status panel", form->StBar().findChild<QWidget*>("StBarPanel0"), Qt::NoModifier},
        {"window with Alt", form.get(), Qt::AltModifier},
    };
    for (const Receiver& receiver : receivers) {
        SCOPED_TRACE(receiver.what);
        ASSERT_NE(receiver.widget, nullptr);
        form->grid().setPosition({0, 0});
        log.calls.clear();
        QTest::keyClick(receiver.widget, Qt::Key_Left, receiver.modifiers);
        EXPECT_EQ(form->grid().position(), (rules::Position{8, 0}));
        ASSERT_EQ(log.calls.size(), 2u);
        EXPECT_EQ(log.calls[0].rfind("Balance ", 0), 0u);
        EXPECT_EQ(Panel(1), "X = 4");
        EXPECT_EQ(Panel(2), "Y = -4");
    }
}

// A held key repeats its key-down, which is passed on; its repeated key-ups are dropped, so a
// charge runs on until the real release.
TEST_F(GameWindowTest, AutoRepeatPassesKeyDownsAndDropsKeyUps) {
    CreateForm();
    ShowAndActivate();
    form->grid().setPosition({0, 0});
    QKeyEvent repeatedLeft(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(form.get(), &repeatedLeft);
    EXPECT_EQ(form->grid().position(), (rules::Position{8, 0}));

    QTest::keyPress(form.get(), Qt::Key_Control);
    ASSERT_TRUE(form->keys().charge().Charging());
    QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(form.get(), &repeatedRelease);
    EXPECT_TRUE(form->keys().charge().Charging());
    QTest::keyRelease(form.get(), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_FALSE(form->keys().charge().Charging());
}

// Alt pressed and released alone, or F10, opens the menu from the keyboard; Alt used with
// another key does not, and the keys still reach the key handlers first.
TEST_F(GameWindowTest, AltAloneOrF10OpensTheMenu) {
    struct MenuCase {
        const char* what;
        std::function<void(QWidget*)> keys;
        bool opens;
    };
    const MenuCase cases[] = {
        {"Alt alone",
         [](QWidget* w) {
             QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(w, Qt::Key_Alt, Qt::NoModifier);
         },
         true},
        {"F10", [](QWidget* w) { QTest::keyClick(w, Qt::Key_F10); }, true},
        {"Alt with Left",
         [](QWidget* w) {
             QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier);
             QTest::keyRelease(w, Qt::Key_Alt, Qt::NoModifier);
         },
         false},
        {"Left", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Left); }, false},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreateForm();
        ShowAndActivate();
        form->SetMessage(kMarker.toStdString());
        c.keys(form.get());
        EXPECT_TRUE(Panel(0).isEmpty());  // FormKeyDown saw the key
        EXPECT_EQ(form->MainMenu1().activeAction() == form->MainMenu1().actions().first(), c.opens);
        form.reset();
    }
}

}  // namespace
}  // namespace game::testing
