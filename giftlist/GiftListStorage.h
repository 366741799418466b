#pragma once

#include "giftlist/GiftList.h"
#include "platform/SettingsStore.h"

#include <QString>

#include <vector>

namespace quorvel {

inline const QString kFieldSeparator = QStringLiteral("||SEP1||");
inline const QString kRecordSeparator = QStringLiteral("||SEP2||");

// The settings key that holds a category's list. Family keeps the historical "Inventory List".
QString StorageKey(GiftCategory category);

// One list as stored: per entry its five fields joined by "||SEP1||", followed by "||SEP2||".
// An entry that would not read back as the same five fields is escaped; every other stays plain.
QString EncodeGiftEntries(const std::vector<GiftEntry>& entries);
std::vector<GiftEntry> DecodeGiftEntries(const QString& value);

// Writes all four lists, and the other values of the section given `alongside`, in one write.
// Returns false when the store could not be written; what stood there before then stays whole.
bool StoreGiftList(const GiftList& list, SettingsStore& store, const SettingsValues& alongside = {});

// Reads each stored list and appends its entries to its own category, after those it already holds
// (none at a start), and keeps the stored history to be read when first asked for. Returns why a
// list could not be read, empty when all could.
QString LoadGiftList(GiftList& list, SettingsStore& store);

} // namespace quorvel
