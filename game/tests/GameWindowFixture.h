// A game window on recording media stand-ins, with its settings in a throw-away config folder.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

#include "game/ReseedableRandom.h"
#include "game/Unit1.h"
#include "testing/RecordingMedia.h"

namespace game::testing {

// Draws the numbers it was given (0 once they run out) and logs each re-seed in the media log,
// so the log shows where the re-seed falls among the media calls.
class ZeroPaddedRandom : public ReseedableRandom {
public:
    explicit ZeroPaddedRandom(media::fakes::MediaLog& log) : log_(log) {}

    std::deque<int> draws;
    // Runs at each re-seed, to look at the window at that moment.
    std::function<void()> onReseed;

    int Next(int n) override;
    void Reseed() override;

private:
    media::fakes::MediaLog& log_;
};

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window (its FormCreate reads the settings) and clears the log of its media
    // calls; the sound log keeps only the window's first choices.
    TForm1& CreateForm();
    // Shows the window and makes it the active one, so that its shortcuts are served.
    void ShowAndActivate();

    // Moves the settings to a new folder below the throw-away one. QSettings keeps, for the life
    // of the process, what it could not write to a file and writes it at its next chance; a new
    // file name starts clean.
    void UseFreshConfigFolder(const QString& name);
    QString ConfigPath() const { return configPath; }

    // The settings file of the throw-away config folder, and writing it by hand.
    QString SettingsFile() const;
    void WriteSettingsFile(const QByteArray& contents) const;
    // The [Option] lines of the settings file, as "NAME=value", in file order.
    QStringList StoredOptionLines() const;

    QAction* Item(const char* name) const;
    QString Panel(int panel) const { return form->StBar().panelText(panel); }

    QTemporaryDir configFolder;
    QString configPath;
    media::fakes::MediaLog log;
    media::fakes::RecordingTunePlayer tune{log};
    media::fakes::RecordingEffectPlayer effects{log};
    // The sound choices apart from the media calls, which other tests follow call by call.
    media::fakes::MediaLog soundLog;
    media::fakes::RecordingSoundOptions sound{soundLog};
    media::fakes::RecordingLauncher launcher{log};
    media::fakes::RepeatingTicks ticks;
    ZeroPaddedRandom random{log};
    // Errors the window would have shown in the error box, as "title|text".
    QStringList errors;
    std::unique_ptr<TForm1> form;
};

// The [Option] lines of a settings file, as "NAME=value", in file order; none without a file.
QStringList OptionLinesOf(const QString& fileName);

}  // namespace game::testing
