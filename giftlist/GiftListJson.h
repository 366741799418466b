#pragma once

#include "giftlist/GiftCategory.h"
#include "giftlist/GiftEntry.h"

#include <QByteArray>

#include <array>
#include <vector>

namespace quorvel {

using GiftLists = std::array<std::vector<GiftEntry>, 4>; // by CategoryIndex

// {"Family": [{"Name": ..., "Likes": ..., "Present": ..., "Cost": ..., "Email": ...}], "Relatives": [...], ...}
QByteArray GiftListsToJson(const GiftLists& lists);

// Throws UserFacingError on malformed JSON, a member that is not text, an unknown key, or text
// that would not read back as written (SilentJsonChange). A missing member is empty, a missing
// category empty. Lists of any length are taken whole (what a workbook cannot hold is said there).
GiftLists GiftListsFromJson(const QByteArray& json);

} // namespace quorvel
