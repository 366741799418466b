#pragma once

#include <QTreeWidget>

class QStyleOptionViewItem;

namespace quorvel {

// Lays a cell's text out in the text's own direction, on the side of the cell the list's layout
// gives it: an English text cut in a right-to-left list ends in "…", not starts with it.
void RunTextInItsOwnDirection(QStyleOptionViewItem& option);

// One category's list: a table of gift entries that tells when the keyboard moved its current
// row, and shows a cell's whole text as a tooltip where the column cuts it.
class GiftListView final : public QTreeWidget {
    Q_OBJECT
public:
    explicit GiftListView(QWidget* parent = nullptr);

Q_SIGNALS:
    // Arrow keys, Home, End, Page Up or Page Down moved the current row.
    void rowChangedByKeyboard();
    // The right button, the Menu key or Shift+F10 asks for the list's menu at global.
    void menuRequested(const QPoint& global);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Where a menu asked for by key opens: at the selected row, else at the list's top left.
    QPoint keyboardMenuPosition() const;
};

} // namespace quorvel
