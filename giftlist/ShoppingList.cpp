/*
 * Filters each category down to the entries IsLeftToBuy accepts, in order, and writes each list
 * back whole.
 */
#include "ShoppingList.h"

#include "giftlist/GiftList.h"

namespace quorvel {

void KeepLeftToBuy(GiftList& lists)
{
    for (GiftCategory category : kGiftCategories) {
        std::vector<GiftEntry> left;
        for (const GiftEntry& entry : lists.entries(category)) {
            if (IsLeftToBuy(entry.Status))
                left.push_back(entry);
        }
        lists.replaceEntries(category, std::move(left));
    }
}

} // namespace quorvel
