#include "giftlist/sharing/Claims.h"

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::sharing;

namespace {

const QString kMom = QStringLiteral("0b5e3c1a-7f2d-4e8a-9c61-2f4d8e7a1b03");

GiftEntry Mom(GiftStatus status, const QString& by)
{
    GiftEntry mom{"Mom", {}, "Shoes", "$89", {}};
    mom.Status = status;
    mom.StatusBy = by;
    mom.Id = kMom;
    return mom;
}

TEST(Claims, TheStatusColumnNamesWhoClaimedAndEveryRivalWithAWarning)
{
    const std::vector<Claim> sameStatus{{"Bought", "Anna"}, {"Bought", "Ben"}};
    const std::vector<Claim> twoStatuses{{"Bought", "Anna"}, {"Ordered", ""}};
    const struct {
        GiftEntry entry;
        std::vector<Claim> rivals;
        QString shown;
    } cases[] = {
        {Mom(GiftStatus::Bought, "Anna"), {}, "Bought by Anna"},
        {Mom(GiftStatus::Bought, ""), {}, "Bought"},
        {Mom(GiftStatus::Idea, ""), {}, "Idea"},
        {Mom(GiftStatus::Bought, "Anna"), sameStatus, "Bought by Anna and Ben \u26a0"},
        {Mom(GiftStatus::Bought, "Anna"), twoStatuses, "Bought by Anna and Ordered by Someone \u26a0"},
        // Changed here since the merge: the rivals no longer stand.
        {Mom(GiftStatus::Wrapped, "Anna"), sameStatus, "Wrapped by Anna"},
    };
    for (const auto& c : cases) {
        const RivalClaims rivals = c.rivals.empty() ? RivalClaims{} : RivalClaims{{kMom, c.rivals}};
        EXPECT_EQ(ClaimShown(c.entry, RivalClaimsFor(c.entry, rivals)), c.shown) << c.shown.toStdString();
    }
    EXPECT_EQ(RivalClaimsWarning("Mom", sameStatus),
              "Warning: Mom's present is claimed more than once: Bought by Anna and Bought by Ben; please agree who buys it.");
}

} // namespace
