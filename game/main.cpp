// ZumoBuster: a game played by ear. Opens the game window and serves it until it is closed.
#include <QIcon>

#include "AudioEngine.h"
#include "ErrorBoxApplication.h"
#include "EventEnd.h"
#include "ProgramLauncher.h"
#include "ReseedableRandom.h"
#include "SteadyTickSource.h"
#include "TActiveMovie.h"
#include "Unit1.h"
#include "WaveEffectPlayer.h"
#include "WindowFont.h"

int main(int argc, char** argv) {
    // The title names the program to the user and heads every error box.
    desktop::ErrorBoxApplication app(argc, argv, QStringLiteral("ズモバスター"));
    app.setFont(desktop::WindowFont());
    QIcon mainIcon;
    for (const char* size : {"48", "128", "256"}) {
        mainIcon.addFile(QStringLiteral(":/MAINICON/zumobuster-%1.png").arg(size));
    }
    app.setWindowIcon(mainIcon);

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
    Form1.show();
    return app.exec();
}
