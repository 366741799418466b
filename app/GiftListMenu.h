#pragma once

#include "giftlist/GiftCategory.h"

#include <QObject>
#include <QPoint>

#include <array>
#include <optional>

class QAction;
class QMenu;
class QUndoStack;

namespace quorvel {

class GiftList;
class GiftListView;
class MessageBoxes;

// The context menu of one category's list: the status of the selected entry, and "Move to" another
// category. It opens with the right button, the Menu key or Shift+F10; Ctrl+T moves the selected
// entry on to the next status. Each change is one step on the undo stack.
class GiftListMenu final : public QObject {
    Q_OBJECT
public:
    GiftListMenu(GiftList& lists, QUndoStack& history, MessageBoxes& messages, GiftListView& view,
                 GiftCategory category);

    QMenu* menu() const { return mMenu; }

private:
    void popup(const QPoint& global);
    void setStatus(int statusIndex);
    void cycleStatus();
    void moveTo(GiftCategory to);
    std::optional<int> selectedRow() const;

    GiftList& mLists;
    QUndoStack& mHistory;
    MessageBoxes& mMessages;
    GiftListView& mView;
    GiftCategory mCategory;
    QMenu* mMenu = nullptr;
    std::array<QAction*, 5> mStatusActions{};
    QAction* mNextStatus = nullptr;
    QMenu* mMoveMenu = nullptr;
};

} // namespace quorvel
