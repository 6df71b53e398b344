// Exposes a checkable menu item as one choice of several, so a screen reader says which is chosen.
#include "desktop/AccessibleRadioItem.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>
#include <QPointer>
#include <QVariant>

namespace desktop {
namespace {

constexpr const char* kRadioProperty = "desktopRadioItem";
constexpr const char* kChoicesProperty = "desktopChoiceMenu";

// A drop-down whose items are all choices. The toolkit's own drop-down finds its children's
// places only for items of the menu-item role, and a screen reader drops an item without a place.
class ChoiceMenuInterface : public QAccessibleWidget {
public:
    explicit ChoiceMenuInterface(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    int childCount() const override { return static_cast<int>(Menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> items = Menu()->actions();
        if (index < 0 || index >= items.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(items.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        return static_cast<int>(Menu()->actions().indexOf(qobject_cast<QAction*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* item = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(x, y)));
        return item != nullptr ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return Menu()->title().remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(kind);
    }

private:
    QMenu* Menu() const { return static_cast<QMenu*>(widget()); }
};

class RadioItemInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit RadioItemInterface(QAction* item) : item_(item) {}

    bool isValid() const override { return !item_.isNull() && Menu() != nullptr; }
    QObject* object() const override { return item_; }
    QWindow* window() const override {
        QMenu* menu = Menu();
        return menu != nullptr ? menu->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Menu());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            // An ampersand marks a keyboard accelerator in a caption and is not read.
            return item_->text().remove(QLatin1Char('&'));
        }
        if (kind == QAccessible::Accelerator && !item_->shortcut().isEmpty()) {
            return item_->shortcut().toString(QKeySequence::NativeText);
        }
        return {};
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    QRect rect() const override {
        QMenu* menu = Menu();
        if (menu == nullptr) {
            return {};
        }
        const QRect inMenu = menu->actionGeometry(item_);
        return inMenu.translated(menu->mapToGlobal(QPoint(0, 0)));
    }

    // A radio button: the toolkit's bridge to the screen reader knows no radio menu item, and
    // drops the checkable state of a plain menu item.
    QAccessible::Role role() const override { return QAccessible::RadioButton; }

    QAccessible::State state() const override {
        QAccessible::State state;
        QMenu* menu = Menu();
        state.invisible = menu == nullptr || !menu->isVisible() || !item_->isVisible();
        state.disabled = !item_->isEnabled();
        state.focusable = true;
        state.focused = menu != nullptr && menu->activeAction() == item_;
        state.checkable = true;
        state.checked = item_->isChecked();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && item_->isEnabled()) {
            item_->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString& /*name*/) const override { return {}; }

private:
    // The menu that shows the item.
    QMenu* Menu() const {
        if (item_.isNull()) {
            return nullptr;
        }
        for (QObject* shownBy : item_->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(shownBy)) {
                return menu;
            }
        }
        return nullptr;
    }

    QPointer<QAction> item_;
};

// Asked for every class of an object, most derived first, before the toolkit's own factory.
QAccessibleInterface* RadioItemFactory(const QString& /*className*/, QObject* object) {
    if (auto* item = qobject_cast<QAction*>(object);
        item != nullptr && item->property(kRadioProperty).toBool()) {
        return new RadioItemInterface(item);
    }
    if (auto* menu = qobject_cast<QMenu*>(object);
        menu != nullptr && menu->property(kChoicesProperty).toBool()) {
        return new ChoiceMenuInterface(menu);
    }
    return nullptr;
}

}  // namespace

void ExposeAsRadioItem(QAction& item) {
    // Installing the same factory again does nothing.
    QAccessible::installFactory(RadioItemFactory);
    item.setProperty(kRadioProperty, true);
    for (QObject* shownBy : item.associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(shownBy)) {
            menu->setProperty(kChoicesProperty, true);
        }
    }
}

}  // namespace desktop
