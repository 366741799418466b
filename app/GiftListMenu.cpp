/*
 * Builds the context menu of one category's list and turns its choices into commands on the shared
 * undo stack. The constructor makes one checkable, grouped action per status, a Ctrl+T "Next
 * Status" action, and a "Move to" submenu holding every category but this one. popup runs on the
 * view's menuRequested signal and enables and checks these actions for the selected row. Each
 * handler reads the selection again through selectedRow, so it does nothing when no row in range
 * is selected.
 */
#include "GiftListMenu.h"

#include "GiftListView.h"
#include "giftlist/GiftList.h"
#include "giftlist/MoveEntryCommand.h"
#include "giftlist/SetStatusCommand.h"
#include "platform/MessageBoxes.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QUndoStack>

namespace quorvel {

GiftListMenu::GiftListMenu(GiftList& lists, QUndoStack& history, MessageBoxes& messages, GiftListView& view,
                           GiftCategory category)
    : QObject(&view), mLists(lists), mHistory(history), mMessages(messages), mView(view), mCategory(category)
{
    mMenu = new QMenu(&view);
    mMenu->setObjectName(QStringLiteral("ListMenu"));
    QMenu* statusMenu = mMenu->addMenu(QStringLiteral("&Status"));
    auto* group = new QActionGroup(statusMenu);
    for (size_t i = 0; i < kGiftStatuses.size(); ++i) {
        // Each status's first letter chooses it: I, O, B, W, G.
        QAction* action = statusMenu->addAction(QLatin1Char('&') + StatusText(kGiftStatuses[i]));
        action->setCheckable(true);
        group->addAction(action);
        // The loop index is captured by value; setStatus maps it back through kGiftStatuses.
        connect(action, &QAction::triggered, this, [this, i] { setStatus(int(i)); });
        mStatusActions[i] = action;
    }
    mNextStatus = new QAction(QStringLiteral("&Next Status"), &view);
    mNextStatus->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // Each list has its own action, and only the list holding the focus answers Ctrl+T.
    mNextStatus->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    mNextStatus->setShortcutVisibleInContextMenu(true);
    connect(mNextStatus, &QAction::triggered, this, &GiftListMenu::cycleStatus);
    // Added to the view, the shortcut works while the menu is closed; in statusMenu it only shows.
    view.addAction(mNextStatus);
    statusMenu->addSeparator();
    statusMenu->addAction(mNextStatus);

    mMoveMenu = mMenu->addMenu(QStringLiteral("&Move to"));
    for (GiftCategory to : kGiftCategories) {
        if (to == category)
            continue;
        // Each category's first letter chooses it: F, R, K, and "Fr&iends" beside "&Family".
        QString text = CategoryText(to);
        text.insert(to == GiftCategory::Friends ? 2 : 0, QLatin1Char('&'));
        connect(mMoveMenu->addAction(text), &QAction::triggered, this, [this, to] { moveTo(to); });
    }

    connect(&view, &GiftListView::menuRequested, this, &GiftListMenu::popup);
}

std::optional<int> GiftListMenu::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = mView.selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const int row = mView.indexOfTopLevelItem(selected.first());
    // The view's row is checked against the model's entry count, so every later entries() index
    // stays in range.
    if (row < 0 || size_t(row) >= mLists.entries(mCategory).size())
        return std::nullopt;
    return row;
}

void GiftListMenu::popup(const QPoint& global)
{
    const std::optional<int> row = selectedRow();
    for (QAction* action : mStatusActions) {
        action->setEnabled(row.has_value());
        // Each popup starts with nothing checked; with no selection the status actions stay
        // disabled and unchecked.
        action->setChecked(false);
    }
    mMoveMenu->setEnabled(row.has_value());
    if (row)
        mStatusActions[size_t(mLists.entries(mCategory)[size_t(*row)].Status)]->setChecked(true);
    mMenu->popup(global);
}

void GiftListMenu::setStatus(int statusIndex)
{
    const std::optional<int> row = selectedRow();
    const GiftStatus status = kGiftStatuses[size_t(statusIndex)];
    // Choosing the current status pushes nothing, so no step that changes nothing lands on the
    // undo stack.
    if (row && mLists.entries(mCategory)[size_t(*row)].Status != status)
        mHistory.push(new SetStatusCommand(mLists, mCategory, *row, status));
}

void GiftListMenu::cycleStatus()
{
    if (const std::optional<int> row = selectedRow()) {
        const GiftStatus next = NextStatus(mLists.entries(mCategory)[size_t(*row)].Status);
        mHistory.push(new SetStatusCommand(mLists, mCategory, *row, next));
    }
}

} // namespace quorvel

namespace quorvel {

void GiftListMenu::moveTo(GiftCategory to)
{
    const std::optional<int> row = selectedRow();
    if (!row)
        return;
    // Checked before pushing, so a full target list shows the ListFull warning instead of adding
    // an undo step.
    if (!MoveEntryCommand::fits(mLists, to)) {
        mMessages.warn(SaveOutcomeMessage(SaveOutcome::ListFull));
        return;
    }
    mHistory.push(new MoveEntryCommand(mLists, mCategory, *row, to));
}

} // namespace quorvel
