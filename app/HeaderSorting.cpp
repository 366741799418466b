/*
 * Turns header clicks on one list view into undoable sorts. The constructor makes the header
 * clickable, hides its sort indicator until the first sort, and routes clicks to sortBy. sortBy
 * picks the order, shows it on the header and pushes a SortListCommand for this category and
 * column.
 */
#include "HeaderSorting.h"

#include "giftlist/GiftList.h"
#include "giftlist/SortListCommand.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QUndoStack>

namespace quorvel {

HeaderSorting::HeaderSorting(GiftList& lists, QUndoStack& history, QTreeWidget& view, GiftCategory category)
    : QObject(&view), mLists(lists), mHistory(history), mView(view), mCategory(category)
{
    view.header()->setSectionsClickable(true);
    view.header()->setSortIndicatorShown(false);
    connect(view.header(), &QHeaderView::sectionClicked, this, &HeaderSorting::sortBy);
}

void HeaderSorting::sortBy(int column)
{
    if (column < 0 || column >= int(kGiftFields.size()))
        return;
    QHeaderView* header = mView.header();
    // A new column, or any click after a descending sort, gives ascending. So three clicks on
    // column 2 give ascending, descending, ascending.
    const Qt::SortOrder order =
        column == mColumn && mOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    mColumn = column;
    mOrder = order;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
    mHistory.push(new SortListCommand(mLists, mCategory, kGiftFields[size_t(column)], order));
}

} // namespace quorvel
