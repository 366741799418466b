#pragma once

#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;
class QHeaderView;

namespace quorvel {

// What a cell and a column title share: a leaf object of a list, in the list's window, with the
// list as its parent and a name only a screen reader reads (it cannot be set).
class ItemPartAccessible : public QAccessibleInterface {
public:
    explicit ItemPartAccessible(QAbstractItemView* view) : mView(view) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<QAbstractItemView> mView;
};

// One cell of a flat list with columns, as a screen reader reads it. A cell counts as on show while
// its row is: a reader speaks the whole row, also the columns scrolled off to the side. It is
// focused only while the list has the keyboard.
class ItemCellAccessible final : public ItemPartAccessible, public QAccessibleTableCellInterface {
public:
    ItemCellAccessible(QAbstractItemView* view, const QModelIndex& index);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return mIndex.column(); }
    int rowIndex() const override { return mIndex.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPersistentModelIndex mIndex;
};

// A column's title in the list's header.
class ItemHeaderAccessible final : public ItemPartAccessible {
public:
    ItemHeaderAccessible(QAbstractItemView* view, QHeaderView* header, int column);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override;

    int column() const { return mColumn; }

private:
    QPointer<QHeaderView> mHeader;
    int mColumn;
};

} // namespace quorvel
