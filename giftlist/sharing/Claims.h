#pragma once

#include "giftlist/GiftEntry.h"
#include "giftlist/sharing/SharedMerge.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace quorvel::sharing {

// One status someone set: "Bought" by "Anna".
struct Claim {
    QString status;
    QString by;
    bool operator==(const Claim&) const = default;
};

// The people whose present was claimed more than once without the claimants knowing of each
// other, by id: the winning claim first, then the rivals.
using RivalClaims = std::map<QString, std::vector<Claim>>;
RivalClaims RivalClaimsOf(const SharedPeople& merged);

// The entry's rival claims, while its status and claimant are still the winning claim's; else none.
const std::vector<Claim>* RivalClaimsFor(const GiftEntry& entry, const RivalClaims& rivals);

// What the Status column shows of a shared entry: "Bought by Anna"; with rival claims "Bought by
// Anna and Ben ⚠"; "Bought" when nobody is named.
QString ClaimShown(const GiftEntry& entry, const std::vector<Claim>* rivals = nullptr);

// "Warning: Mom's present is claimed more than once: Bought by Anna and Ordered by Ben; please agree who buys it."
QString RivalClaimsWarning(const QString& name, const std::vector<Claim>& claims);
QStringList DescribeRivalClaims(const SharedPeople& merged);

} // namespace quorvel::sharing
