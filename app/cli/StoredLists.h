#pragma once

#include "giftlist/GiftListJson.h"
#include "platform/SettingsStore.h"

namespace quorvel {

// The four lists as stored. Throws UserFacingError saying why when the store cannot be read:
// a command never goes on with lists it could not read.
GiftLists ReadStoredLists(SettingsStore& store);

} // namespace quorvel
