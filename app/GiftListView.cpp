#include "GiftListView.h"

#include "accessible/AccessibleInterfaces.h"
#include "accessible/ItemTableAccessible.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace quorvel {

namespace {

// Shows the whole text of a cell whose column is too narrow for it; a cell that shows all of
// its text has no tooltip, unless it carries one of its own.
class CutTextToolTip final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // A cell's own tooltip (a warning) shows always.
        const QString own = index.data(Qt::ToolTipRole).toString();
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!own.isEmpty()) {
            QToolTip::showText(event->globalPos(), own, view->viewport(), option.rect);
        } else if (!text.isEmpty() && sizeHint(option, index).width() > option.rect.width()) {
            QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        RunTextInItsOwnDirection(*option);
    }
};

bool MovesTheCurrentRow(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return: // shows the chosen row, as a click does
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

} // namespace

void RunTextInItsOwnDirection(QStyleOptionViewItem& option)
{
    const Qt::LayoutDirection own = option.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    if (own == option.direction)
        return;
    option.displayAlignment = QStyle::visualAlignment(option.direction, option.displayAlignment) | Qt::AlignAbsolute;
    option.direction = own;
}

GiftListView::GiftListView(QWidget* parent) : QTreeWidget(parent)
{
    ReadAsTable(*this);
    setItemDelegate(new CutTextToolTip(this));
}

void GiftListView::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    // Qt tells of the list after this; the chosen row follows, so the reader ends on it.
    if (currentItem() && currentItem()->isSelected())
        QMetaObject::invokeMethod(this, [this] { TellFocusedCell(*this); }, Qt::QueuedConnection);
}

void GiftListView::keyPressEvent(QKeyEvent* event)
{
    // The Menu key becomes a menu event only on some platforms; Shift+F10 is the other desktops' menu key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        Q_EMIT menuRequested(keyboardMenuPosition());
        return;
    }
    if (!MovesTheCurrentRow(event->key())) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    QTreeWidgetItem* before = currentItem();
    const bool beforeSelected = before && before->isSelected();
    // With nothing selected yet, the focused row is the first one Down reaches, not skipped.
    if (before && !beforeSelected && event->key() == Qt::Key_Down)
        event->accept();
    else
        QTreeWidget::keyPressEvent(event);
    QTreeWidgetItem* now = currentItem();
    if (!now)
        return;
    // Keys that could not move (Home on the first row) still select the focused row.
    if (!now->isSelected())
        setCurrentItem(now);
    if (now != before || !beforeSelected)
        Q_EMIT rowChangedByKeyboard();
    // Qt tells a reader of a move only; a row chosen where the keyboard stood is told here.
    if (now == before && !beforeSelected)
        TellFocusedCell(*this);
}

} // namespace quorvel

namespace quorvel {

void GiftListView::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT menuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : keyboardMenuPosition());
    event->accept();
}

QPoint GiftListView::keyboardMenuPosition() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QPoint at(0, 0);
    if (!selected.isEmpty()) {
        const QRect row = visualItemRect(selected.first());
        if (viewport()->rect().intersects(row))
            at = QPoint(row.left() + 16, row.center().y());
    }
    return viewport()->mapToGlobal(at);
}

} // namespace quorvel
