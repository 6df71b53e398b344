// Turns the end-of-session signals into the window's close through a self-pipe, and the session
// manager's save request into the window's close query.
#include "desktop/SessionEnd.h"

#include <errno.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <array>

namespace desktop {

namespace {

constexpr std::array kEndSignals{SIGTERM, SIGHUP, SIGINT};

// [0] is read by the window thread, [1] written by the signal handler.
int signalPipe[2] = {-1, -1};

// A signal handler may only do async-signal-safe work: it writes one byte, and the window
// thread does the rest between two events.
void OnSignal(int signalNumber) {
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    // A full pipe already holds a pending end: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

SessionEnd::SessionEnd(QWidget& window) : window_(window) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
        // Without the pipe the signals keep their default action: the program ends unsaved,
        // as it did before there was this class.
        return;
    }
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::SignalArrived);
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kEndSignals) {
        sigaction(signalNumber, &action, nullptr);
    }
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionEnd::CommitData,
            Qt::DirectConnection);
}

SessionEnd::~SessionEnd() {
    if (notifier_ == nullptr) {
        return;
    }
    for (int signalNumber : kEndSignals) {
        signal(signalNumber, SIG_DFL);
    }
    delete notifier_;
    close(signalPipe[0]);
    close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void SessionEnd::SignalArrived() {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
        // Empties the pipe: several signals end the program once.
    }
    if (closing_) {
        return;
    }
    closing_ = true;
    // The close query saves the options; the close never refuses. exit() then ends the event
    // loop even if another top-level window (an error box) is still open.
    window_.close();
    QCoreApplication::exit(0);
}

void SessionEnd::CommitData(QSessionManager& /*manager*/) {
    // The window's close query without the close: the session may yet be cancelled.
    QCloseEvent query;
    QCoreApplication::sendEvent(&window_, &query);
}

}  // namespace desktop
