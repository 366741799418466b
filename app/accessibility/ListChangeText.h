#pragma once

#include "giftlist/GiftCategory.h"
#include "giftlist/GiftEntry.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quorvel {

class GiftList;

using ListsSnapshot = std::array<std::vector<GiftEntry>, 4>;

ListsSnapshot SnapshotOf(const GiftList& lists);

// What one change did to the lists, in words, and the row it concerns (-1: none is left).
struct ListChangeText {
    GiftCategory category = GiftCategory::Family;
    int row = -1;
    QString sentence; // "Saved Mom in Family", "Deleted Dad from Friends", "Cleared Relatives"
};

// The first list that differs between before and after, the one shown first; nothing when none does.
std::optional<ListChangeText> DescribeListChange(const ListsSnapshot& before, const ListsSnapshot& after,
                                                 GiftCategory shown);

} // namespace quorvel
