#pragma once

#include "giftlist/GiftList.h"
#include "giftlist/GiftListJson.h"

#include <QStringList>

namespace quorvel {

// A cell of the workbook holds at most this many characters.
inline constexpr int kMaxCellCharacters = 32767;

// What the gift sheet has no room for: a list of more than 22 entries (the row below them holds
// the totals) or a field longer than a cell holds. One sentence each, naming the list and the
// count or the entry and the field; empty when everything fits. The lists themselves may hold
// more: they are kept whole, and only a workbook is refused.
QStringList GiftSheetOverflow(const GiftLists& lists);
QStringList GiftSheetOverflow(const GiftList& list);

// The first few of them, one a line, and how many more there are.
QString OverflowText(const QStringList& overflow);

} // namespace quorvel
