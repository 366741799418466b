#pragma once

#include "giftlist/EntryCommand.h"

namespace quorvel {

// Moves one person, every field and the status, to the end of another category's list, and shows
// that list; undo puts them back in their old place.
class MoveEntryCommand final : public EntryCommand {
public:
    MoveEntryCommand(GiftList& lists, GiftCategory from, int row, GiftCategory to);

    // Whether the list of to has room under the bound of a list.
    static bool fits(const GiftList& lists, GiftCategory to);

    void undo() override;
    void redo() override;

private:
    GiftCategory mTo;
};

} // namespace quorvel
