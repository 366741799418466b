#pragma once

#include "giftlist/GiftCategory.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QTreeWidget;

namespace quorvel {

class GiftList;

// The search over all four lists (Ctrl+F): the list on display shows only the people whose name,
// likes, present or e-mail hold the text, and the bar says how many the other lists hold. Enter
// shows the first match, in another list when the one on display has none; Escape ends the search.
class SearchBar final : public QWidget {
    Q_OBJECT
public:
    SearchBar(GiftList& lists, const std::array<QTreeWidget*, 4>& views, QWidget* parent);

    void open();
    void close();

Q_SIGNALS:
    void closedByUser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filter();
    void showFirstMatch();

    GiftList& mLists;
    std::array<QTreeWidget*, 4> mViews;
    QLineEdit* mBox = nullptr;
    QLabel* mCount = nullptr;
};

} // namespace quorvel
