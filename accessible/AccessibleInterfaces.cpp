/*
 * Registers one accessibility factory with Qt that picks an interface for a widget by the class
 * name Qt asks about. Entry boxes and drop-down lists that cannot be edited get their own
 * interfaces. Widgets carrying one of two dynamic properties are read with a chosen role or as a
 * table. Windows derived straight from QWidget are told as windows. SetAccessibleRole and
 * ReadAsTable install the factory before setting their property, so the factory is in place
 * whenever Qt next asks for that widget's interface.
 */
#include "AccessibleInterfaces.h"

#include "ComboBoxAccessible.h"
#include "ItemTableAccessible.h"
#include "LineEditAccessible.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeView>

namespace quorvel {

namespace {

constexpr const char* kRoleProperty = "quorvelAccessibleRole";
constexpr const char* kTableProperty = "quorvelAccessibleTable";

// The property is our own class's, not that of the Qt class it is built on.
bool IsMarked(const QString& className, QWidget& widget, const char* property)
{
    // Both checks are needed because Qt asks the factory once for each class in the widget's
    // chain, and the property alone would also match when Qt asks under a base class name.
    return widget.property(property).isValid() && className == QLatin1String(widget.metaObject()->className());
}

// A window of its own class built straight on QWidget; Qt calls it a client area ("filler").
bool IsPlainWindow(const QString& className, QWidget& widget)
{
    const QMetaObject* type = widget.metaObject();
    return widget.isWindow() && className == QLatin1String(type->className())
           && type->superClass() == &QWidget::staticMetaObject;
}

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    // Returning null lets Qt go on to the next class name or to its own interfaces.
    if (!object || !object->isWidgetType())
        return nullptr;
    auto& widget = static_cast<QWidget&>(*object);
    if (className == QLatin1String("QLineEdit"))
        return new LineEditAccessible(static_cast<QLineEdit*>(object));
    // Drop-down lists that can be edited are left to Qt's own interface.
    if (className == QLatin1String("QComboBox") && !static_cast<QComboBox&>(widget).isEditable())
        return new ComboBoxAccessible(static_cast<QComboBox*>(object));
    if (IsMarked(className, widget, kRoleProperty))
        return new QAccessibleWidget(&widget, QAccessible::Role(widget.property(kRoleProperty).toInt()));
    if (IsMarked(className, widget, kTableProperty))
        return new ItemTableAccessible(static_cast<QTreeView*>(object));
    if (IsPlainWindow(className, widget))
        return new QAccessibleWidget(&widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    QAccessible::installFactory(Factory);
}

void SetAccessibleRole(QWidget& widget, QAccessible::Role role)
{
    // Installing here too means marking a widget works without an earlier call to
    // InstallAccessibleInterfaces.
    InstallAccessibleInterfaces();
    widget.setProperty(kRoleProperty, int(role));
}

void ReadAsTable(QTreeView& list)
{
    InstallAccessibleInterfaces();
    list.setProperty(kTableProperty, true);
}

} // namespace quorvel
