/*
 * Turns the gift lists into a map of people keyed by entry id, each person a map of field name to
 * text, and turns such a map back into the lists. PeopleOfLists records each entry's category and
 * its place in that category's list. PutSnapshotInLists sorts each category's people by that place
 * and writes a list back only when it differs. EncodePeople and DecodePeople carry the map to and
 * from a compact JSON object of objects. DescribeChanges compares two maps by id and by field text
 * to produce sentences.
 */
#include "giftlist/sharing/SharedPeopleLists.h"

#include "giftlist/sharing/SharedFields.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace quorvel::sharing {

namespace {

// Stands in for the person who set a status when the StatusBy field is missing or empty.
const QString kUnnamed = QStringLiteral("Someone");

// A missing field reads as an empty string, so a missing field and an empty one compare equal
// everywhere this is used.
QString value(const PersonFields& person, const QString& field)
{
    const auto found = person.find(field);
    return found == person.end() ? QString() : found->second;
}

// Reads the StatusBy field of the state being described, not of the earlier one.
QString statusBy(const PersonFields& person)
{
    const QString by = value(person, Field::StatusBy);
    return by.isEmpty() ? kUnnamed : by;
}

} // namespace

PeopleSnapshot PeopleOfLists(const GiftList& lists)
{
    PeopleSnapshot people;
    for (GiftCategory category : kGiftCategories) {
        const std::vector<GiftEntry>& entries = lists.entries(category);
        // The place is taken from the index, so the first entry of each list gets Order "1".
        for (size_t i = 0; i < entries.size(); ++i) {
            const GiftEntry& entry = entries[i];
            // Assignment by id means that if two entries share an id, the one visited later
            // replaces the earlier one.
            people[entry.Id] = {{Field::Category, CategoryText(category)},
                                {Field::Order, QString::number(i + 1)},
                                {Field::Name, entry.Name},
                                {Field::Likes, entry.Likes},
                                {Field::Present, entry.Present},
                                {Field::Cost, entry.Cost},
                                {Field::Email, entry.Email},
                                {Field::Status, StatusText(entry.Status)},
                                {Field::StatusBy, entry.StatusBy}};
        }
    }
    return people;
}

void PutSnapshotInLists(const PeopleSnapshot& people, GiftList& lists, const std::set<QString>& placedFirst)
{
    // The sort key for one person inside its category, kept together with the rebuilt entry.
    struct Placed {
        int order;
        bool after; // among equal places, those placedFirst come first
        GiftEntry entry;
    };
    // One bucket per category, indexed by CategoryIndex.
    std::array<std::vector<Placed>, 4> placed;
    for (const auto& [id, person] : people) {
        GiftEntry entry{value(person, Field::Name), value(person, Field::Likes), value(person, Field::Present),
                        value(person, Field::Cost), value(person, Field::Email)};
        // A status text that does not parse becomes Idea. An Idea never keeps a StatusBy, even if
        // the snapshot holds one.
        entry.Status = StatusFromText(value(person, Field::Status)).value_or(GiftStatus::Idea);
        entry.StatusBy = entry.Status == GiftStatus::Idea ? QString() : value(person, Field::StatusBy);
        entry.Id = id;
        // A missing or unknown category puts the person in Family.
        const GiftCategory category = CategoryFromText(value(person, Field::Category)).value_or(GiftCategory::Family);
        // A missing or non-numeric Order gives toInt() 0, so such people sort ahead of Order 1.
        // For example, Orders "2", "" and "1" come out in the order "", "1", "2".
        placed[CategoryIndex(category)].push_back(
            {value(person, Field::Order).toInt(), !placedFirst.contains(id), std::move(entry)});
    }
    for (GiftCategory category : kGiftCategories) {
        std::vector<Placed>& list = placed[CategoryIndex(category)];
        std::sort(list.begin(), list.end(), [](const Placed& a, const Placed& b) {
            // The id breaks remaining ties, so the result is the same whatever order the map is
            // walked in. For example, two people with Order 3, one in placedFirst, give (3, false,
            // …) before (3, true, …).
            return std::tie(a.order, a.after, a.entry.Id) < std::tie(b.order, b.after, b.entry.Id);
        });
        std::vector<GiftEntry> entries;
        for (Placed& one : list)
            entries.push_back(std::move(one.entry));
        // replaceEntries is called only when SamePeople reports a difference, so unchanged lists
        // are left untouched.
        if (!SamePeople(entries, lists.entries(category)))
            lists.replaceEntries(category, std::move(entries));
    }
}

void PutPeopleInLists(const SharedPeople& merged, GiftList& lists)
{
    // No placedFirst set is passed, so people with equal places are ordered by id alone.
    PutSnapshotInLists(VisiblePeople(merged), lists);
}

QString EncodePeople(const PeopleSnapshot& people)
{
    QJsonObject root;
    for (const auto& [id, fields] : people) {
        QJsonObject person;
        for (const auto& [field, text] : fields)
            person.insert(field, text);
        root.insert(id, person);
    }
    // Every field is stored as a JSON string under the person's id.
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

PeopleSnapshot DecodePeople(const QString& text)
{
    PeopleSnapshot people;
    // Text that is not a JSON object, including empty text, gives an empty object here and so an
    // empty snapshot.
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // A value that is not an object becomes an empty object. The id is still added, as a
        // person with no fields.
        const QJsonObject person = it.value().toObject();
        PersonFields& fields = people[it.key()];
        for (auto field = person.begin(); field != person.end(); ++field)
            fields[field.key()] = field.value().toString();
    }
    return people;
}

QStringList DescribeChanges(const PeopleSnapshot& before, const PeopleSnapshot& after)
{
    // These fields are gathered into one "Changed" sentence. Category and Status get sentences of
    // their own.
    static const QStringList texts = {Field::Name, Field::Likes, Field::Present, Field::Cost, Field::Email};
    QStringList changes;
    // For each person still present, the added, moved, changed and status sentences come in that
    // order. Removals follow after all of them.
    for (const auto& [id, person] : after) {
        const QString name = value(person, Field::Name);
        const auto old = before.find(id);
        if (old == before.end()) {
            // A new id gets only the "Added" sentence, whatever its other fields hold.
            changes << QStringLiteral("Added %1 to %2").arg(name, value(person, Field::Category));
            continue;
        }
        if (value(old->second, Field::Category) != value(person, Field::Category))
            changes << QStringLiteral("Moved %1 to %2").arg(name, value(person, Field::Category));
        QStringList changed;
        for (const QString& field : texts)
            if (value(old->second, field) != value(person, field))
                changed << field;
        if (!changed.isEmpty())
            changes << QStringLiteral("Changed %1's %2").arg(name, changed.join(QStringLiteral(", ")));
        if (value(old->second, Field::Status) != value(person, Field::Status))
            changes << QStringLiteral("%1 set %2's status to %3").arg(statusBy(person), name, value(person, Field::Status));
    }
    // Ids present before but gone after are reported last, using their old name and category.
    for (const auto& [id, person] : before)
        if (!after.contains(id))
            changes << QStringLiteral("Removed %1 from %2").arg(value(person, Field::Name), value(person, Field::Category));
    return changes;
}

} // namespace quorvel::sharing
