/*
 * Keeps each entry's status, and its id with StatusBy, in settings values beside the list, as
 * compact JSON arrays of records that start with the entry's name, one per entry in list order.
 * Reading matches records to entries by name through applyByName, so an entry keeps its own data
 * even when the list and this value disagree in order. ApplyIds then makes every id non-empty and
 * unique.
 */
#include "GiftStatusStorage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace quorvel {

QString StatusKey(GiftCategory category)
{
    return QStringLiteral("Gift Status ") + CategoryText(category);
}

QString EncodeStatuses(const std::vector<GiftEntry>& entries)
{
    const bool anySet = std::any_of(entries.begin(), entries.end(),
                                    [](const GiftEntry& entry) { return entry.Status != GiftStatus::Idea; });
    // With every entry at Idea nothing is stored, and reading an empty value leaves the statuses
    // untouched.
    if (!anySet)
        return {};
    QJsonArray records;
    for (const GiftEntry& entry : entries)
        records.append(QJsonArray{entry.Name, StatusText(entry.Status)});
    return QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
}

namespace {

// Gives each entry its stored record: the one at its own place when the name there is the same,
// else the first of that name still unused; entries without a match get none.
template <typename Apply>
void applyByName(std::vector<GiftEntry>& entries, const QString& value, Apply apply)
{
    if (value.isEmpty())
        return;
    // Text that does not parse or is not an array gives an empty array, so no entry finds a
    // record.
    const QJsonArray records = QJsonDocument::fromJson(value.toUtf8()).array();
    std::vector<bool> used(size_t(records.size()), false);
    const auto take = [&](qsizetype at, GiftEntry& entry) {
        const QJsonArray record = records.at(at).toArray();
        if (used[size_t(at)] || record.at(0).toString() != entry.Name)
            return false;
        used[size_t(at)] = true;
        apply(entry, record);
        return true;
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entries [Ann, Bob] with records [Bob, Ann]: Ann misses record 0 and scans to record 1,
        // and Bob then takes record 0. With two entries of one name, each record is still taken
        // once.
        if (qsizetype(i) < records.size() && take(qsizetype(i), entries[i]))
            continue;
        for (qsizetype at = 0; at < records.size(); ++at) {
            if (take(at, entries[i]))
                break;
        }
    }
}

} // namespace

void ApplyStatuses(std::vector<GiftEntry>& entries, const QString& value)
{
    applyByName(entries, value, [](GiftEntry& entry, const QJsonArray& record) {
        // An unknown status text reads as Idea.
        entry.Status = StatusFromText(record.at(1).toString()).value_or(GiftStatus::Idea);
    });
}

QString IdKey(GiftCategory category)
{
    return QStringLiteral("Gift Ids ") + CategoryText(category);
}

QString EncodeIds(const std::vector<GiftEntry>& entries)
{
    // An empty list stores an empty value.
    if (entries.empty())
        return {};
    QJsonArray records;
    for (const GiftEntry& entry : entries) {
        QJsonArray record{entry.Name, entry.Id};
        if (!entry.StatusBy.isEmpty())
            record.append(entry.StatusBy);
        records.append(record);
    }
    return QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
}

void ApplyIds(std::vector<GiftEntry>& entries, const QString& value)
{
    applyByName(entries, value, [](GiftEntry& entry, const QJsonArray& record) {
        entry.Id = record.at(1).toString();
        // A record of two elements reads an empty StatusBy, since QJsonArray::at past the end
        // gives an undefined value.
        entry.StatusBy = record.at(2).toString();
    });
    // Two entries must never share an id, even in a hand-edited store.
    QSet<QString> seen;
    for (GiftEntry& entry : entries) {
        // An empty or repeated id gets a new one; the first entry holding an id keeps it.
        if (entry.Id.isEmpty() || seen.contains(entry.Id))
            entry.Id = NewEntryId();
        seen.insert(entry.Id);
    }
}

} // namespace quorvel
