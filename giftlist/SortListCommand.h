#pragma once

#include "giftlist/GiftCategory.h"
#include "giftlist/GiftEntry.h"
#include "giftlist/GiftFields.h"

#include <QUndoCommand>

#include <vector>

namespace quorvel {

class GiftList;

// Puts one list in the order of a field, which is the order the sheet takes: texts without regard
// to case, costs by amount (those without one last), statuses from Idea to Given. Entries that
// compare equal keep their order. Undo gives back the order before.
class SortListCommand final : public QUndoCommand {
public:
    SortListCommand(GiftList& lists, GiftCategory category, GiftField field, Qt::SortOrder order);

    void undo() override;
    void redo() override;

private:
    GiftList& mLists;
    GiftCategory mCategory;
    std::vector<GiftEntry> mBefore;
    std::vector<GiftEntry> mAfter;
};

} // namespace quorvel
