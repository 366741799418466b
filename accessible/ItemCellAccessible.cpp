/*
 * Implements the leaf objects handed out by a list that is read as a table: a cell bound to a
 * persistent model index, and a column title bound to a header section. Both hold guarded pointers
 * to the view. Once the view is gone they report themselves invalid, with empty text and
 * rectangles and a null parent. Each asks its parent, the view's interface, for the table's
 * layout, as columnHeaderCells does to find its title.
 */
#include "ItemCellAccessible.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QWidget>
#include <QWindow>

namespace quorvel {

QWindow* ItemPartAccessible::window() const
{
    return mView ? mView->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ItemPartAccessible::parent() const
{
    return mView ? QAccessible::queryAccessibleInterface(mView.data()) : nullptr;
}

ItemCellAccessible::ItemCellAccessible(QAbstractItemView* view, const QModelIndex& index) : ItemPartAccessible(view), mIndex(index)
{
}

bool ItemCellAccessible::isValid() const
{
    // A persistent index can outlive a change of model. Comparing the models makes a cell of an
    // old model report itself invalid instead of reading through the new one.
    return mView && mIndex.isValid() && mIndex.model() == mView->model();
}

QString ItemCellAccessible::text(QAccessible::Text t) const
{
    if (!isValid() || t != QAccessible::Name)
        return {};
    return mIndex.data(Qt::DisplayRole).toString();
}

QRect ItemCellAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect shown = mView->visualRect(mIndex);
    // visualRect is in viewport coordinates, so the top-left corner is mapped to the screen
    // through the viewport and not through the view.
    return QRect(mView->viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::State ItemCellAccessible::state() const
{
    QAccessible::State state;
    if (!isValid())
        return state;
    // Visibility looks at column 0 of the row and only at its vertical position, so a cell
    // scrolled off sideways still counts as shown while its row is in view. Example: with viewport
    // rows 0 to 199 and a row rect at y 190 to 209, the bottom 209 is not above 0 and the top 190
    // is not below 199, so the row is visible.
    const QRect row = mView->visualRect(mIndex.sibling(mIndex.row(), 0));
    const QRect inside = mView->viewport()->rect();
    state.invisible = !mView->isVisible() || row.bottom() < inside.top() || row.top() > inside.bottom();
    state.selectable = mView->selectionMode() != QAbstractItemView::NoSelection;
    state.selected = isSelected();
    state.focusable = true;
    const QModelIndex current = mView->currentIndex();
    // With row selection the current index may sit in any column of the row, so row and parent are
    // compared first. The column check below then narrows focus to the one current cell.
    const bool currentRow = mView->selectionBehavior() == QAbstractItemView::SelectRows
                                ? current.row() == mIndex.row() && current.parent() == mIndex.parent()
                                : current == mIndex;
    state.focused = currentRow && mIndex.column() == current.column() && mView->hasFocus();
    return state;
}

void* ItemCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    // Every other interface type gives null, because a cell offers only the table cell interface.
    return nullptr;
}

bool ItemCellAccessible::isSelected() const
{
    return isValid() && mView->selectionModel() && mView->selectionModel()->isSelected(mIndex);
}

QList<QAccessibleInterface*> ItemCellAccessible::columnHeaderCells() const
{
    QAccessibleInterface* list = parent();
    if (!list || !list->tableInterface() || !isValid())
        return {};
    // Header titles fill the table's first columnCount children, so the child numbered by the
    // cell's column is its title. The role check rejects anything else found there.
    QAccessibleInterface* header = list->child(mIndex.column());
    if (!header || header->role() != QAccessible::ColumnHeader)
        return {};
    return {header};
}

ItemHeaderAccessible::ItemHeaderAccessible(QAbstractItemView* view, QHeaderView* header, int column)
    : ItemPartAccessible(view), mHeader(header), mColumn(column)
{
}

bool ItemHeaderAccessible::isValid() const
{
    // Only the upper bound is checked; the table creates titles only for numbers from 0 up to the
    // column count.
    return mView && mHeader && mView->model() && mColumn < mView->model()->columnCount();
}

QString ItemHeaderAccessible::text(QAccessible::Text t) const
{
    if (!isValid() || t != QAccessible::Name)
        return {};
    return mView->model()->headerData(mColumn, Qt::Horizontal).toString();
}

QRect ItemHeaderAccessible::rect() const
{
    if (!isValid())
        return {};
    // sectionViewportPosition includes the header's horizontal scroll, so a title scrolled away
    // gets a position outside the viewport.
    const QRect section(mHeader->sectionViewportPosition(mColumn), 0, mHeader->sectionSize(mColumn),
                        mHeader->height());
    return QRect(mHeader->viewport()->mapToGlobal(section.topLeft()), section.size());
}

QAccessible::State ItemHeaderAccessible::state() const
{
    QAccessible::State state;
    // A hidden header still yields title objects, reported as invisible, so the table's child
    // numbering stays the same.
    state.invisible = !isValid() || !mHeader->isVisible() || mHeader->isSectionHidden(mColumn);
    return state;
}

} // namespace quorvel
