// Ends a program as a close of its main window when the session ends, so its options are saved.
#pragma once

#include <QObject>
#include <QWidget>

class QSocketNotifier;
class QSessionManager;

namespace desktop {

// SIGTERM, SIGHUP and SIGINT (a logout, a service stop, a terminal closed) close the window as
// its close box would: its close query runs, then the program ends with status 0. The session
// manager's save request before a logout runs the close query alone: the window stays open
// until the session really ends. One per process; the window must outlive it.
class SessionEnd : public QObject {
public:
    explicit SessionEnd(QWidget& window);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    void SignalArrived();
    void CommitData(QSessionManager& manager);

    QWidget& window_;
    QSocketNotifier* notifier_ = nullptr;
    bool closing_ = false;
};

}  // namespace desktop
