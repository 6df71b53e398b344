// Gives a widget the role a screen reader expects of it where the toolkit's own guess differs.
#pragma once

#include <QAccessible>
#include <QWidget>

namespace desktop {

// From now on the widget is exposed with this role (a top-level window as a frame, a row of
// panels as a status bar). Call it before anything asks for the widget's accessible object,
// best straight after creating the widget: the toolkit keeps the first one it made.
void SetAccessibleRole(QWidget& widget, QAccessible::Role role);

}  // namespace desktop
