#pragma once

#include "giftlist/GiftEntry.h"

#include <QString>

#include <array>

namespace quorvel {

// Every field of an entry, in the order lists, files and the sheet show them. Code that shows or
// writes a whole entry walks this table rather than naming positions.
enum class GiftField { Name, Likes, Present, Cost, Email, Status };

inline constexpr std::array<GiftField, 6> kGiftFields = {GiftField::Name,  GiftField::Likes, GiftField::Present,
                                                         GiftField::Cost,  GiftField::Email, GiftField::Status};

// "Name", "Likes", "Present", "Cost", "Email", "Status": the column headers and the JSON members.
QString FieldName(GiftField field);
QString FieldValue(const GiftEntry& entry, GiftField field);
// False (and the entry unchanged) when text is no status.
bool SetFieldValue(GiftEntry& entry, GiftField field, const QString& text);

} // namespace quorvel
