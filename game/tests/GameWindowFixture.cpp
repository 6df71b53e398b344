// A game window on recording media stand-ins, with its settings in a throw-away config folder.
#include "GameWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include "desktop/ErrorBoxApplication.h"

namespace game::testing {

// The remainder brings a queued number below n: 7 drawn with n = 5 gives 2. While numbers are
// queued, n must not be 0.
int ZeroPaddedRandom::Next(int n) {
    if (draws.empty()) {
        return 0;
    }
    const int draw = draws.front();
    draws.pop_front();
    return draw % n;
}

// Logged before the callback runs, so the callback already finds its own re-seed in the log.
void ZeroPaddedRandom::Reseed() {
    log_.calls.push_back("Reseed");
    if (onReseed) {
        onReseed();
    }
}

void GameWindowTest::SetUp() {
    ASSERT_TRUE(configFolder.isValid());
    UseFreshConfigFolder(QString());
    // The cast is unchecked: the test program must have created its application object as an
    // ErrorBoxApplication.
    auto* app = static_cast<desktop::ErrorBoxApplication*>(QCoreApplication::instance());
    app->setErrorReporter(
        [this](const QString& title, const QString& text) { errors << title + "|" + text; });
}

void GameWindowTest::TearDown() {
    // The window goes first, while errors are still collected. The application outlives the
    // fixture, so the reporter that captured this must then be replaced.
    form.reset();
    auto* app = static_cast<desktop::ErrorBoxApplication*>(QCoreApplication::instance());
    app->setErrorReporter([](const QString&, const QString&) {});
}

void GameWindowTest::UseFreshConfigFolder(const QString& name) {
    configPath = name.isEmpty() ? configFolder.path() : configFolder.path() + "/" + name;
    QDir().mkpath(configPath);
    // Both, because QSettings reads the environment only once per process.
    qputenv("XDG_CONFIG_HOME", configPath.toUtf8());
    // Affects only QSettings objects created later, so call this before the window whose settings
    // it should move.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configPath);
}

TForm1& GameWindowTest::CreateForm() {
    // The sound choices the window starts with stay in their log.
    soundLog.calls.clear();
    // Building the window re-seeds, which writes to the shared log; clearing that log afterwards
    // lets a test's expected calls start from nothing. A window still held is destroyed only after
    // the new one is built.
    form = std::make_unique<TForm1>(tune, effects, sound, launcher, ticks, random);
    log.calls.clear();
    return *form;
}

// Needs a window from CreateForm. A failed assertion here leaves only this helper; the calling
// test runs on.
void GameWindowTest::ShowAndActivate() {
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

QString GameWindowTest::SettingsFile() const {
    // QSettings' native format on Unix names the file organisation/application.conf below the user
    // folder, so both parts must match what the window's settings store uses.
    return configPath + "/Brimtor/Noxwell.conf";
}

void GameWindowTest::WriteSettingsFile(const QByteArray& contents) const {
    ASSERT_TRUE(QDir(configPath).mkpath("Brimtor"));
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

QStringList GameWindowTest::StoredOptionLines() const {
    return OptionLinesOf(SettingsFile());
}

QStringList OptionLinesOf(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList lines;
    bool inOptions = false;
    // Each section header switches collecting on or off: "[Option]", "A=1", "[Other]", "B=2"
    // yields just "A=1". Trimming also removes a carriage return at the line's end.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith('[')) {
            inOptions = line == "[Option]";
        } else if (inOptions && !line.isEmpty()) {
            lines << line;
        }
    }
    return lines;
}

QAction* GameWindowTest::Item(const char* name) const {
    // Searches the whole object tree below the window by object name and gives null when nothing
    // matches, so a misspelt name crashes a caller that triggers the result.
    return form->findChild<QAction*>(QString::fromLatin1(name));
}

}  // namespace game::testing
