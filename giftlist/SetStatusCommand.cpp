/*
 * Undoable status change of one entry: undo restores the status kept in mEntry when the command
 * was built, and redo sets mAfter; both first show the category.
 */
#include "SetStatusCommand.h"

#include "giftlist/GiftList.h"

namespace quorvel {

SetStatusCommand::SetStatusCommand(GiftList& lists, GiftCategory category, int row, GiftStatus status)
    : EntryCommand(QStringLiteral("Status: %1").arg(StatusText(status)), lists, category, row), mAfter(status)
{
}

void SetStatusCommand::undo()
{
    mLists.ShowCategory(mCategory);
    mLists.setStatus(mCategory, mRow, mEntry.Status);
}

void SetStatusCommand::redo()
{
    mLists.ShowCategory(mCategory);
    mLists.setStatus(mCategory, mRow, mAfter);
}

} // namespace quorvel
