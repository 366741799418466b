#pragma once

#include "giftlist/EntryCommand.h"
#include "giftlist/GiftStatus.h"

namespace quorvel {

// One entry's status changed; undo and redo show the list it stands in.
class SetStatusCommand final : public EntryCommand {
public:
    SetStatusCommand(GiftList& lists, GiftCategory category, int row, GiftStatus status);

    void undo() override;
    void redo() override;

private:
    GiftStatus mAfter;
};

} // namespace quorvel
