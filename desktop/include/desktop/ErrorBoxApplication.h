// The application object of both programs: an error raised by an event ends that event and is
// shown in the standard error box, and the program runs on.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace desktop {

class ErrorBoxApplication : public QApplication {
public:
    // Shows one error: the box's title and the error's text.
    using ErrorReporter = std::function<void(const QString& title, const QString& text)>;

    // The title is the program's name as the user knows it; error boxes carry it.
    ErrorBoxApplication(int& argc, char** argv, const QString& title = {});

    const QString& title() const { return title_; }
    // For a title in the player's language, which can be chosen only once the application is.
    void setTitle(const QString& title) { title_ = title; }
    // Replaces the message box, so that tests can see errors without a modal box.
    void setErrorReporter(ErrorReporter reporter);

    bool notify(QObject* receiver, QEvent* event) override;
    // Shows one error in the error box (or hands it to the reporter that replaces the box).
    void report(const QString& text);

private:
    QString title_;
    ErrorReporter reporter_;
};

// Runs the work of one window event. An error it raises ends that work and is shown in the
// error box before it can reach the toolkit's own code, which cannot pass errors on safely.
void ReportErrors(const std::function<void()>& work);

// Shows an error in the error box from any thread: on the window thread, once the event in
// progress has been handled. For errors found by work that went on after its event had ended.
// The error travels as it was thrown: it is translated on the window thread.
void ReportErrorLater(std::exception_ptr error);

}  // namespace desktop
