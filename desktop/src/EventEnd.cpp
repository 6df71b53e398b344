// Defers a call until the window event in progress has been handled.
#include "desktop/EventEnd.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace desktop {

void AtEventEnd(std::function<void()> call) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        call();
        return;
    }
    // A queued call runs once control is back in the event loop, after the handler that asked
    // for it has returned.
    QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}

}  // namespace desktop
