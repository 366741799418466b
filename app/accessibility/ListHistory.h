#pragma once

#include "ListChangeText.h"
#include "giftlist/GiftCategory.h"

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;
class QUndoStack;
class QWidget;

namespace quorvel {

class Announcer;
class GiftList;
class GiftTotals;

// The list changes the user can take back, their keys and what is said about them. Ctrl+Z undoes
// and Ctrl+Shift+Z or Ctrl+Y redo anywhere in the window; an entry box keeps the keys only while it
// has typing of its own to take back. Each change is announced with the totals of its category,
// and after an undo or redo the focus goes to the row it concerns.
class ListHistory final : public QObject {
    Q_OBJECT
public:
    using FocusRow = std::function<void(GiftCategory category, int row)>;

    ListHistory(QWidget& window, GiftList& lists, const GiftTotals& totals, Announcer& announcer, FocusRow focusRow);

    // Runs change on the lists as one step named text.
    void record(const QString& text, const std::function<void()>& change);
    void undo();
    void redo();
    // The box gives up the undo keys while it has nothing of its own to undo or redo.
    void shareKeysWith(QLineEdit& box);

    QUndoStack& stack() { return *mStack; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Step { Did, Undid, Redid };
    void step(Step kind, const std::function<void()>& change);
    void tell(Step kind, const ListsSnapshot& before);

    GiftList& mLists;
    const GiftTotals& mTotals;
    Announcer& mAnnouncer;
    FocusRow mFocusRow;
    QUndoStack* mStack = nullptr;
};

} // namespace quorvel
