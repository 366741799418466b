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

// Throws UserFacingError on malformed JSON, a member that is not text, an unknown key, or text
// that would not read back as written (SilentJsonChange). A missing member is empty, a missing
// category empty. Lists of any length are taken whole (what a workbook cannot hold is said there).
GiftLists GiftListsFromJson(const QByteArray& json);

// The same as objects, for files that hold the lists beside other members.
QJsonObject GiftListsToJsonObject(const GiftLists& lists);
GiftLists GiftListsFromJsonObject(const QJsonObject& root);
// The text of a JSON file we write: indented, with what would not read back as written escaped.
QByteArray JsonText(const QJsonObject& root);
// The root object of a JSON text; throws UserFacingError when it is none.
QJsonObject JsonRootObject(const QByteArray& json);

} // namespace quorvel
