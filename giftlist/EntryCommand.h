#pragma once

#include "giftlist/GiftCategory.h"
#include "giftlist/GiftEntry.h"

#include <QUndoCommand>

namespace quorvel {

class GiftList;

// A change to the one entry at row of category's list. Keeps that entry as it stood when the
// change was made, which is what undo puts back.
class EntryCommand : public QUndoCommand {
protected:
    EntryCommand(const QString& text, GiftList& lists, GiftCategory category, int row);

    GiftList& mLists;
    const GiftCategory mCategory;
    const int mRow;
    const GiftEntry mEntry;
};

} // namespace quorvel
