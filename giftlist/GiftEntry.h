#pragma once

#include "giftlist/GiftStatus.h"

#include <QString>

#include <QUuid>

#include <algorithm>
#include <array>
#include <vector>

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
    // A UUID given when the entry is first saved or loaded: other computers sharing the list know
    // the person by it, whatever their name or place becomes. (Initialised so that an entry may be
    // written as its five texts alone.)
    QString Id = {};
    // Who set the status, when the list is shared ("Anna").
    QString StatusBy = {};

    static constexpr int kFieldCount = 5;
    // The fields in their fixed order: Name, Likes, Present, Cost, Email.
    std::array<QString, kFieldCount> fields() const { return {Name, Likes, Present, Cost, Email}; }
    static GiftEntry fromFields(const std::array<QString, kFieldCount>& fields)
    {
        return {fields[0], fields[1], fields[2], fields[3], fields[4]};
    }

    // Two entries are equal by what they hold; the id says who they are, not what.
    bool operator==(const GiftEntry& other) const
    {
        return fields() == other.fields() && Status == other.Status && StatusBy == other.StatusBy;
    }
};

// The same people, each holding the same: ids count here.
inline bool SamePeople(const std::vector<GiftEntry>& a, const std::vector<GiftEntry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const GiftEntry& x, const GiftEntry& y) { return x == y && x.Id == y.Id; });
}

// A new entry's id: a UUID without braces.
inline QString NewEntryId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace quorvel
