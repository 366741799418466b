#include "SetStatusCommand.h"

#include "giftlist/GiftList.h"

namespace quorvel {

SetStatusCommand::SetStatusCommand(GiftList& lists, GiftCategory category, int row, GiftStatus status)
    : QUndoCommand(QStringLiteral("Status: %1").arg(StatusText(status)))
    , mLists(lists)
    , mCategory(category)
    , mRow(row)
    , mBefore(lists.entries(category).at(size_t(row)).Status)
    , mAfter(status)
{
}

void SetStatusCommand::undo()
{
    mLists.ShowCategory(mCategory);
    mLists.setStatus(mCategory, mRow, mBefore);
}

void SetStatusCommand::redo()
{
    mLists.ShowCategory(mCategory);
    mLists.setStatus(mCategory, mRow, mAfter);
}

} // namespace quorvel
