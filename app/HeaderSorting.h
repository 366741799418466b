#pragma once

#include "giftlist/GiftCategory.h"

#include <QObject>

class QTreeWidget;
class QUndoStack;

namespace quorvel {

class GiftList;

// A click on a column header of a list sorts that list by the column, which is also the order the
// sheet takes: one step on the undo stack. Clicking the same header again reverses the order.
class HeaderSorting final : public QObject {
    Q_OBJECT
public:
    HeaderSorting(GiftList& lists, QUndoStack& history, QTreeWidget& view, GiftCategory category);

private:
    void sortBy(int column);

    GiftList& mLists;
    QUndoStack& mHistory;
    QTreeWidget& mView;
    GiftCategory mCategory;
    // The last sort, which a second click on the same header reverses.
    int mColumn = -1;
    Qt::SortOrder mOrder = Qt::AscendingOrder;
};

} // namespace quorvel
