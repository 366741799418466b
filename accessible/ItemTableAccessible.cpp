/*
 * Exposes a tree view's top-level rows as a table. Child numbers 0 to columnCount-1 are the column
 * titles, and row r takes the next columnCount numbers, starting at (r+1)*columnCount. Children
 * are made on demand in child, registered with Qt and cached by number in mChildren, so repeated
 * lookups return the same object. The cache is dropped on any model change and when this interface
 * is destroyed. cellAt, indexOfChild, childAt and focusChild all map through this numbering, and
 * TellFocusedCell uses it to raise a focus event naming the current cell.
 */
#include "ItemTableAccessible.h"

#include "ItemCellAccessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>

namespace quorvel {

ItemTableAccessible::ItemTableAccessible(QTreeView* view) : QAccessibleWidget(view, QAccessible::Tree) {}

ItemTableAccessible::~ItemTableAccessible()
{
    // Registered children belong to Qt's registry, so they are deleted here by their ids.
    forgetChildren();
}

QTreeView* ItemTableAccessible::view() const
{
    return static_cast<QTreeView*>(widget());
}

void ItemTableAccessible::forgetChildren() const
{
    for (const QAccessible::Id id : std::as_const(mChildren))
        QAccessible::deleteAccessibleInterface(id);
    mChildren.clear();
}

int ItemTableAccessible::columnCount() const
{
    // Counts are taken under the root index only, so nested rows are not part of the table.
    return view()->model() ? view()->model()->columnCount(view()->rootIndex()) : 0;
}

int ItemTableAccessible::rowCount() const
{
    return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0;
}

// The header's titles count first, also when the header is hidden, as in Qt's events.
int ItemTableAccessible::childCount() const
{
    // Example: 3 rows of 4 columns give (3+1)*4 = 16 children, 4 titles and 12 cells.
    return (rowCount() + 1) * columnCount();
}

QAccessibleInterface* ItemTableAccessible::child(int index) const
{
    const int columns = columnCount();
    if (index < 0 || index >= childCount())
        return nullptr;
    // A cached id is reused, so a reader holding an earlier object gets the same object back.
    if (const auto known = mChildren.constFind(index); known != mChildren.constEnd())
        return QAccessible::accessibleInterface(*known);
    QAccessibleInterface* made = nullptr;
    if (index < columns) {
        made = new ItemHeaderAccessible(view(), view()->header(), index);
    } else {
        // Example with 4 columns: child 9 is row 9/4-1 = 1 and column 9%4 = 1.
        const QModelIndex cell = view()->model()->index(index / columns - 1, index % columns, view()->rootIndex());
        // An invalid index returns null without caching anything, so a later call tries again.
        if (!cell.isValid())
            return nullptr;
        made = new ItemCellAccessible(view(), cell);
    }
    mChildren.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

int ItemTableAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Only objects whose parent interface wraps this view are numbered; any other child gives -1.
    if (!child || !child->parent() || child->parent()->object() != view())
        return -1;
    // Titles are checked first because they carry no table cell interface.
    if (const auto* header = dynamic_cast<const ItemHeaderAccessible*>(child))
        return header->column();
    if (auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface())
        return (cell->rowIndex() + 1) * columnCount() + cell->columnIndex();
    return -1;
}

QAccessibleInterface* ItemTableAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return child((row + 1) * columnCount() + column);
}

QAccessibleInterface* ItemTableAccessible::childAt(int x, int y) const
{
    const QPoint global(x, y);
    QHeaderView* header = view()->header();
    const QPoint onHeader = header->viewport()->mapFromGlobal(global);
    // The header is tried first, and only while it is shown. Its viewport lies outside the list's
    // viewport, and a hidden header must not catch points.
    if (header->isVisible() && header->viewport()->rect().contains(onHeader)) {
        // logicalIndexAt gives the model column even when sections have been moved, and -1 for a
        // point past the last section.
        const int column = header->logicalIndexAt(onHeader);
        return column < 0 ? nullptr : child(column);
    }
    const QModelIndex cell = view()->indexAt(view()->viewport()->mapFromGlobal(global));
    return cell.isValid() ? cellAt(cell.row(), cell.column()) : nullptr;
}

QAccessibleInterface* ItemTableAccessible::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    // Without keyboard focus on the list no cell is reported, which matches the focused flag in
    // ItemCellAccessible::state.
    if (!view()->hasFocus() || !current.isValid())
        return nullptr;
    return cellAt(current.row(), current.column());
}

void* ItemTableAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int ItemTableAccessible::selectedCellCount() const
{
    // Every selected index is counted, so with whole rows selected a row of 4 columns adds 4.
    return view()->selectionModel() ? int(view()->selectionModel()->selectedIndexes().size()) : 0;
}

QList<QAccessibleInterface*> ItemTableAccessible::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    if (view()->selectionModel()) {
        for (const QModelIndex& index : view()->selectionModel()->selectedIndexes())
            cells.append(cellAt(index.row(), index.column()));
    }
    return cells;
}

QString ItemTableAccessible::columnDescription(int column) const
{
    return view()->model() ? view()->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

QList<int> ItemTableAccessible::selectedRows() const
{
    QList<int> rows;
    if (view()->selectionModel()) {
        for (const QModelIndex& index : view()->selectionModel()->selectedRows())
            rows.append(index.row());
    }
    return rows;
}

bool ItemTableAccessible::isRowSelected(int row) const
{
    // The check runs under the root index, which matches the rows the table counts.
    return view()->selectionModel() && view()->selectionModel()->isRowSelected(row, view()->rootIndex());
}

void ItemTableAccessible::modelChange(QAccessibleTableModelChangeEvent*)
{
    // Rows come and go as a whole list is shown again: the old cells' ids would name other rows.
    forgetChildren();
}

void TellFocusedCell(QAbstractItemView& view)
{
    const QModelIndex current = view.currentIndex();
    // Nothing is sent when no reader is active, when the list lacks focus or when there is no
    // current cell.
    if (!QAccessible::isActive() || !view.hasFocus() || !current.isValid())
        return;
    // The cell is fetched through the list's registered interface, so it comes from the same cache
    // a reader queries.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    QAccessibleInterface* cell = list && list->tableInterface()
                                     ? list->tableInterface()->cellAt(current.row(), current.column())
                                     : nullptr;
    if (!cell)
        return;
    QAccessibleEvent event(&view, QAccessible::Focus);
    // The child number follows the numbering with titles first, so a reader that asks the list for
    // that child finds this cell.
    event.setChild(list->indexOfChild(cell));
    QAccessible::updateAccessibility(&event);
}

} // namespace quorvel
