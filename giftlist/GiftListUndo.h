#pragma once

#include "giftlist/GiftCategory.h"
#include "giftlist/GiftEntry.h"

#include <QString>
#include <QUndoCommand>

#include <functional>
#include <vector>

class QUndoStack;

namespace quorvel {

class GiftList;

// A change to one or more lists, kept as the lists before and after it. Undo and redo replace the
// lists through GiftList, so every view of the lists hears of it as of any other change, and show
// the category that changed. The entry fields are never touched.
class GiftListEditCommand final : public QUndoCommand {
public:
    struct ListChange {
        GiftCategory category;
        std::vector<GiftEntry> before;
        std::vector<GiftEntry> after;
    };

    // The change has already been made: the first redo, which QUndoStack::push runs, does nothing.
    GiftListEditCommand(GiftList& lists, const QString& text, std::vector<ListChange> changes);

    void undo() override;
    void redo() override;

private:
    void apply(bool after);

    GiftList& mLists;
    std::vector<ListChange> mChanges;
    bool mApplied = true;
};

// Runs change on the lists and puts what it changed on the stack as one step named text.
// Nothing goes on the stack when no list changed (a refused save, a delete on an empty list).
void RecordListChange(QUndoStack& stack, GiftList& lists, const QString& text, const std::function<void()>& change);

} // namespace quorvel
