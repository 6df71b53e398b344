// Gives a widget the role a screen reader expects of it where the toolkit's own guess differs.
#include "desktop/AccessibleRole.h"

#include <QAccessibleWidget>
#include <QVariant>

namespace desktop {
namespace {

constexpr const char* kRoleProperty = "desktopAccessibleRole";

// Asked before the toolkit's own factory for every class of a widget, most derived first.
QAccessibleInterface* RoleFactory(const QString& /*className*/, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    const QVariant role = object->property(kRoleProperty);
    if (!role.isValid()) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object),
                                 static_cast<QAccessible::Role>(role.toInt()));
}

}  // namespace

void SetAccessibleRole(QWidget& widget, QAccessible::Role role) {
    // Installing the same factory again does nothing.
    QAccessible::installFactory(RoleFactory);
    widget.setProperty(kRoleProperty, static_cast<int>(role));
}

}  // namespace desktop
