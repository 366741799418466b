#pragma once

#include "giftlist/GiftCategory.h"
#include "giftlist/sharing/OperationLog.h"

#include <QString>
#include <QUndoCommand>

#include <map>
#include <optional>

class QUndoStack;

namespace quorvel {
class GiftList;
}

namespace quorvel::sharing {

// One step the user took, kept as what it did to each person, by id: undo sets back only the
// fields that still hold what the step put there, so a change another computer made since stays.
// A person the step added goes again, one it removed comes back at their old place; one removed
// elsewhere since stays removed.
class PeopleChangeCommand final : public QUndoCommand {
public:
    struct Change {
        std::optional<PersonFields> before; // none: the step added the person
        std::optional<PersonFields> after;  // none: the step removed the person
    };
    using Changes = std::map<QString, Change>;

    // Made from a step already done or undone: it stays quiet until setMuted(false).
    PeopleChangeCommand(GiftList& lists, const QString& text, Changes changes, GiftCategory undoShows,
                        GiftCategory redoShows);

    void undo() override;
    void redo() override;
    void setMuted(bool muted) { mMuted = muted; }

private:
    void apply(bool forward);

    GiftList& mLists;
    Changes mChanges;
    GiftCategory mUndoShows;
    GiftCategory mRedoShows;
    bool mMuted = true;
};

enum class HistoryAfterSharing { Kept, Cleared };

// Called before the lists take in other computers' changes: every step on the stack becomes a
// PeopleChangeCommand, so undo and redo go on working on the people they changed wherever those
// now stand. A step that changed more than the four lists (a new year, which keeps this year's
// lists in the history) cannot be kept so; then every step is cleared. The lists end as they were.
HistoryAfterSharing KeepHistoryByPerson(QUndoStack& stack, GiftList& lists);

} // namespace quorvel::sharing
