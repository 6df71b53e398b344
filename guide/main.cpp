// ZumoHelp: the game's interactive guide, a program of its own that takes no arguments.
#include "AudioEngine.h"
#include "ErrorBoxApplication.h"
#include "EventEnd.h"
#include "ProgramIcon.h"
#include "SessionEnd.h"
#include "SteadyTickSource.h"
#include "TActiveMovie.h"
#include "ToolkitArguments.h"
#include "Unit2.h"
#include "WaveEffectPlayer.h"
#include "WindowFont.h"

int main(int argc, char** argv) {
    desktop::ToolkitArguments arguments(argc, argv);
    // The title names the program to the user and heads every error box.
    desktop::ErrorBoxApplication application(arguments.argc(), arguments.argv(),
                                             QStringLiteral("ズモバスターヘルプ"));
    application.setFont(desktop::WindowFont());
    // The yellow question mark.
    application.setWindowIcon(desktop::ProgramIcon(QStringLiteral(":/icons")));

    media::AudioEngine engine;
    media::TActiveMovie tune(engine, "back.mid", desktop::AtEventEnd);
    media::WaveEffectPlayer effects(engine);
    media::SteadyTickSource ticks;

    guide::TForm1 Form1(tune, effects, ticks);
    // A logout or a stop signal closes the window as its close box would.
    desktop::SessionEnd sessionEnd(Form1);
    Form1.show();
    return application.exec();
}
