/*
 * The sorted order is computed once, in the constructor, into mAfter. Redo and undo only switch
 * the list between mAfter and mBefore and show its category.
 */
#include "SortListCommand.h"

#include "giftlist/GiftList.h"
#include "giftlist/Money.h"

#include <algorithm>

namespace quorvel {

namespace {

// Negative, zero or positive as a sorts before, with or after b in ascending order.
int compare(const GiftEntry& a, const GiftEntry& b, GiftField field, const QLocale& locale)
{
    if (field == GiftField::Status)
        return int(a.Status) - int(b.Status);
    if (field == GiftField::Cost) {
        const std::optional<Cents> x = ReadAmount(a.Cost, locale);
        const std::optional<Cents> y = ReadAmount(b.Cost, locale);
        if (x && y)
            return *x < *y ? -1 : *x > *y ? 1 : 0;
        // Example: with x missing and y present this gives 1, so a sorts after b; with both
        // missing it gives 0.
        return int(!x) - int(!y);
    }
    return QString::compare(FieldValue(a, field), FieldValue(b, field), Qt::CaseInsensitive);
}

} // namespace

SortListCommand::SortListCommand(GiftList& lists, GiftCategory category, GiftField field, Qt::SortOrder order)
    : QUndoCommand(QStringLiteral("Sort by %1").arg(FieldName(field)))
    , mLists(lists)
    , mCategory(category)
    , mBefore(lists.entries(category))
    , mAfter(mBefore)
{
    const QLocale& locale = lists.locale();
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(mAfter.begin(), mAfter.end(), [&](const GiftEntry& a, const GiftEntry& b) {
        // An entry without a cost stays last either way.
        if (field == GiftField::Cost) {
            const bool noA = !ReadAmount(a.Cost, locale);
            const bool noB = !ReadAmount(b.Cost, locale);
            if (noA != noB)
                return noB;
        }
        const int sign = compare(a, b, field, locale);
        // A strict less-than in either direction lets stable_sort keep equal entries in their
        // order.
        return descending ? sign > 0 : sign < 0;
    });
}

void SortListCommand::redo()
{
    mLists.ShowCategory(mCategory);
    mLists.replaceEntries(mCategory, mAfter);
}

void SortListCommand::undo()
{
    mLists.ShowCategory(mCategory);
    mLists.replaceEntries(mCategory, mBefore);
}

} // namespace quorvel
