// ZumoHelp: the game's interactive guide, a program of its own that takes no arguments.
#include <QIcon>
#include <QString>

#include "AudioEngine.h"
#include "ErrorBoxApplication.h"
#include "EventEnd.h"
#include "SteadyTickSource.h"
#include "TActiveMovie.h"
#include "Unit2.h"
#include "WaveEffectPlayer.h"

namespace {

// The yellow question mark, in every size built into the program.
QIcon GuideIcon() {
    QIcon icon;
    for (int size : {32, 48, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/zumohelp-%1.png").arg(size));
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    // The guide reads no arguments: the toolkit gets the program name alone.
    (void)argc;
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    desktop::ErrorBoxApplication application(toolkitArgc, toolkitArgv,
                                             QStringLiteral("ズモバスターヘルプ"));
    application.setWindowIcon(GuideIcon());

    media::AudioEngine engine;
    media::TActiveMovie tune(engine, "back.mid", desktop::AtEventEnd);
    media::WaveEffectPlayer effects(engine);
    media::SteadyTickSource ticks;

    guide::TForm1 Form1(tune, effects, ticks);
    Form1.show();
    return application.exec();
}
