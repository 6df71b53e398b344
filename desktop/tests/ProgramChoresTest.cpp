// Checks the start-up chores both programs share: the command line, centring and the icon.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "desktop/CentreOnScreen.h"
#include "desktop/ProgramIcon.h"
#include "desktop/ToolkitArguments.h"

namespace {

// Whatever a program is started with, the toolkit gets the program's name alone, or nothing
// when there was not even a name; the program's own list is left as it was.
TEST(ToolkitArguments, PassOnTheProgramNameAlone) {
    struct Case {
        const char* what;
        std::vector<const char*> given;
        int expectedArgc;
    };
    const Case cases[] = {
        {"no arguments", {"zumohelp"}, 1},
        {"toolkit options", {"zumobuster", "-platform", "xcb", "-style", "fusion"}, 1},
        {"a file", {"zumobuster", "back.mid"}, 1},
        {"not even a name", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char*> argv;
        for (const char* argument : c.given) {
            argv.push_back(const_cast<char*>(argument));
        }
        const std::vector<char*> before = argv;
        argv.push_back(nullptr);
        desktop::ToolkitArguments arguments(int(c.given.size()), argv.data());
        EXPECT_EQ(arguments.argc(), c.expectedArgc);
        if (c.expectedArgc == 1) {
            EXPECT_STREQ(arguments.argv()[0], c.given[0]);
        }
        EXPECT_EQ(arguments.argv()[c.expectedArgc], nullptr);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), argv.begin()));
    }
}

// A window is placed with its middle on the middle of its screen's available area.
TEST(CentreOnScreen, PutsTheWindowInTheMiddleOfItsScreen) {
    QWidget window;
    window.resize(301, 200);
    window.move(0, 0);
    desktop::CentreOnScreen(window);
    ASSERT_NE(window.screen(), nullptr);
    const QPoint middle = window.screen()->availableGeometry().center();
    // Halving an odd size rounds by at most a pixel.
    EXPECT_LE((window.geometry().center() - middle).manhattanLength(), 1)
        << window.geometry().center().x() << "," << window.geometry().center().y();
}

bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// Every image in the folder becomes one size of the icon; a folder without images gives none.
// The images are read without loading an image plug-in, which start-up would wait for.
TEST(ProgramIcon, TakesEveryImageOfTheFolder) {
    const bool pluginBefore = ImagePluginLoaded();
    const QIcon icon = desktop::ProgramIcon(QStringLiteral(":/test-icons"));
    if (!pluginBefore) {
        EXPECT_FALSE(ImagePluginLoaded());
    }
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(sizes.size(), 2);
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(48, 48)));
    EXPECT_TRUE(desktop::ProgramIcon(QStringLiteral(":/no-such-folder")).isNull());
}

}  // namespace
