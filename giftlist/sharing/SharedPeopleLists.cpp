#include "giftlist/sharing/SharedPeopleLists.h"

#include "giftlist/sharing/SharedFields.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace quorvel::sharing {

namespace {

const QString kUnnamed = QStringLiteral("Someone");

QString statusBy(const PersonFields& person)
{
    const auto by = person.find(Field::StatusBy);
    return by == person.end() || by->second.isEmpty() ? kUnnamed : by->second;
}

QString value(const PersonFields& person, const QString& field)
{
    const auto found = person.find(field);
    return found == person.end() ? QString() : found->second;
}

} // namespace

PeopleSnapshot PeopleOfLists(const GiftList& lists)
{
    PeopleSnapshot people;
    for (GiftCategory category : kGiftCategories) {
        const std::vector<GiftEntry>& entries = lists.entries(category);
        for (size_t i = 0; i < entries.size(); ++i) {
            const GiftEntry& entry = entries[i];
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

void PutPeopleInLists(const SharedPeople& merged, GiftList& lists)
{
    struct Placed {
        int order;
        GiftEntry entry;
    };
    std::array<std::vector<Placed>, 4> placed;
    for (const auto& [id, person] : merged) {
        if (person.deleted)
            continue;
        GiftEntry entry{person.value(Field::Name), person.value(Field::Likes), person.value(Field::Present),
                        person.value(Field::Cost), person.value(Field::Email)};
        entry.Status = StatusFromText(person.value(Field::Status)).value_or(GiftStatus::Idea);
        entry.StatusBy = entry.Status == GiftStatus::Idea ? QString() : person.value(Field::StatusBy);
        entry.Id = id;
        const GiftCategory category = CategoryFromText(person.value(Field::Category)).value_or(GiftCategory::Family);
        placed[CategoryIndex(category)].push_back({person.value(Field::Order).toInt(), std::move(entry)});
    }
    for (GiftCategory category : kGiftCategories) {
        std::vector<Placed>& list = placed[CategoryIndex(category)];
        std::sort(list.begin(), list.end(), [](const Placed& a, const Placed& b) {
            return std::tie(a.order, a.entry.Id) < std::tie(b.order, b.entry.Id);
        });
        std::vector<GiftEntry> entries;
        for (Placed& one : list)
            entries.push_back(std::move(one.entry));
        lists.replaceEntries(category, std::move(entries));
    }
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
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

PeopleSnapshot DecodePeople(const QString& text)
{
    PeopleSnapshot people;
    const QJsonObject root = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject person = it.value().toObject();
        PersonFields& fields = people[it.key()];
        for (auto field = person.begin(); field != person.end(); ++field)
            fields[field.key()] = field.value().toString();
    }
    return people;
}

QStringList DescribeChanges(const PeopleSnapshot& before, const PeopleSnapshot& after)
{
    static const QStringList texts = {Field::Name, Field::Likes, Field::Present, Field::Cost, Field::Email};
    QStringList changes;
    for (const auto& [id, person] : after) {
        const QString name = value(person, Field::Name);
        const auto old = before.find(id);
        if (old == before.end()) {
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
    for (const auto& [id, person] : before)
        if (!after.contains(id))
            changes << QStringLiteral("Removed %1 from %2").arg(value(person, Field::Name), value(person, Field::Category));
    return changes;
}

QStringList DescribeRivalClaims(const SharedPeople& merged)
{
    QStringList warnings;
    for (const auto& [id, person] : merged) {
        if (person.deleted || person.rivalClaims.empty())
            continue;
        QStringList claims{QStringLiteral("%1 by %2").arg(person.value(Field::Status), person.value(Field::StatusBy))};
        for (const RivalClaim& rival : person.rivalClaims)
            claims << QStringLiteral("%1 by %2").arg(rival.status, rival.by);
        warnings << QStringLiteral("Warning: %1's present is claimed more than once: %2; please agree who buys it.")
                        .arg(person.value(Field::Name), claims.join(QStringLiteral(" and ")));
    }
    return warnings;
}

} // namespace quorvel::sharing
