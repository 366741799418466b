#include "ListChangeText.h"

#include "giftlist/GiftList.h"

#include <algorithm>

namespace quorvel {

namespace {

// The first row where the two lists differ; the shorter list's length when one continues the other.
int FirstDifference(const std::vector<GiftEntry>& before, const std::vector<GiftEntry>& after)
{
    const auto [left, right] = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    return int(left - before.begin());
}

QString People(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 person") : QStringLiteral("%1 people").arg(count);
}

ListChangeText Describe(GiftCategory category, const std::vector<GiftEntry>& before,
                        const std::vector<GiftEntry>& after)
{
    const QString name = CategoryText(category);
    const int row = FirstDifference(before, after);
    const qsizetype added = qsizetype(after.size()) - qsizetype(before.size());
    // One person fewer is a deletion, also of the last one.
    if (added == -1)
        return {category, std::min(row, int(after.size()) - 1),
                QStringLiteral("Deleted %1 from %2").arg(before[size_t(row)].Name, name)};
    if (after.empty())
        return {category, -1, QStringLiteral("Cleared %1").arg(name)};
    if (added == 0 || added == 1)
        return {category, row, QStringLiteral("Saved %1 in %2").arg(after[size_t(row)].Name, name)};
    if (added > 0)
        return {category, row, QStringLiteral("Added %1 to %2").arg(People(added), name)};
    return {category, std::min(row, int(after.size()) - 1), QStringLiteral("Removed %1 from %2").arg(People(-added), name)};
}

} // namespace

ListsSnapshot SnapshotOf(const GiftList& lists)
{
    ListsSnapshot all;
    for (GiftCategory category : kGiftCategories)
        all[size_t(CategoryIndex(category))] = lists.entries(category);
    return all;
}

std::optional<ListChangeText> DescribeListChange(const ListsSnapshot& before, const ListsSnapshot& after,
                                                 GiftCategory shown)
{
    // The category on display first: a change there is what the user just did.
    std::vector<GiftCategory> order{shown};
    for (GiftCategory category : kGiftCategories) {
        if (category != shown)
            order.push_back(category);
    }
    for (GiftCategory category : order) {
        const size_t index = size_t(CategoryIndex(category));
        if (before[index] != after[index])
            return Describe(category, before[index], after[index]);
    }
    return std::nullopt;
}

} // namespace quorvel
