// Checks that an error raised while an event is handled ends that event and reaches the error box.
#include <gtest/gtest.h>

#include <QObject>
#include <stdexcept>

#include "desktop/ErrorBoxApplication.h"

namespace {

class ThrowingObject : public QObject {
public:
    int handled = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            ++handled;
            throw std::runtime_error("back.mid is not a MIDI file");
        }
        return QObject::event(event);
    }
};

// The error's text and the program's title are reported, and the program goes on serving events.
TEST(ErrorBoxApplication, ReportsAnErrorAndRunsOn) {
    auto* app = static_cast<desktop::ErrorBoxApplication*>(QCoreApplication::instance());
    QStringList reports;
    app->setErrorReporter(
        [&](const QString& title, const QString& text) { reports << title + "|" + text; });

    ThrowingObject object;
    QEvent first(QEvent::User);
    QCoreApplication::sendEvent(&object, &first);
    QEvent second(QEvent::User);
    QCoreApplication::sendEvent(&object, &second);

    EXPECT_EQ(object.handled, 2);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0], "test|back.mid is not a MIDI file");
}

}  // namespace

namespace {

// Work run through ReportErrors that raises an error is reported and ends there; work that
// raises nothing runs to its end.
TEST(ErrorBoxApplication, ReportErrorsStopsAnErrorBeforeTheToolkit) {
    auto* app = static_cast<desktop::ErrorBoxApplication*>(QCoreApplication::instance());
    QStringList reports;
    app->setErrorReporter([&](const QString&, const QString& text) { reports << text; });

    int steps = 0;
    desktop::ReportErrors([&] {
        ++steps;
        throw std::runtime_error("no SoundFont");
    });
    desktop::ReportErrors([&] { ++steps; });

    EXPECT_EQ(steps, 2);
    EXPECT_EQ(reports, QStringList{"no SoundFont"});
}

}  // namespace
