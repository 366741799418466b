/*
 * Takes a snapshot of all four lists when it is built. Redo archives that snapshot under the year
 * and replaces each list with its people carried over. Undo removes the year and restores the
 * snapshot, statuses included. refusal gives the first reason not to do this: a year out of range,
 * an unreadable history, or a year already kept.
 */
#include "NewYearCommand.h"

#include "giftlist/GiftList.h"

namespace quorvel {

NewYearCommand::NewYearCommand(GiftList& lists, int year)
    : QUndoCommand(QStringLiteral("Start next Christmas")), mLists(lists), mYear(year)
{
    for (GiftCategory category : kGiftCategories)
        mBefore[size_t(CategoryIndex(category))] = lists.entries(category);
}

QString NewYearCommand::refusal(const GiftList& lists, int year)
{
    if (year < GiftArchive::kFirstYear || year > GiftArchive::kLastYear)
        return QStringLiteral("%1 is no year.").arg(year);
    if (!lists.archive().unreadable.isEmpty())
        return QStringLiteral("The stored history of earlier years cannot be read, so no year is added to it.");
    if (lists.archive().contains(year))
        return QStringLiteral("The lists of %1 are already kept in the history.").arg(year);
    return {};
}

void NewYearCommand::redo()
{
    // The archive is copied, changed and set back whole.
    GiftArchive archive = mLists.archive();
    archive.add(mYear, mBefore);
    mLists.setArchive(std::move(archive));
    for (GiftCategory category : kGiftCategories) {
        std::vector<GiftEntry> people;
        for (const GiftEntry& entry : mBefore[size_t(CategoryIndex(category))]) {
            people.push_back(GiftEntry{entry.Name, entry.Likes, QString(), QString(), entry.Email});
            // The same person next year: computers sharing the list know them by it.
            people.back().Id = entry.Id;
        }
        mLists.replaceEntries(category, std::move(people));
    }
}

void NewYearCommand::undo()
{
    GiftArchive archive = mLists.archive();
    archive.remove(mYear);
    mLists.setArchive(std::move(archive));
    for (GiftCategory category : kGiftCategories)
        mLists.replaceEntries(category, mBefore[size_t(CategoryIndex(category))]);
}

} // namespace quorvel
