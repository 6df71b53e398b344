// A game that chooses the options named on its command line, says "ready", and closes when a
// line arrives on its standard input: lets a test close several games at the same moment.
#include <QApplication>
#include <QTextStream>
#include <iostream>
#include <string>

#include "desktop/ErrorBoxApplication.h"
#include "game/ReseedableRandom.h"
#include "game/Unit1.h"
#include "testing/RecordingMedia.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    desktop::ErrorBoxApplication app(argc, argv, QStringLiteral("probe"));
    media::fakes::MediaLog log;
    media::fakes::RecordingTunePlayer tune(log);
    media::fakes::RecordingEffectPlayer effects(log);
    media::fakes::RecordingSoundOptions sound(log);
    media::fakes::RecordingLauncher launcher(log);
    media::fakes::RepeatingTicks ticks;
    game::ClockRandom random;
    game::TForm1 form(tune, effects, sound, launcher, ticks, random);
    for (const QString& item : app.arguments().mid(1)) {
        QAction* action = form.findChild<QAction*>(item);
        if (action == nullptr) {
            std::cerr << "no menu item " << item.toStdString() << '\n';
            return 2;
        }
        action->trigger();
    }
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    return form.close() ? 0 : 1;
}
