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

// The settings key of a category's entry ids (and who set each status), beside its statuses.
QString IdKey(GiftCategory category);
// [["Mom","<uuid>","Anna"],["Dad","<uuid>"]]: each entry's name, id and, when set, who set its status.
QString EncodeIds(const std::vector<GiftEntry>& entries);
// Gives each entry its stored id, matched as statuses are; an entry left without one (or with one
// another entry already has) gets a new id.
void ApplyIds(std::vector<GiftEntry>& entries, const QString& value);

} // namespace quorvel
