/*
 * Records list edits on a QUndoStack. RecordListChange snapshots the four lists, runs the change,
 * and pushes one GiftListEditCommand with the before and after of each list that differs, the
 * current category first. Push runs the command's first redo, which only clears mApplied because
 * the change is already made. Every later undo or redo shows the first changed category and
 * replaces each changed list through GiftList.
 */
#include "GiftListUndo.h"

#include "giftlist/GiftList.h"

#include <QUndoStack>

#include <array>

namespace quorvel {

GiftListEditCommand::GiftListEditCommand(GiftList& lists, const QString& text, std::vector<ListChange> changes)
    : QUndoCommand(text), mLists(lists), mChanges(std::move(changes))
{
}

void GiftListEditCommand::undo()
{
    apply(false);
}

void GiftListEditCommand::redo()
{
    // Only the redo that push runs sees mApplied set; every later redo applies the after lists.
    if (mApplied) {
        mApplied = false;
        return;
    }
    apply(true);
}

void GiftListEditCommand::apply(bool after)
{
    if (mChanges.empty())
        return;
    // The front change belongs to the category that was current when recorded, whenever that list
    // changed.
    mLists.ShowCategory(mChanges.front().category);
    for (const ListChange& change : mChanges)
        mLists.replaceEntries(change.category, after ? change.after : change.before);
}

namespace {

using AllLists = std::array<std::vector<GiftEntry>, 4>;

AllLists snapshot(const GiftList& lists)
{
    AllLists all;
    for (GiftCategory category : kGiftCategories)
        all[size_t(CategoryIndex(category))] = lists.entries(category);
    return all;
}

void pushChanges(QUndoStack& stack, GiftList& lists, const QString& text, const AllLists& before)
{
    // The list on display first: undoing shows it.
    std::vector<GiftCategory> order{lists.currentCategory()};
    for (GiftCategory category : kGiftCategories) {
        if (category != lists.currentCategory())
            order.push_back(category);
    }
    std::vector<GiftListEditCommand::ListChange> changes;
    for (GiftCategory category : order) {
        const std::vector<GiftEntry>& old = before[size_t(CategoryIndex(category))];
        // Lists equal to their snapshot are left out, so a change that altered nothing pushes
        // nothing.
        if (lists.entries(category) != old)
            changes.push_back({category, old, lists.entries(category)});
    }
    if (!changes.empty())
        stack.push(new GiftListEditCommand(lists, text, std::move(changes)));
}

} // namespace

void RecordListChange(QUndoStack& stack, GiftList& lists, const QString& text, const std::function<void()>& change)
{
    const AllLists before = snapshot(lists);
    // On an exception, what already changed is pushed before rethrowing, so the stack still
    // matches the lists.
    try {
        change();
    } catch (...) {
        // What a failing change did alter stays undoable.
        pushChanges(stack, lists, text, before);
        throw;
    }
    pushChanges(stack, lists, text, before);
}

} // namespace quorvel
