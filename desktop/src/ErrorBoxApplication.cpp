// The application object of both programs: an error raised by an event ends that event and is
// shown in the standard error box, and the program runs on.
#include "desktop/ErrorBoxApplication.h"

#include <QMessageBox>
#include <QMetaObject>
#include <exception>

#include "desktop/ErrorText.h"

namespace desktop {

ErrorBoxApplication::ErrorBoxApplication(int& argc, char** argv, const QString& title)
    : QApplication(argc, argv), title_(title) {
    reporter_ = [](const QString& boxTitle, const QString& text) {
        QMessageBox::critical(QApplication::activeWindow(), boxTitle, text);
    };
}

void ErrorBoxApplication::setErrorReporter(ErrorReporter reporter) {
    reporter_ = std::move(reporter);
}

bool ErrorBoxApplication::notify(QObject* receiver, QEvent* event) {
    // Every window event passes here: the last stop for an error that a handler let through,
    // so that it ends that event instead of the program.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(ErrorText(error));
    } catch (...) {
        report(QCoreApplication::translate("ErrorBox", "Unknown error"));
    }
    return true;
}

void ErrorBoxApplication::report(const QString& text) {
    if (reporter_) {
        reporter_(title_, text);
    }
}

void ReportErrors(const std::function<void()>& work) {
    auto* application = dynamic_cast<ErrorBoxApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        work();
        return;
    }
    try {
        work();
    } catch (const std::exception& error) {
        application->report(ErrorText(error));
    }
}

void ReportErrorLater(std::exception_ptr error) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return;
    }
    // A queued call is safe from any thread and runs on the thread the application lives on;
    // the error is translated there.
    QMetaObject::invokeMethod(
        application,
        [error] {
            if (auto* boxes = dynamic_cast<ErrorBoxApplication*>(QCoreApplication::instance())) {
                boxes->report(ErrorText(error));
            }
        },
        Qt::QueuedConnection);
}

}  // namespace desktop
