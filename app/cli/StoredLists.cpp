#include "StoredLists.h"

#include "giftlist/GiftListStorage.h"
#include "platform/ErrorReport.h"

namespace quorvel {

GiftLists ReadStoredLists(SettingsStore& store)
{
    GiftList list;
    LoadGiftList(list, store);
    if (!store.lastError().isEmpty())
        throw UserFacingError(QStringLiteral("Cannot read the stored lists: %1").arg(store.lastError()));
    GiftLists lists;
    for (GiftCategory category : kGiftCategories)
        lists[size_t(CategoryIndex(category))] = list.entries(category);
    return lists;
}

} // namespace quorvel
