// A shown guide window wired to recording media stand-ins, with helpers to drive it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "desktop/ErrorBoxApplication.h"
#include "guide/Unit2.h"
#include "testing/RecordingMedia.h"

namespace guide::testing {

struct ShownError {
    QString title;
    QString text;
};

class GuideWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The guide reads the game's settings as it opens: none unless a test saves some.
        qputenv("XDG_CONFIG_HOME", configFolder.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configFolder.path());
        Application().setErrorReporter([this](const QString& title, const QString& text) {
            errors.push_back({title, text});
        });
    }

    void TearDown() override {
        form.reset();
        Application().setErrorReporter(nullptr);
    }

    static desktop::ErrorBoxApplication& Application() {
        return static_cast<desktop::ErrorBoxApplication&>(*QCoreApplication::instance());
    }

    // Writes the game's settings file, as the game leaves it at close.
    void SaveGameSettings(const QByteArray& contents) {
        ASSERT_TRUE(QDir(configFolder.path()).mkpath("Brimtor"));
        QFile file(configFolder.path() + "/Brimtor/Noxwell.conf");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // Creates and shows the window and lets its start-up run (it starts the tune).
    void Open() {
        form = std::make_unique<TForm1>(tune, effects, sound, ticks);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
    }

    // Opens the window and forgets the start-up's Run, for tests about later calls.
    void OpenQuietly() {
        Open();
        log.calls.clear();
    }

    template <typename Control>
    Control& Child(const char* name) {
        Control* control = form->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }

    QSlider& TrackBar() { return Child<QSlider>("TB1"); }
    QString Title() { return Child<QLabel>("Label1").text(); }

    void Click(const char* buttonName) {
        QTest::mouseClick(&Child<QAbstractButton>(buttonName), Qt::LeftButton);
    }
    void ClickNext(int times = 1) {
        for (int i = 0; i < times; ++i) {
            Click("Button2");
        }
    }

    // Delivers a key event the way the platform does: to the window, which hands it to the
    // focused control.
    void SendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
                 bool autoRepeat = false) {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        QCoreApplication::sendEvent(form->windowHandle(), &event);
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        SendKey(QEvent::KeyPress, key, modifiers);
    }
    void Release(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        SendKey(QEvent::KeyRelease, key, modifiers);
    }

    QTemporaryDir configFolder;
    media::fakes::MediaLog log;
    media::fakes::RecordingTunePlayer tune{log};
    media::fakes::RecordingEffectPlayer effects{log};
    // The sound choices apart from the media calls, which other tests follow call by call.
    media::fakes::MediaLog soundLog;
    media::fakes::RecordingSoundOptions sound{soundLog};
    media::fakes::RepeatingTicks ticks;
    std::unique_ptr<TForm1> form;
    std::vector<ShownError> errors;
};

using Calls = std::vector<std::string>;

}  // namespace guide::testing
