#pragma once

#include <QTreeWidget>

namespace quorvel {

// One category's list: a table of gift entries that tells when the keyboard moved its current
// row, and shows a cell's whole text as a tooltip where the column cuts it.
class GiftListView final : public QTreeWidget {
    Q_OBJECT
public:
    explicit GiftListView(QWidget* parent = nullptr);

Q_SIGNALS:
    // Arrow keys, Home, End, Page Up or Page Down moved the current row.
    void rowChangedByKeyboard();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quorvel
