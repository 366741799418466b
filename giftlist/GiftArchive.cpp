#include "GiftArchive.h"

#include "platform/ErrorReport.h"

#include <QStringList>

#include <limits>

namespace quorvel {

namespace {

QString oneLine(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

void GiftArchive::add(int year, const GiftLists& lists)
{
    mYears[year] = lists;
    index();
}

void GiftArchive::remove(int year)
{
    mYears.erase(year);
    index();
}

void GiftArchive::index()
{
    mByName.clear();
    for (auto year = mYears.rbegin(); year != mYears.rend(); ++year) {
        for (GiftCategory category : kGiftCategories) {
            for (const GiftEntry& entry : year->second[size_t(CategoryIndex(category))])
                mByName[entry.Name].push_back({year->first, category, entry});
        }
    }
}

std::vector<HistoryEntry> GiftArchive::all() const
{
    std::vector<HistoryEntry> entries;
    for (const auto& [year, lists] : mYears) {
        for (GiftCategory category : kGiftCategories) {
            for (const GiftEntry& entry : lists[size_t(CategoryIndex(category))])
                entries.push_back({year, category, entry});
        }
    }
    return entries;
}

const std::vector<HistoryEntry>& GiftArchive::history(const QString& name) const
{
    static const std::vector<HistoryEntry> kNone;
    const auto found = mByName.constFind(name);
    return found == mByName.constEnd() ? kNone : *found;
}

QJsonObject ArchiveToJson(const GiftArchive& archive)
{
    QJsonObject json;
    GiftLists lists;
    int year = 0;
    for (const HistoryEntry& entry : archive.all()) {
        if (entry.year != year && year != 0) {
            json.insert(QString::number(year), GiftListsToJsonObject(lists));
            lists = {};
        }
        year = entry.year;
        lists[size_t(CategoryIndex(entry.category))].push_back(entry.entry);
    }
    if (year != 0)
        json.insert(QString::number(year), GiftListsToJsonObject(lists));
    return json;
}

GiftArchive ArchiveFromJson(const QJsonObject& json)
{
    GiftArchive archive;
    for (auto it = json.begin(); it != json.end(); ++it) {
        bool isNumber = false;
        const int year = it.key().toInt(&isNumber);
        if (!isNumber || year < GiftArchive::kFirstYear || year > GiftArchive::kLastYear)
            throw UserFacingError(QStringLiteral("\"%1\" in the history is no year.").arg(it.key()));
        if (!it.value().isObject())
            throw UserFacingError(QStringLiteral("The year %1 of the history must hold the four categories.").arg(year));
        try {
            // Lists kept from storage may be longer than the bound of a list typed in the window.
            archive.add(year, GiftListsFromJsonObject(it.value().toObject()));
        } catch (const UserFacingError& error) {
            throw UserFacingError(QStringLiteral("In the year %1 of the history: %2").arg(year).arg(error.description()));
        }
    }
    return archive;
}

QString HistoryLine(const HistoryEntry& entry)
{
    return QStringList{QString::number(entry.year), CategoryText(entry.category), oneLine(entry.entry.Name),
                       oneLine(entry.entry.Present), oneLine(entry.entry.Cost), StatusText(entry.entry.Status)}
        .join(QLatin1Char('\t'));
}

QString DescribeHistory(const std::vector<HistoryEntry>& history)
{
    QStringList years;
    for (const HistoryEntry& entry : history) {
        if (entry.entry.Present.trimmed().isEmpty())
            continue;
        QString text = QStringLiteral("%1: %2").arg(entry.year).arg(oneLine(entry.entry.Present));
        if (!entry.entry.Cost.trimmed().isEmpty())
            text += QStringLiteral(" (%1)").arg(oneLine(entry.entry.Cost));
        years << text;
    }
    return years.join(QStringLiteral(" \u00b7 "));
}

std::optional<int> EarlierYearOf(const GiftArchive& archive, const QString& name, const QString& present)
{
    const QString wanted = present.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const HistoryEntry& entry : archive.history(name)) {
        if (entry.entry.Present.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return entry.year;
    }
    return std::nullopt;
}

} // namespace quorvel
