// Records what a window announces to a screen reader: each showing of its notification object.
#pragma once

#include <QAccessible>
#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

namespace desktop::testing {

// The accessible object of the given role among the widget's descendants; null when none.
inline QAccessibleInterface* FindAccessible(QAccessibleInterface* root, QAccessible::Role role) {
    if (root == nullptr) {
        return nullptr;
    }
    for (int index = 0; index < root->childCount(); ++index) {
        QAccessibleInterface* child = root->child(index);
        if (child == nullptr) {
            continue;
        }
        if (child->role() == role) {
            return child;
        }
        if (QAccessibleInterface* found = FindAccessible(child, role)) {
            return found;
        }
    }
    return nullptr;
}

// Finds the window's notification object the way a screen reader's bridge sees it, and keeps
// its name (and description, after a newline) each time it is shown: a screen reader speaks a
// notification exactly then. The bridge itself only runs under a real accessibility bus, so the
// show is the last step these tests can watch.
class SpokenNotices : public QObject {
public:
    explicit SpokenNotices(QWidget& window) {
        notice_ = FindAccessible(QAccessible::queryAccessibleInterface(&window),
                                 QAccessible::Notification);
        if (notice_ != nullptr) {
            notice_->object()->installEventFilter(this);
        }
    }

    bool found() const { return notice_ != nullptr; }
    // What was announced since the last take, oldest first.
    QStringList take() {
        QStringList taken = said_;
        said_.clear();
        return taken;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && notice_ != nullptr && watched == notice_->object()) {
            QString line = notice_->text(QAccessible::Name);
            const QString detail = notice_->text(QAccessible::Description);
            if (!detail.isEmpty()) {
                line += QLatin1Char('\n') + detail;
            }
            said_.append(line);
        }
        return false;
    }

private:
    QAccessibleInterface* notice_ = nullptr;
    QStringList said_;
};

}  // namespace desktop::testing
