#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QAbstractItemView;
class QTreeView;

namespace quorvel {

// A flat list with columns (a tree view without branches) as a screen reader reads it: the
// column titles, then each row's cells, in the order Qt's own events count them, so the cell a
// focus event names is the cell a reader finds. Its cells are ItemCellAccessible.
class ItemTableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ItemTableAccessible(QTreeView* view);
    ~ItemTableAccessible() override;

    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    // Rows are chosen with the keyboard, as the program hears it; a reader only reads them.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    QTreeView* view() const;
    void forgetChildren() const;

    // Each child keeps one id while the rows stay as they are, so a reader can hold on to it.
    mutable QHash<int, QAccessible::Id> mChildren;
};

// Tells a screen reader that the view's current cell has the focus, as Qt does only when the
// current cell changes: for a row chosen where the keyboard already stood.
void TellFocusedCell(QAbstractItemView& view);

} // namespace quorvel
