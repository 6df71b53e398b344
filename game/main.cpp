// ZumoBuster: a game played by ear. Opens the game window and serves it until it is closed.
#include "AudioEngine.h"
#include "ErrorBoxApplication.h"
#include "EventEnd.h"
#include "ProgramIcon.h"
#include "ProgramLauncher.h"
#include "ReseedableRandom.h"
#include "SessionEnd.h"
#include "SteadyTickSource.h"
#include "TActiveMovie.h"
#include "ToolkitArguments.h"
#include "Unit1.h"
#include "WaveEffectPlayer.h"
#include "WindowFont.h"

int main(int argc, char** argv) {
    desktop::ToolkitArguments arguments(argc, argv);
    // The title names the program to the user and heads every error box.
    desktop::ErrorBoxApplication app(arguments.argc(), arguments.argv(),
                                     QStringLiteral("ズモバスター"));
    app.setFont(desktop::WindowFont());
    app.setWindowIcon(desktop::ProgramIcon(QStringLiteral(":/MAINICON")));

    // The SoundFont loads and the audio device opens on threads of their own, so the window
    // shows at once.
    media::AudioEngine engine;
    // The start command's Run and the cues it sets after it reach the tune together.
    media::TActiveMovie ActiveMovie1(engine, "back.mid", desktop::AtEventEnd);
    media::WaveEffectPlayer effects(engine);
    media::ProgramLauncher launcher;
    media::SteadyTickSource ticks;
    game::ClockRandom random;

    game::TForm1 Form1(ActiveMovie1, effects, launcher, ticks, random);
    // A logout or a stop signal closes the window as its close box would.
    desktop::SessionEnd sessionEnd(Form1);
    Form1.show();
    return app.exec();
}
