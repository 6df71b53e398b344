// Checks the start-up chores both programs share: the command line, centring and the icon.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "desktop/CentreOnScreen.h"
#include "desktop/ProgramIcon.h"
#include "desktop/ToolkitArguments.h"

#include "TestIcon.h"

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

// Each built-in image becomes one size of the icon, pixel for pixel as its PNG file shows it;
// no images give a null icon.
TEST(ProgramIcon, ShowsEachBuiltInImageAsItsFileDoes) {
    const QIcon icon = desktop::ProgramIcon(desktop::embedded::TestIcon);
    EXPECT_EQ(icon.availableSizes().size(), 2);
    for (const char* name : {"zumohelp-32.png", "zumohelp-48.png"}) {
        SCOPED_TRACE(name);
        const QImage file =
            QImage(QStringLiteral(ZUMO_TEST_ICON_FOLDER "/") + QString::fromLatin1(name))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(file.isNull());
        const QImage shown =
            icon.pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, file);
    }
    EXPECT_TRUE(desktop::ProgramIcon({}).isNull());
}

}  // namespace
