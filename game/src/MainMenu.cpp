// The game window's menu MainMenu1: the system menu, the options menu and the help command.
#include "game/MainMenu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <initializer_list>

#include "desktop/AccessibleRadioItem.h"

namespace game {
namespace {

// Builds the window's menu tree on the given bar and returns pointers to its menus and actions.
// The small helpers create an entry, name it and attach it to its parent; BuildMainMenu calls them
// from the bar downwards, since a submenu needs its parent first. No click handler is connected
// here: OptionsMenu does that for the radio items, then copies the marks preset here into the game
// options. The parent passed to AddMenu must be a QMenuBar or a QMenu, because anything else
// reaches an unchecked cast.
QMenu* AddMenu(QWidget& parent, const char* name, const QString& caption) {
    auto* menu = new QMenu(caption, &parent);
    menu->setObjectName(QString::fromLatin1(name));
    if (auto* bar = qobject_cast<QMenuBar*>(&parent)) {
        bar->addMenu(menu);
    } else {
        static_cast<QMenu&>(parent).addMenu(menu);
    }
    return menu;
}

QAction* AddCommand(QMenu& menu, const char* name, const QString& caption) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* AddRadioItem(QMenu& menu, const char* name, const QString& caption, bool checked) {
    QAction* action = AddCommand(menu, name, caption);
    action->setCheckable(true);
    // Emits toggled but not triggered, the signal OptionsMenu listens to, so presetting a mark
    // never runs a click handler.
    action->setChecked(checked);
    // A screen reader then says which choice is marked and that there are others.
    desktop::ExposeAsRadioItem(*action);
    return action;
}

// Checking one item of the group clears the others, as the coordinate, charge, loudness and
// listening submenus need.
void MakeExclusive(QMenu& menu, std::initializer_list<QAction*> items) {
    // Parented to the menu, so the group lives as long as the items it ties together.
    auto* group = new QActionGroup(&menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (QAction* item : items) {
        group->addAction(item);
    }
}

}  // namespace

// Captions are translated once, during this call, so a translator has to be installed before it.
MainMenuItems BuildMainMenu(QMenuBar& bar) {
    MainMenuItems m;
    // The order of the calls is the order on the bar; KeyPreview opens the first entry, K1, on F10
    // or Alt.
    m.K1 = AddMenu(bar, "K1", QCoreApplication::translate("GameMenu", "Game"));
    m.K2 = AddCommand(*m.K1, "K2", QCoreApplication::translate("GameMenu", "Start Game"));
    m.K2->setShortcut(QKeySequence(Qt::Key_F5));
    m.Exit1 = AddCommand(*m.K1, "Exit1", QCoreApplication::translate("GameMenu", "Quit"));
    m.Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    m.K3 = AddMenu(bar, "K3", QCoreApplication::translate("GameMenu", "Options"));

    m.K4 = AddMenu(*m.K3, "K4", QCoreApplication::translate("GameMenu", "Zumo Movement"));
    m.K6 = AddRadioItem(*m.K4, "K6", QCoreApplication::translate("GameMenu", "Stays Still"), true);
    m.K7 = AddRadioItem(
        *m.K4, "K7", QCoreApplication::translate("GameMenu", "Closes In Every 2 Seconds"), false);
    m.K8 = AddRadioItem(*m.K4, "K8",
                        QCoreApplication::translate("GameMenu", "Closes In Every Second"), false);
    // Drawn as radio items like the other groups. The group may be left without a mark, so it
    // never decides the marks: the movement handlers set all three themselves.
    auto* movement = new QActionGroup(m.K4);
    // Clicking the item already marked, say K7, unmarks it before triggered is sent;
    // OptionsMenu::Choose then marks it again.
    movement->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* item : {m.K6, m.K7, m.K8}) {
        movement->addAction(item);
    }

    m.K5 = AddMenu(*m.K3, "K5", QCoreApplication::translate("GameMenu", "Show Coordinates"));
    // The third argument keeps this "On" apart from the one under "Charged Shot", so a catalogue
    // can translate the two differently.
    m.K9 = AddRadioItem(*m.K5, "K9", QCoreApplication::translate("GameMenu", "On", "coordinates"),
                        true);
    m.K12 = AddRadioItem(*m.K5, "K12",
                         QCoreApplication::translate("GameMenu", "Off", "coordinates"), false);
    MakeExclusive(*m.K5, {m.K9, m.K12});

    m.K13 = AddMenu(*m.K3, "K13", QCoreApplication::translate("GameMenu", "Charged Shot"));
    // Here "Off" comes first and is preset, the reverse of the coordinates menu.
    m.K14 = AddRadioItem(*m.K13, "K14",
                         QCoreApplication::translate("GameMenu", "Off", "charged shot"), true);
    m.K15 = AddRadioItem(*m.K13, "K15",
                         QCoreApplication::translate("GameMenu", "On", "charged shot"), false);
    MakeExclusive(*m.K13, {m.K14, m.K15});

    m.K16 = AddMenu(*m.K3, "K16",
                    QCoreApplication::translate("GameMenu", "Volume of Tune and Effects"));
    m.K17 = AddRadioItem(*m.K16, "K17", QCoreApplication::translate("GameMenu", "Loud"), true);
    m.K18 = AddRadioItem(*m.K16, "K18", QCoreApplication::translate("GameMenu", "Normal"), false);
    m.K19 = AddRadioItem(*m.K16, "K19", QCoreApplication::translate("GameMenu", "Quiet"), false);
    MakeExclusive(*m.K16, {m.K17, m.K18, m.K19});

    m.K25 = AddMenu(*m.K3, "K25", QCoreApplication::translate("GameMenu", "Listening"));
    m.K26 = AddRadioItem(*m.K25, "K26", QCoreApplication::translate("GameMenu", "Both Ears"), true);
    m.K27 = AddRadioItem(*m.K25, "K27", QCoreApplication::translate("GameMenu", "One Ear"), false);
    MakeExclusive(*m.K25, {m.K26, m.K27});

    // An action directly on the bar, without a drop-down: its menu() is null, so KeyPreview
    // connects no aboutToHide for it.
    m.K24 = bar.addAction(QCoreApplication::translate("GameMenu", "Help: How to Play"));
    m.K24->setObjectName(QStringLiteral("K24"));
    // The pointers stay owned by the bar and its menus, and are valid only while those live.
    return m;
}

}  // namespace game
