// ZumoBuster: a game played by ear. Opens the game window and serves it until it is closed.
#include "desktop/ErrorBoxApplication.h"
#include "desktop/EventEnd.h"
#include "desktop/Language.h"
#include "desktop/ProgramIcon.h"
#include "desktop/SessionEnd.h"
#include "desktop/ToolkitArguments.h"
#include "desktop/WindowFont.h"
#include "game/ReseedableRandom.h"
#include "game/Unit1.h"
#include "media/MediaServices.h"

#include "MainIcon.h"

int main(int argc, char** argv) {
    desktop::ToolkitArguments arguments(argc, argv);
    desktop::ErrorBoxApplication app(arguments.argc(), arguments.argv());
    // Before any text is made: every one of them is in the language of the player's locale.
    desktop::UseEnvironmentLanguage();
    // The title names the program to the user and heads every error box.
    app.setTitle(QCoreApplication::translate("GameWindow", "ZumoBuster", "program name"));
    app.setFont(desktop::WindowFont());
    app.setWindowIcon(desktop::ProgramIcon(desktop::embedded::MainIcon));

    // The start command's Run and the cues it sets after it reach the tune together.
    media::MediaServices media("back.mid", desktop::AtEventEnd, desktop::ReportErrorLater);
    game::ClockRandom random;

    game::TForm1 Form1(media.tune(), media.effects(), media.sound(), media.launcher(),
                       media.ticks(), random);
    // A logout or a stop signal closes the window as its close box would.
    desktop::SessionEnd sessionEnd(Form1);
    Form1.show();
    // The SoundFont loads and the audio device opens on threads of their own, once the window is
    // built: the window answers keys before the tune can play.
    media.beginLoading();
    return app.exec();
}
