// Checks the game window's menu: every item's name, caption, place, shortcut, group and mark.
#include <QActionGroup>
#include <QMenuBar>
#include <map>

#include "GameWindowFixture.h"

namespace game::testing {
namespace {

// Outside the range 0 to 4 that the real groups use, so one value can mean both "in no group" and
// "not checkable".
constexpr int kNoGroup = -1;

// One expected menu entry. Both menu tests walk the same table of these: the tree test checks the
// item itself and its place under its parent, the group test only the rows that have a group.
struct ItemRow {
    const char* name;
    const char* caption;
    const char* under;  // "" for the menu bar
    bool isSubmenu;
    // An empty {} is a key sequence without keys, which equals the shortcut of an action that has
    // none.
    QKeySequence shortcut;
    int group;
    bool checked;
};

// The whole tree in menu order.
const ItemRow kTree[] = {
    {"K1", "システム", "", true, {}, kNoGroup, false},
    {"K2", "ゲーム開始", "K1", false, QKeySequence(Qt::Key_F5), kNoGroup, false},
    {"Exit1", "終了", "K1", false, QKeySequence(Qt::CTRL | Qt::Key_Q), kNoGroup, false},
    {"K3", "オプション", "", true, {}, kNoGroup, false},
    {"K4", "ズモの移動", "K3", true, {}, kNoGroup, false},
    {"K6", "動かない", "K4", false, {}, 0, true},
    {"K7", "ちょっぴり動く", "K4", false, {}, 0, false},
    {"K8", "迫り来る", "K4", false, {}, 0, false},
    {"K5", "ズモの座標表示", "K3", true, {}, kNoGroup, false},
    {"K9", "する", "K5", false, {}, 1, true},
    {"K12", "しない", "K5", false, {}, 1, false},
    {"K13", "弾のチャージ", "K3", true, {}, kNoGroup, false},
    {"K14", "不要", "K13", false, {}, 2, true},
    {"K15", "必要", "K13", false, {}, 2, false},
    {"K16", "音の大きさ", "K3", true, {}, kNoGroup, false},
    {"K17", "大きめ", "K16", false, {}, 3, true},
    {"K18", "普通", "K16", false, {}, 3, false},
    {"K19", "小さめ", "K16", false, {}, 3, false},
    {"K25", "聞き方", "K3", true, {}, kNoGroup, false},
    {"K26", "両耳", "K25", false, {}, 4, true},
    {"K27", "片耳", "K25", false, {}, 4, false},
    {"K24", "ヘルプ", "", false, {}, kNoGroup, false},
};

// A submenu appears in its parent as the action made by its QMenu, and the name in the table
// belongs to the QMenu, so the name is read from there.
QString NameOf(const QAction* action) {
    return action->menu() != nullptr ? action->menu()->objectName() : action->objectName();
}

// Every item has its caption, shortcut and mark, and sits in its parent in menu order.
TEST_F(GameWindowTest, MenuTreeHasEveryItemInPlace) {
    CreateForm();
    // Keyed by parent name, with "" for the menu bar. Names are appended in row order, so the
    // order of the table's rows is the order expected in each menu.
    std::map<QString, QStringList> expectedChildren;
    for (const ItemRow& row : kTree) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromLatin1(row.name);
        QAction* action = nullptr;
        if (row.isSubmenu) {
            auto* menu = form->findChild<QMenu*>(name);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->title(), QString::fromUtf8(row.caption));
            action = menu->menuAction();
        } else {
            action = Item(row.name);
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->text(), QString::fromUtf8(row.caption));
            EXPECT_EQ(action->menu(), nullptr);
        }
        EXPECT_EQ(action->shortcut(), row.shortcut);
        EXPECT_EQ(action->isCheckable(), row.group != kNoGroup);
        EXPECT_EQ(action->isChecked(), row.checked);
        expectedChildren[QString::fromLatin1(row.under)] << name;
    }
    for (const auto& [parent, children] : expectedChildren) {
        SCOPED_TRACE(parent.toStdString());
        // The parent lookup needs no null check: each parent in the table has a submenu row of its
        // own, and the loop above has already asserted that its menu exists.
        QList<QAction*> actions = parent.isEmpty() ? form->MainMenu1().actions()
                                                   : form->findChild<QMenu*>(parent)->actions();
        QStringList names;
        for (const QAction* action : actions) {
            names << NameOf(action);
        }
        // Comparing whole lists also fails on an extra item, a missing one or two that are
        // swapped.
        EXPECT_EQ(names, children);
    }
}

// Groups 1 to 4 are exclusive groups of their own; the movement group (0) may be left without a
// mark, as its handlers set all three marks themselves.
TEST_F(GameWindowTest, RadioGroupsAreExclusiveExceptMovement) {
    CreateForm();
    std::map<int, QActionGroup*> groups;
    for (const ItemRow& row : kTree) {
        if (row.group == kNoGroup) {
            continue;
        }
        SCOPED_TRACE(row.name);
        QActionGroup* group = Item(row.name)->actionGroup();
        ASSERT_NE(group, nullptr);
        // ExclusiveOptional allows at most one mark and lets it be cleared, while Exclusive keeps
        // one item marked once there is one.
        EXPECT_EQ(group->exclusionPolicy(), row.group == 0
                                                ? QActionGroup::ExclusionPolicy::ExclusiveOptional
                                                : QActionGroup::ExclusionPolicy::Exclusive);
        // emplace keeps an existing entry, so the first row of a group records its QActionGroup
        // and later rows are compared with it: K6 stores group 0, then K7 and K8 must have the
        // same one.
        auto [known, inserted] = groups.emplace(row.group, group);
        EXPECT_EQ(known->second, group);
    }
    // Counted before the lookups below, because operator[] would add a null entry for a missing
    // number.
    EXPECT_EQ(groups.size(), 5u);
    EXPECT_NE(groups[0], groups[1]);
    EXPECT_NE(groups[1], groups[2]);
    EXPECT_NE(groups[2], groups[3]);
    EXPECT_NE(groups[3], groups[4]);
}

// The window: its caption, a 395 x 25 status bar right under the menu bar, four panels with
// their first texts, a fixed size and no minimise or maximise button.
TEST_F(GameWindowTest, WindowHasItsCaptionLayoutAndPanels) {
    CreateForm();
    ShowAndActivate();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ズモバスタ－"));
    const StatusPanels& bar = form->StBar();
    EXPECT_EQ(bar.objectName(), "StBar");
    EXPECT_EQ(bar.size(), QSize(395, 25));
    // QRect::bottom() is top + height - 1, so a bar 22 high at 0 ends at 21 and the next free row
    // is 22.
    EXPECT_EQ(bar.geometry().top(), form->MainMenu1().geometry().bottom() + 1);
    EXPECT_EQ(form->size(), QSize(395, form->MainMenu1().height() + 25));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());

    // Right edges counted from the left of the bar, which makes the panels about 200, 50, 50 and
    // 95 wide.
    const int expectedRight[] = {200, 250, 300, 395};
    const QString expectedText[] = {"", "X = ", "Y =", ""};
    for (int panel = 0; panel < 4; ++panel) {
        SCOPED_TRACE(panel);
        EXPECT_EQ(bar.panelText(panel), expectedText[panel]);
        EXPECT_NEAR(bar.panelGeometry(panel).right() + 1, expectedRight[panel], 2);
    }
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // An interval of 0 stands for no drift, matching the mark on K6. The timer must be stopped as
    // well, since a running QTimer with interval 0 fires on every pass of the event loop.
    EXPECT_EQ(form->Timer1().interval(), 0);
    EXPECT_FALSE(form->Timer1().isActive());
}

}  // namespace
}  // namespace game::testing
