#pragma once

#include "giftlist/GiftCategory.h"
#include "giftlist/GiftEntry.h"

#include <QString>

#include <vector>

namespace quorvel {

// The settings key of a category's statuses, beside its "Inventory List" key, which keeps the
// five texts alone so that builds without statuses read it as before.
QString StatusKey(GiftCategory category);

// [["Mom","Bought"],["Dad","Idea"]]: each entry's name and status, in list order; empty when every
// entry is an Idea.
QString EncodeStatuses(const std::vector<GiftEntry>& entries);

// Gives each entry its stored status. A build without statuses may have changed the list since, so
// a status goes to the entry at its own place when the name there is the same, else to the first
// entry of that name still without one; entries without a match stay Ideas.
void ApplyStatuses(std::vector<GiftEntry>& entries, const QString& value);

} // namespace quorvel
