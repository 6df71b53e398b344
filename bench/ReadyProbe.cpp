// Loaded into a Qt program with LD_PRELOAD by the benchmark, so the real programs are measured
// unchanged: notes when the first window has been painted and the event loop has caught up
// with everything queued before (the guide's first Run included), then ends the program, after
// pressing a key and playing on for a while when asked to.
//   ZUMO_PROBE_OUT=file            where the times (CLOCK_MONOTONIC, ns) are written: the
//                                  application made, the first paint, ready
//   ZUMO_PROBE_KEY=F5              a key pressed on the window once it is ready; the time its
//                                  handling took is added to the file, in ns
//   ZUMO_PROBE_PLAY_SECONDS=30     how long the program runs on after that
#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000 + now.tv_nsec;
}

QWidget* ShownWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

long long applicationAt = 0;
long long paintedAt = 0;

void Ready() {
    const long long readyAt = MonotonicNanoseconds();
    if (const char* path = std::getenv("ZUMO_PROBE_OUT")) {
        if (std::FILE* out = std::fopen(path, "w")) {
            std::fprintf(out, "%lld %lld %lld\n", applicationAt, paintedAt, readyAt);
            std::fclose(out);
        }
    }
    const char* seconds = std::getenv("ZUMO_PROBE_PLAY_SECONDS");
    if (seconds == nullptr) {
        _exit(0);
    }
    const char* key = std::getenv("ZUMO_PROBE_KEY");
    if (key != nullptr && QByteArray(key) == "F5" && ShownWindow() != nullptr) {
        const long long pressedAt = MonotonicNanoseconds();
        QTest::keyClick(ShownWindow(), Qt::Key_F5);
        const char* path = std::getenv("ZUMO_PROBE_OUT");
        if (std::FILE* out = path != nullptr ? std::fopen(path, "a") : nullptr) {
            std::fprintf(out, "%lld\n", MonotonicNanoseconds() - pressedAt);
            std::fclose(out);
        }
    }
    // Ends without the program's own shutdown: nothing is saved, the peak is already reached.
    QTimer::singleShot(std::atoi(seconds) * 1000, [] { _exit(0); });
}

class FirstPaintWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->isVisible()) {
            seen_ = true;
            paintedAt = MonotonicNanoseconds();
            // Queued behind everything the program queued before its window was painted.
            QMetaObject::invokeMethod(qApp, &Ready, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

void InstallWatcher() {
    applicationAt = MonotonicNanoseconds();
    qApp->installEventFilter(new FirstPaintWatcher);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatcher)
