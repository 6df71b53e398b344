// Checks the game window as a screen reader reads it: a frame with a status bar, the message
// panel spoken as it is set, and a menu that keeps every key while it is open.
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include "GameWindowFixture.h"
#include "testing/SpokenNotices.h"

namespace game::testing {
namespace {

using desktop::testing::FindAccessible;
using desktop::testing::SpokenNotices;

QStringList ChildNames(QAccessibleInterface* parent, QAccessible::Role role) {
    QStringList names;
    for (int index = 0; index < parent->childCount(); ++index) {
        QAccessibleInterface* child = parent->child(index);
        EXPECT_EQ(child->role(), role);
        names.append(child->text(QAccessible::Name));
    }
    return names;
}

// The window is a frame named by its caption; its status bar holds the four panels, each a
// label named by what it shows, and follows what the game writes there.
TEST_F(GameWindowTest, WindowIsAFrameWithAStatusBarOfFourLabels) {
    CreateForm();
    ShowAndActivate();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("ズモバスタ－"));

    QAccessibleInterface* bar = FindAccessible(window, QAccessible::StatusBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->object(), &form->StBar());
    EXPECT_EQ(ChildNames(bar, QAccessible::StaticText), (QStringList{"", "X = ", "Y =", ""}));

    form->SetMessage("You Lose. Please try again.");
    form->SetCoords("X = 1", "Y = -1");
    EXPECT_EQ(ChildNames(bar, QAccessible::StaticText),
              (QStringList{"You Lose. Please try again.", "X = 1", "Y = -1", ""}));
}

// Every non-empty text set in the message panel is announced once as it is set: the shout of a
// miss, the win and the loss; emptying the panel and the coordinates of every move say nothing.
TEST_F(GameWindowTest, MessagePanelIsAnnouncedOnceAndCoordinatesNever) {
    struct SpokenCase {
        const char* what;
        rules::Position start;
        Qt::Key key;
        QStringList said;
    };
    const SpokenCase cases[] = {
        {"a turn", {2, 2}, Qt::Key_Left, {}},
        {"a step", {2, 2}, Qt::Key_Up, {}},
        {"a miss", {2, 2}, Qt::Key_Space, {QStringLiteral("死ねズモ")}},
        {"a win", {4, 3}, Qt::Key_Space, {QStringLiteral("Congratulations! Please try again.")}},
        {"a loss", {4, 3}, Qt::Key_Up, {QStringLiteral("You Lose. Please try again.")}},
    };
    for (const SpokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreateForm();
        ShowAndActivate();
        SpokenNotices spoken(*form);
        ASSERT_TRUE(spoken.found());
        QTest::keyClick(form.get(), Qt::Key_F5);
        form->grid().setPosition(c.start);
        ASSERT_EQ(spoken.take(), QStringList{}) << "a start clears the panel and says nothing";

        QTest::keyClick(form.get(), c.key);

        EXPECT_EQ(spoken.take(), c.said);
        form.reset();
    }
}

// Before the window is shown there is no one to tell, and showing it says nothing by itself.
TEST_F(GameWindowTest, NothingIsAnnouncedBeforeTheWindowIsShown) {
    CreateForm();
    SpokenNotices spoken(*form);
    ASSERT_TRUE(spoken.found());
    form->SetMessage("You Lose. Please try again.");
    ShowAndActivate();
    EXPECT_EQ(spoken.take(), QStringList{});
    EXPECT_EQ(Panel(0), QStringLiteral("You Lose. Please try again."));
}

// The option items are exposed as choices: radio buttons of their menu, the marked one checked.
TEST_F(GameWindowTest, OptionItemsAreRadioItems) {
    CreateForm();
    Item("K7")->trigger();
    auto* movement = form->findChild<QMenu*>(QStringLiteral("K4"));
    ASSERT_NE(movement, nullptr);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(movement);
    ASSERT_EQ(menu->childCount(), 3);
    const bool checked[] = {false, true, false};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        QAccessibleInterface* item = menu->child(index);
        EXPECT_EQ(item->role(), QAccessible::RadioButton);
        EXPECT_EQ(menu->indexOfChild(item), index);
        EXPECT_TRUE(item->state().checkable);
        EXPECT_EQ(item->state().checked, checked[index]);
        EXPECT_EQ(item->parent()->object(), movement);
    }
    EXPECT_EQ(menu->child(0)->text(QAccessible::Name), QStringLiteral("動かない"));

    // Pressing it through the screen reader chooses it, as a click does.
    menu->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(Item("K8")->isChecked());
    EXPECT_FALSE(Item("K7")->isChecked());
    EXPECT_EQ(form->Timer1().interval(), 1000);
}

// The listening choice is reached by keys alone, as a screen-reader user reaches it: F10, Right
// to the options, Up to the last submenu, Right into it, Down to "one ear", Enter. Its items are
// radio buttons that say which is marked, and the choice is heard at once.
TEST_F(GameWindowTest, TheListeningChoiceIsReachedByKeysAndSaysItsState) {
    CreateForm();
    ShowAndActivate();
    QTest::keyClick(form.get(), Qt::Key_F10);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QWidget* dropDown = QApplication::activePopupWidget();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->objectName(), QStringLiteral("K3"));
    QTest::keyClick(dropDown, Qt::Key_Up);     // from nothing highlighted to the last: 聞き方
    QTest::keyClick(dropDown, Qt::Key_Right);  // into it, on 両耳
    dropDown = QApplication::activePopupWidget();
    ASSERT_NE(dropDown, nullptr);
    ASSERT_EQ(dropDown->objectName(), QStringLiteral("K25"));

    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(dropDown);
    ASSERT_EQ(menu->childCount(), 2);
    const QString names[] = {QStringLiteral("両耳"), QStringLiteral("片耳")};
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        QAccessibleInterface* item = menu->child(index);
        EXPECT_EQ(item->role(), QAccessible::RadioButton);
        EXPECT_EQ(item->text(QAccessible::Name), names[index]);
        EXPECT_TRUE(item->state().checkable);
        EXPECT_EQ(item->state().checked, index == 0);
    }
    soundLog.calls.clear();
    QTest::keyClick(dropDown, Qt::Key_Down);  // 片耳
    QTest::keyClick(dropDown, Qt::Key_Return);
    EXPECT_TRUE(Item("K27")->isChecked());
    EXPECT_FALSE(Item("K26")->isChecked());
    EXPECT_TRUE(menu->child(1)->state().checked);
    EXPECT_FALSE(menu->child(0)->state().checked);
    EXPECT_EQ(soundLog.calls, (std::vector<std::string>{"OneEar 1", "Volume 0"}));
}

// While a menu is open every key is the menu's: F10 then Right moves to the options menu
// without turning the player, the arrows and Enter choose an option, and no key of it reaches
// the game's key handlers (which would have emptied the message panel). The choice gives the
// keys back to the window with nothing highlighted.
TEST_F(GameWindowTest, AnOpenMenuKeepsEveryKeyFromTheGame) {
    CreateForm();
    ShowAndActivate();
    QTest::keyClick(form.get(), Qt::Key_F5);
    form->grid().setPosition({2, 1});

    QTest::keyClick(form.get(), Qt::Key_F10);
    QWidget* dropDown = QApplication::activePopupWidget();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->objectName(), QStringLiteral("K1"));
    form->SetMessage("marker");  // F10 itself went to FormKeyDown before the menu opened

    QTest::keyClick(dropDown, Qt::Key_Right);
    dropDown = QApplication::activePopupWidget();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->objectName(), QStringLiteral("K3"));
    EXPECT_EQ(form->grid().position(), (rules::Position{2, 1})) << "the player turned";

    EXPECT_EQ(static_cast<QMenu*>(dropDown)->activeAction(), nullptr)
        << "the menu reached, not its first item, is what a screen reader should say";
    QTest::keyClick(dropDown, Qt::Key_Down);   // ズモの移動
    QTest::keyClick(dropDown, Qt::Key_Down);   // ズモの座標表示
    QTest::keyClick(dropDown, Qt::Key_Right);  // into it, on する
    dropDown = QApplication::activePopupWidget();
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->objectName(), QStringLiteral("K5"));
    QTest::keyClick(dropDown, Qt::Key_Down);  // しない
    QTest::keyClick(dropDown, Qt::Key_Return);

    EXPECT_TRUE(Item("K12")->isChecked());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(form->MainMenu1().activeAction(), nullptr);
    EXPECT_EQ(Panel(0), QStringLiteral("marker")) << "a menu key reached FormKeyDown";
    EXPECT_EQ(form->grid().position(), (rules::Position{2, 1}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->focusWidget() == form.get(); }, 5000))
        << "the menu bar kept the focus";

    // The keys are the game's again.
    QTest::keyClick(form.get(), Qt::Key_Left);
    EXPECT_EQ(Panel(0), QStringLiteral(""));
    EXPECT_NE(form->grid().position(), (rules::Position{2, 1}));
}

// One Escape closes every open menu, leaves nothing highlighted and gives the keys back to the
// game; neither Escape nor the keys before it reach the key handlers. A highlighted item on the
// bar itself (ヘルプ, no drop-down) takes the keys as well.
TEST_F(GameWindowTest, EscapeGivesTheKeysBackWithNothingHighlighted) {
    struct EscapeCase {
        const char* what;
        std::vector<Qt::Key> keys;  // after F10
    };
    const EscapeCase cases[] = {
        {"from the system menu", {}},
        {"from a submenu", {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right}},
        {"from help on the bar", {Qt::Key_Right, Qt::Key_Right}},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreateForm();
        ShowAndActivate();
        QTest::keyClick(form.get(), Qt::Key_F5);
        form->grid().setPosition({2, 1});
        QTest::keyClick(form.get(), Qt::Key_F10);
        form->SetMessage("marker");
        for (Qt::Key key : c.keys) {
            QWidget* target = QApplication::activePopupWidget();
            QTest::keyClick(target != nullptr ? target : form.get(), key);
        }
        EXPECT_NE(form->MainMenu1().activeAction(), nullptr);

        QWidget* target = QApplication::activePopupWidget();
        QTest::keyClick(target != nullptr ? target : form.get(), Qt::Key_Escape);

        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(form->MainMenu1().activeAction(), nullptr);
        EXPECT_EQ(Panel(0), QStringLiteral("marker")) << "a menu key reached FormKeyDown";
        EXPECT_EQ(form->grid().position(), (rules::Position{2, 1}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->focusWidget() == form.get(); }, 5000))
            << "the menu bar kept the focus";
        QTest::keyClick(form.get(), Qt::Key_Up);
        EXPECT_EQ(Panel(0), QStringLiteral("")) << "the keys are not the game's again";
        form.reset();
    }
}

// A pointer resting on the menu bar highlights an item there, but the keys stay the game's.
TEST_F(GameWindowTest, APointerOnTheMenuBarTakesNoKeys) {
    CreateForm();
    ShowAndActivate();
    QMenuBar& bar = form->MainMenu1();
    const QPointF onSystem = bar.actionGeometry(bar.actions().first()).center();
    QMouseEvent move(QEvent::MouseMove, onSystem, bar.mapToGlobal(onSystem), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    ASSERT_NE(bar.activeAction(), nullptr) << "the pointer highlights the item it rests on";
    QTest::keyClick(form.get(), Qt::Key_F5);
    form->grid().setPosition({2, 1});
    form->SetMessage("marker");

    QTest::keyClick(form.get(), Qt::Key_Left);

    EXPECT_EQ(Panel(0), QStringLiteral(""));
    EXPECT_NE(form->grid().position(), (rules::Position{2, 1}));
}

}  // namespace
}  // namespace game::testing
