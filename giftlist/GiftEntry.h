#pragma once

#include "giftlist/GiftStatus.h"

#include <QString>

#include <array>

namespace quorvel {

// One person's record; every field holds exactly what was typed.
struct GiftEntry {
    QString Name;
    QString Likes;
    QString Present;
    QString Cost;
    QString Email;
    // Kept beside the five texts: the stored list and the sheet carry only those.
    GiftStatus Status = GiftStatus::Idea;

    static constexpr int kFieldCount = 5;
    // The fields in their fixed order: Name, Likes, Present, Cost, Email.
    std::array<QString, kFieldCount> fields() const { return {Name, Likes, Present, Cost, Email}; }
    static GiftEntry fromFields(const std::array<QString, kFieldCount>& fields)
    {
        return {fields[0], fields[1], fields[2], fields[3], fields[4]};
    }

    bool operator==(const GiftEntry&) const = default;
};

} // namespace quorvel
