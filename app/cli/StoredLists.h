#pragma once

#include "giftlist/GiftList.h"
#include "giftlist/GiftListJson.h"
#include "platform/SettingsStore.h"

namespace quorvel {

// The stored lists with their statuses and earlier years. Throws UserFacingError saying why when
// the store cannot be read: a command never goes on with lists it could not read.
void ReadStoredList(SettingsStore& store, GiftList& list);
// The four lists as stored.
GiftLists ReadStoredLists(SettingsStore& store);
GiftLists ListsOf(const GiftList& list);

} // namespace quorvel
