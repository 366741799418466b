/*
 * Finds, for one search text, the rows of every list with a case-insensitive match in name, likes,
 * present or e-mail, and totals or describes them per category for the window.
 */
#include "GiftSearch.h"

#include "giftlist/GiftList.h"

#include <QStringList>

namespace quorvel {

int SearchMatches::count() const
{
    int total = 0;
    for (const std::vector<int>& list : rows)
        total += int(list.size());
    return total;
}

SearchMatches FindMatches(const GiftList& lists, const QString& text)
{
    SearchMatches matches;
    // Empty text would be contained in every field, so it finds nothing instead of every row.
    if (text.isEmpty())
        return matches;
    for (GiftCategory category : kGiftCategories) {
        const std::vector<GiftEntry>& entries = lists.entries(category);
        for (size_t row = 0; row < entries.size(); ++row) {
            const GiftEntry& entry = entries[row];
            // The cost is left out: a search for "5" should not find every price with a five.
            for (const QString* field : {&entry.Name, &entry.Likes, &entry.Present, &entry.Email}) {
                if (field->contains(text, Qt::CaseInsensitive)) {
                    matches.rows[size_t(CategoryIndex(category))].push_back(int(row));
                    // Stops at the first matching field, so each row is listed once even when
                    // several fields match.
                    break;
                }
            }
        }
    }
    return matches;
}

QString DescribeOtherMatches(const SearchMatches& matches, GiftCategory shown)
{
    QStringList parts;
    for (GiftCategory category : kGiftCategories) {
        const size_t found = matches.rows[size_t(CategoryIndex(category))].size();
        if (category != shown && found > 0)
            parts << QStringLiteral("%1 in %2").arg(found).arg(CategoryText(category));
    }
    // With Family shown, 2 matches in Friends and 1 in Family, the result is "2 in Friends".
    return parts.isEmpty() ? QStringLiteral("none in the other lists") : parts.join(QStringLiteral(", "));
}

} // namespace quorvel
