/*
 * Turns the undo stack into PeopleChangeCommands, each holding per person id the fields before and
 * after one step, found by replaying the stack against snapshots of the lists. Applying a command
 * takes a fresh snapshot, changes in it only what still matches the step's other side, then puts
 * the snapshot back into the lists along with the ids whose place it set. The commands are made
 * muted, so pushing them and setting the index leave the lists alone.
 */
#include "giftlist/sharing/HistoryByPerson.h"

#include "giftlist/GiftList.h"
#include "giftlist/NewYearCommand.h"
#include "giftlist/sharing/SharedFields.h"
#include "giftlist/sharing/SharedPeopleLists.h"

#include <QSignalBlocker>
#include <QUndoStack>

#include <set>
#include <vector>

namespace quorvel::sharing {

namespace {

QString valueOf(const PersonFields& person, const QString& field)
{
    const auto found = person.find(field);
    // A missing field reads as empty, so an absent field and an empty one compare equal.
    return found == person.end() ? QString() : found->second;
}

PeopleChangeCommand::Changes changesBetween(const PeopleSnapshot& before, const PeopleSnapshot& after)
{
    PeopleChangeCommand::Changes changes;
    // For each id: removed by the step gives (before, none), changed gives (before, after), added
    // gives (none, after). People the step left unchanged are left out.
    for (const auto& [id, fields] : before) {
        const auto now = after.find(id);
        if (now == after.end())
            changes[id] = {fields, std::nullopt};
        else if (now->second != fields)
            changes[id] = {fields, now->second};
    }
    for (const auto& [id, fields] : after)
        if (!before.contains(id))
            changes[id] = {std::nullopt, fields};
    return changes;
}

} // namespace

PeopleChangeCommand::PeopleChangeCommand(GiftList& lists, const QString& text, Changes changes,
                                         GiftCategory undoShows, GiftCategory redoShows)
    : QUndoCommand(text), mLists(lists), mChanges(std::move(changes)), mUndoShows(undoShows), mRedoShows(redoShows)
{
}

void PeopleChangeCommand::undo()
{
    apply(false);
}

void PeopleChangeCommand::redo()
{
    apply(true);
}

void PeopleChangeCommand::apply(bool forward)
{
    if (mMuted)
        return;
    PeopleSnapshot people = PeopleOfLists(mLists);
    std::set<QString> placed;
    for (const auto& [id, change] : mChanges) {
        // Going back swaps the two sides: from is what the step left, and to is what it found.
        const std::optional<PersonFields>& from = forward ? change.before : change.after;
        const std::optional<PersonFields>& to = forward ? change.after : change.before;
        const auto current = people.find(id);
        // Removing erases the id whether or not it is still there. Adding puts the whole person
        // back and marks their place as set.
        if (!to) {
            people.erase(id);
        } else if (!from) {
            people[id] = *to;
            placed.insert(id);
        } else if (current != people.end()) {
            for (const auto& [field, value] : *to) {
                const QString was = valueOf(*from, field);
                if (was == value)
                    continue;
                // A place is where the step put the person, whatever others added around them.
                const bool place = field == Field::Order || field == Field::Category;
                // Any other field is set only while it still holds the step's other side. Undoing
                // a rename A→B after another computer renamed to C finds C, not B, so C stays.
                if (!place && valueOf(current->second, field) != was)
                    continue;
                current->second[field] = value;
                if (place)
                    placed.insert(id);
            }
        }
    }
    mLists.ShowCategory(forward ? mRedoShows : mUndoShows);
    PutSnapshotInLists(people, mLists, placed);
}

HistoryAfterSharing KeepHistoryByPerson(QUndoStack& stack, GiftList& lists)
{
    const int count = stack.count();
    bool byPerson = true;
    for (int i = 0; i < count; ++i) {
        if (dynamic_cast<const NewYearCommand*>(stack.command(i))) {
            stack.clear();
            return HistoryAfterSharing::Cleared;
        }
        byPerson = byPerson && dynamic_cast<const PeopleChangeCommand*>(stack.command(i));
    }
    if (byPerson)
        return HistoryAfterSharing::Kept;

    // Each step's lists before and after, found by taking every step back and doing it again
    // unheard: the window sees the lists only as they end, which is as they began.
    const QSignalBlocker quiet(&lists);
    const GiftCategory shown = lists.currentCategory();
    const int index = stack.index();
    std::vector<GiftCategory> undoShows(size_t(count), shown);
    std::vector<GiftCategory> redoShows(size_t(count), shown);
    std::vector<PeopleSnapshot> states(size_t(count) + 1);
    const auto undoTo = [&](int target) {
        while (stack.index() > target) {
            stack.undo();
            // After an undo, stack.index() is the index of the step just undone, so undoShows[i]
            // is the category shown once step i is undone.
            undoShows[size_t(stack.index())] = lists.currentCategory();
        }
    };
    undoTo(0);
    // states[i] holds the people before step i, and states[i + 1] the people after it.
    states[0] = PeopleOfLists(lists);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        // The texts are taken now because clear() below deletes these commands.
        texts << stack.command(i)->text();
        stack.redo();
        redoShows[size_t(i)] = lists.currentCategory();
        states[size_t(i) + 1] = PeopleOfLists(lists);
    }
    // Undoing back to the old index also fills undoShows for the steps after it, which the first
    // undoTo never undid.
    undoTo(index);
    lists.ShowCategory(shown);

    std::vector<PeopleChangeCommand*> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back(new PeopleChangeCommand(lists, texts[i], changesBetween(states[size_t(i)], states[size_t(i) + 1]),
                                                undoShows[size_t(i)], redoShows[size_t(i)]));
    stack.clear();
    for (PeopleChangeCommand* step : steps)
        stack.push(step);
    // push redid each muted step and setIndex undoes the ones past index, both without touching
    // the lists. Only after that are the steps unmuted.
    stack.setIndex(index);
    for (PeopleChangeCommand* step : steps)
        step->setMuted(false);
    return HistoryAfterSharing::Kept;
}

} // namespace quorvel::sharing
