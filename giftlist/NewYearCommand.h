#pragma once

#include "giftlist/GiftListJson.h"

#include <QString>
#include <QUndoCommand>

namespace quorvel {

class GiftList;

// "Start next Christmas": the four lists go into the archive under year, and every person stays
// with Name, Likes and Email, the present, cost and status emptied. Undo takes the year out again.
class NewYearCommand final : public QUndoCommand {
public:
    NewYearCommand(GiftList& lists, int year);

    // Why the lists cannot be archived under year; empty when they can.
    static QString refusal(const GiftList& lists, int year);

    void undo() override;
    void redo() override;

private:
    GiftList& mLists;
    int mYear;
    GiftLists mBefore;
};

} // namespace quorvel
