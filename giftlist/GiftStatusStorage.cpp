#include "GiftStatusStorage.h"

#include <QJsonArray>
#include <QJsonDocument>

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
    if (!anySet)
        return {};
    QJsonArray records;
    for (const GiftEntry& entry : entries)
        records.append(QJsonArray{entry.Name, StatusText(entry.Status)});
    return QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
}

void ApplyStatuses(std::vector<GiftEntry>& entries, const QString& value)
{
    if (value.isEmpty())
        return;
    const QJsonArray records = QJsonDocument::fromJson(value.toUtf8()).array();
    std::vector<bool> used(size_t(records.size()), false);
    const auto take = [&](qsizetype at, GiftEntry& entry) {
        const QJsonArray record = records.at(at).toArray();
        if (used[size_t(at)] || record.at(0).toString() != entry.Name)
            return false;
        used[size_t(at)] = true;
        entry.Status = StatusFromText(record.at(1).toString()).value_or(GiftStatus::Idea);
        return true;
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        if (qsizetype(i) < records.size() && take(qsizetype(i), entries[i]))
            continue;
        for (qsizetype at = 0; at < records.size(); ++at) {
            if (take(at, entries[i]))
                break;
        }
    }
}

} // namespace quorvel
