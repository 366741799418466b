#pragma once

#include "giftlist/GiftCategory.h"
#include "giftlist/GiftEntry.h"

#include <QByteArray>
#include <QJsonObject>

#include <array>
#include <vector>

namespace quorvel {

using GiftLists = std::array<std::vector<GiftEntry>, 4>; // by CategoryIndex

// {"Family": [{"Name": ..., "Likes": ..., "Present": ..., "Cost": ..., "Email": ...}], "Relatives": [...], ...}
QByteArray GiftListsToJson(const GiftLists& lists);

// Throws UserFacingError on malformed JSON, a member that is not text, an unknown key,
// or a category with more than 22 entries. A missing member is empty, a missing category empty.
GiftLists GiftListsFromJson(const QByteArray& json);

// The same as objects, for files that hold the lists beside other members. maxEntries bounds each list.
QJsonObject GiftListsToJsonObject(const GiftLists& lists);
GiftLists GiftListsFromJsonObject(const QJsonObject& root, qsizetype maxEntries);
// The root object of a JSON text; throws UserFacingError when it is none.
QJsonObject JsonRootObject(const QByteArray& json);

} // namespace quorvel
