#pragma once

#include "giftlist/GiftCategory.h"

#include <QString>

#include <array>
#include <vector>

namespace quorvel {

class GiftList;

// The rows of each list whose name, likes, present or e-mail hold the searched text (any case).
struct SearchMatches {
    std::array<std::vector<int>, 4> rows; // by CategoryIndex
    int count() const;
};

SearchMatches FindMatches(const GiftList& lists, const QString& text);

// What the other lists than shown hold: "2 in Friends, 1 in Family" or "none in the other lists".
QString DescribeOtherMatches(const SearchMatches& matches, GiftCategory shown);

} // namespace quorvel
