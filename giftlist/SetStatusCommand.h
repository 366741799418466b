#pragma once

#include "giftlist/GiftCategory.h"
#include "giftlist/GiftStatus.h"

#include <QUndoCommand>

namespace quorvel {

class GiftList;

// One entry's status changed; undo and redo show the list it stands in.
class SetStatusCommand final : public QUndoCommand {
public:
    SetStatusCommand(GiftList& lists, GiftCategory category, int row, GiftStatus status);

    void undo() override;
    void redo() override;

private:
    GiftList& mLists;
    GiftCategory mCategory;
    int mRow;
    GiftStatus mBefore;
    GiftStatus mAfter;
};

} // namespace quorvel
