/*
 * Finds the people of a merged shared list whose status was claimed by more than one person, and
 * words those claims. RivalClaimsOf maps each id to its claims, the merged status first and the
 * rivals after it. RivalClaimsFor gives them to an entry only while the entry still shows that
 * first claim. ClaimShown and RivalClaimsWarning turn them into the status cell and a warning
 * line.
 */
#include "giftlist/sharing/Claims.h"

#include "giftlist/sharing/SharedFields.h"

#include <algorithm>

namespace quorvel::sharing {

namespace {

const QString kUnnamed = QStringLiteral("Someone");

QString claimant(const QString& by)
{
    // An empty setter is shown as "Someone".
    return by.isEmpty() ? kUnnamed : by;
}

// "Bought by Anna and Ben" when all set the same status, else "Bought by Anna and Ordered by Ben".
QString claimsText(const std::vector<Claim>& claims)
{
    const bool oneStatus = std::all_of(claims.begin(), claims.end(),
                                       [&](const Claim& claim) { return claim.status == claims.front().status; });
    QStringList parts;
    for (const Claim& claim : claims) {
        // Example: Bought by Anna and Bought by Ben give "Bought by Anna", then "Ben", joined into
        // "Bought by Anna and Ben".
        if (oneStatus && !parts.isEmpty())
            parts << claimant(claim.by);
        else
            parts << QStringLiteral("%1 by %2").arg(claim.status, claimant(claim.by));
    }
    return parts.join(QStringLiteral(" and "));
}

} // namespace

RivalClaims RivalClaimsOf(const SharedPeople& merged)
{
    RivalClaims rivals;
    for (const auto& [id, person] : merged) {
        // Deleted people and people without rivals get no entry in the map.
        if (person.deleted || person.rivalClaims.empty())
            continue;
        std::vector<Claim>& claims = rivals[id];
        claims.push_back({person.value(Field::Status), person.value(Field::StatusBy)});
        for (const RivalClaim& rival : person.rivalClaims)
            claims.push_back({rival.status, rival.by});
    }
    return rivals;
}

const std::vector<Claim>* RivalClaimsFor(const GiftEntry& entry, const RivalClaims& rivals)
{
    const auto found = rivals.find(entry.Id);
    // With fewer than two claims, or a first claim that no longer matches the entry's status and
    // setter, the stored claims do not describe the entry, and nothing is shown.
    if (found == rivals.end() || found->second.size() < 2
        || found->second.front() != Claim{StatusText(entry.Status), entry.StatusBy})
        return nullptr;
    return &found->second;
}

QString ClaimShown(const GiftEntry& entry, const std::vector<Claim>* rivals)
{
    const QString status = StatusText(entry.Status);
    if (rivals)
        return claimsText(*rivals) + QStringLiteral(" \u26a0");
    // An Idea is shown bare, and so is a status without a setter.
    if (entry.Status == GiftStatus::Idea || entry.StatusBy.isEmpty())
        return status;
    return QStringLiteral("%1 by %2").arg(status, entry.StatusBy);
}

QString RivalClaimsWarning(const QString& name, const std::vector<Claim>& claims)
{
    QStringList each;
    for (const Claim& claim : claims)
        each << QStringLiteral("%1 by %2").arg(claim.status, claimant(claim.by));
    return QStringLiteral("Warning: %1's present is claimed more than once: %2; please agree who buys it.")
        .arg(name, each.join(QStringLiteral(" and ")));
}

QStringList DescribeRivalClaims(const SharedPeople& merged)
{
    QStringList warnings;
    for (const auto& [id, claims] : RivalClaimsOf(merged))
        warnings << RivalClaimsWarning(merged.at(id).value(Field::Name), claims);
    return warnings;
}

} // namespace quorvel::sharing
