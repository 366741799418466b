#pragma once

#include "giftlist/GiftArchive.h"

#include <QString>

namespace quorvel {

// The settings key of the lists of earlier years, stored in the same write as the lists.
inline const QString kArchiveKey = QStringLiteral("Gift History");

// Compact JSON of the years; an archive that could not be read is written back as it was.
QString EncodeArchive(const GiftArchive& archive);
// An unreadable value comes back as an empty archive that keeps the value in `unreadable`.
GiftArchive DecodeArchive(const QString& value);

} // namespace quorvel
