/*
 * Undoable move of one entry to the end of another category. Redo erases row mRow and appends the
 * copy held in mEntry. Undo pops the target's last entry and reinserts the copy at mRow, so it
 * relies on the lists being exactly as redo left them.
 */
#include "MoveEntryCommand.h"

#include "giftlist/GiftList.h"

namespace quorvel {

MoveEntryCommand::MoveEntryCommand(GiftList& lists, GiftCategory from, int row, GiftCategory to)
    : EntryCommand(QStringLiteral("Move to %1").arg(CategoryText(to)), lists, from, row), mTo(to)
{
}

bool MoveEntryCommand::fits(const GiftList& lists, GiftCategory to)
{
    return lists.entries(to).size() < size_t(GiftList::kMaxEntries);
}

void MoveEntryCommand::redo()
{
    std::vector<GiftEntry> from = mLists.entries(mCategory);
    std::vector<GiftEntry> to = mLists.entries(mTo);
    from.erase(from.begin() + mRow);
    to.push_back(mEntry);
    mLists.replaceEntries(mCategory, std::move(from));
    mLists.replaceEntries(mTo, std::move(to));
    // Shows the target list so the moved entry is in view.
    mLists.ShowCategory(mTo);
}

void MoveEntryCommand::undo()
{
    std::vector<GiftEntry> from = mLists.entries(mCategory);
    std::vector<GiftEntry> to = mLists.entries(mTo);
    to.pop_back();
    from.insert(from.begin() + mRow, mEntry);
    mLists.replaceEntries(mTo, std::move(to));
    mLists.replaceEntries(mCategory, std::move(from));
    mLists.ShowCategory(mCategory);
}

} // namespace quorvel
