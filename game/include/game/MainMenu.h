// The game window's menu MainMenu1: the system menu, the options menu and the help command.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace game {

// Every item of the menu, named as the window knows them. The option items are radio items; the
// movement items (group 0) are marked by their handlers, which clear the other two.
struct MainMenuItems {
    QMenu* K1 = nullptr;  // "システム"
    QAction* K2 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* K3 = nullptr;  // "オプション"
    QMenu* K4 = nullptr;  // movement
    QAction* K6 = nullptr;
    QAction* K7 = nullptr;
    QAction* K8 = nullptr;
    QMenu* K5 = nullptr;  // coordinates
    QAction* K9 = nullptr;
    QAction* K12 = nullptr;
    QMenu* K13 = nullptr;  // charge
    QAction* K14 = nullptr;
    QAction* K15 = nullptr;
    QMenu* K16 = nullptr;  // loudness
    QAction* K17 = nullptr;
    QAction* K18 = nullptr;
    QAction* K19 = nullptr;
    QMenu* K25 = nullptr;  // listening: both ears or one
    QAction* K26 = nullptr;
    QAction* K27 = nullptr;
    QAction* K24 = nullptr;  // "ヘルプ", a command on the bar itself
};

// Fills the bar with the whole tree, with the initial check marks and the F5 and Ctrl+Q
// shortcuts. The items belong to the bar.
MainMenuItems BuildMainMenu(QMenuBar& bar);

}  // namespace game
