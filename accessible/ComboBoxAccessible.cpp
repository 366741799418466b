#include "ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace quorvel {

ComboBoxAccessible::ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox)
{
    addControllingSignal(QStringLiteral("activated(int)"));
    // Qt tells only that the value changed, which Orca does not read for a drop-down list. The new
    // choice comes as text put in its place; told as removed too, the old one is read as "Selection deleted".
    QObject::connect(box, &QComboBox::currentTextChanged, box, [box](const QString& now) {
        QAccessibleTextInsertEvent event(box, 0, now);
        QAccessible::updateAccessibility(&event);
    });
}

QComboBox* ComboBoxAccessible::box() const
{
    return static_cast<QComboBox*>(widget());
}

QString ComboBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return box()->currentText();
    return QAccessibleWidget::text(t);
}

QAccessible::State ComboBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = box()->view() && box()->view()->isVisible();
    return state;
}

void* ComboBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void ComboBoxAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = int(box()->currentText().size());
}

int ComboBoxAccessible::selectionCount() const
{
    return box()->currentText().isEmpty() ? 0 : 1;
}

QString ComboBoxAccessible::textForReader() const
{
    return box()->currentText();
}

} // namespace quorvel
