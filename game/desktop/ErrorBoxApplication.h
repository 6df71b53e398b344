// The application object of both programs: an error raised by an event ends that event and is
// shown in the standard error box, and the program runs on.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

namespace desktop {

class ErrorBoxApplication : public QApplication {
public:
    // Shows one error: the box's title and the error's text.
    using ErrorReporter = std::function<void(const QString& title, const QString& text)>;

    // The title is the program's name as the user knows it; error boxes carry it.
    ErrorBoxApplication(int& argc, char** argv, const QString& title);

    const QString& title() const { return title_; }
    // Replaces the message box, so that tests can see errors without a modal box.
    void setErrorReporter(ErrorReporter reporter);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const QString& text);

    QString title_;
    ErrorReporter reporter_;
};

}  // namespace desktop
