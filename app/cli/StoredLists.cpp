#include "StoredLists.h"

#include "giftlist/GiftListStorage.h"
#include "platform/ErrorReport.h"

namespace quorvel {

void ReadStoredList(SettingsStore& store, GiftList& list)
{
    LoadGiftList(list, store);
    if (!store.lastError().isEmpty())
        throw UserFacingError(QStringLiteral("Cannot read the stored lists: %1").arg(store.lastError()));
}

GiftLists ListsOf(const GiftList& list)
{
    GiftLists lists;
    for (GiftCategory category : kGiftCategories)
        lists[size_t(CategoryIndex(category))] = list.entries(category);
    return lists;
}

GiftLists ReadStoredLists(SettingsStore& store)
{
    GiftList list;
    ReadStoredList(store, list);
    return ListsOf(list);
}

} // namespace quorvel
