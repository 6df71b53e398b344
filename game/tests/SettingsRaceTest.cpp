// Checks that two games closing at the same moment leave one whole set of options, never a mix.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "GameWindowFixture.h"

namespace {

const QStringList kFirstSet = {"CHARGE=2", "EAR=1", "EMOVE=3", "MOUSE=7", "SOUND=3", "ZAHYO=4"};
const QStringList kSecondSet = {"CHARGE=1", "EAR=0", "EMOVE=2", "MOUSE=7", "SOUND=2", "ZAHYO=1"};

// The [Option] lines of a settings file, sorted.
QStringList OptionLines(const QString& fileName) {
    if (!QFile::exists(fileName)) {
        return {QStringLiteral("(no file)")};
    }
    QStringList lines = game::testing::OptionLinesOf(fileName);
    lines.sort();
    return lines;
}

std::unique_ptr<QProcess> StartGame(const QString& config, const QStringList& items) {
    auto game = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", config);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    game->setProcessEnvironment(environment);
    game->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game->start(QCoreApplication::applicationDirPath() + "/game_settings_writer", items);
    return game;
}

// Two separate game processes with different choices are closed together, many times over; the
// file is each time exactly one of the two sets. QSettings takes a lock file for the write and
// replaces the file in one rename, which is what this relies on.
TEST(SettingsRaceTest, TwoGamesClosedTogetherLeaveOneWholeSet) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString fileName = config.path() + "/Brimtor/Noxwell.conf";
    ASSERT_TRUE(QDir(config.path()).mkpath("Brimtor"));
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Option]\nMOUSE=7\n");
    }
    constexpr int kRounds = 15;
    int firstWon = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        auto first = StartGame(config.path(), {"K8", "K12", "K15", "K19", "K27"});
        auto second = StartGame(config.path(), {"K7", "K9", "K14", "K18", "K26"});
        for (QProcess* game : {first.get(), second.get()}) {
            ASSERT_TRUE(game->waitForStarted(10000));
            while (!game->canReadLine()) {
                ASSERT_TRUE(game->waitForReadyRead(20000)) << "no ready line";
            }
            ASSERT_EQ(game->readLine().trimmed(), "ready");
        }
        first->write("go\n");
        second->write("go\n");
        for (QProcess* game : {first.get(), second.get()}) {
            ASSERT_TRUE(game->waitForFinished(20000));
            EXPECT_EQ(game->exitCode(), 0);
        }
        const QStringList stored = OptionLines(fileName);
        EXPECT_TRUE(stored == kFirstSet || stored == kSecondSet) << stored.join(' ').toStdString();
        firstWon += stored == kFirstSet ? 1 : 0;
        // Nothing left beside the file: no temporary copy, no stale lock.
        EXPECT_EQ(QDir(config.path() + "/Brimtor").entryList(QDir::Files | QDir::Hidden),
                  QStringList{"Noxwell.conf"});
    }
    RecordProperty("FirstSetWon", firstWon);
}

}  // namespace
