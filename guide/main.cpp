// ZumoHelp: the game's interactive guide, a program of its own that takes no arguments.
#include "desktop/ErrorBoxApplication.h"
#include "desktop/EventEnd.h"
#include "desktop/Language.h"
#include "desktop/ProgramIcon.h"
#include "desktop/SessionEnd.h"
#include "desktop/ToolkitArguments.h"
#include "desktop/WindowFont.h"
#include "guide/Unit2.h"
#include "media/MediaServices.h"

#include "GuideIcon.h"

int main(int argc, char** argv) {
    desktop::ToolkitArguments arguments(argc, argv);
    desktop::ErrorBoxApplication application(arguments.argc(), arguments.argv());
    // Before any text is made: every one of them is in the language of the player's locale.
    desktop::UseEnvironmentLanguage();
    // The title names the program to the user and heads every error box.
    application.setTitle(QCoreApplication::translate("GuideWindow", "ZumoHelp", "program name"));
    application.setFont(desktop::WindowFont());
    // The yellow question mark.
    application.setWindowIcon(desktop::ProgramIcon(desktop::embedded::GuideIcon));

    media::MediaServices media("back.mid", desktop::AtEventEnd, desktop::ReportErrorLater);

    guide::TForm1 Form1(media.tune(), media.effects(), media.sound(), media.ticks());
    // A logout or a stop signal closes the window as its close box would.
    desktop::SessionEnd sessionEnd(Form1);
    Form1.show();
    // The tune is the page: the SoundFont loads and the audio device opens on threads of their
    // own from here, while the window paints and answers keys. Begun earlier, their libraries'
    // loading slowed the window's build more than it brought the first note forward.
    media.beginLoading();
    return application.exec();
}
