#pragma once

#include <QAction>

class QUndoStack;

namespace quorvel {

class GiftList;
struct Platform;

// "Start next Christmas…" (Ctrl+N, and the menu of the totals line): asks first, then keeps this
// year's lists in the history and empties presents, costs and statuses, as one undoable step.
class NewYearAction final : public QAction {
    Q_OBJECT
public:
    NewYearAction(GiftList& lists, QUndoStack& history, Platform& platform, QObject* parent);

private:
    void start();

    GiftList& mLists;
    QUndoStack& mHistory;
    Platform& mPlatform;
};

} // namespace quorvel
