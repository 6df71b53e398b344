// Runs GoogleTest window tests inside the application object both programs use.
#include <gtest/gtest.h>

#include "desktop/ErrorBoxApplication.h"
#include "desktop/Language.h"
#include "desktop/WindowFont.h"

int main(int argc, char** argv) {
    // Window tests never need a screen; this also lets the build list the tests without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    desktop::ErrorBoxApplication app(argc, argv, QStringLiteral("test"));
    // The windows are laid out in the font both programs set.
    app.setFont(desktop::WindowFont());
    // The window tests check the texts the game was made with, whatever the machine's locale;
    // the tests of the other languages choose their own.
    desktop::UseLanguage(QStringLiteral("ja"));
    return RUN_ALL_TESTS();
}
