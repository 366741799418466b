#include "EntryCommand.h"

#include "giftlist/GiftList.h"

namespace quorvel {

EntryCommand::EntryCommand(const QString& text, GiftList& lists, GiftCategory category, int row)
    : QUndoCommand(text), mLists(lists), mCategory(category), mRow(row), mEntry(lists.entries(category).at(size_t(row)))
{
}

} // namespace quorvel
