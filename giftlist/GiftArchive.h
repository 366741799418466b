#pragma once

#include "giftlist/GiftListJson.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quorvel {

// One archived entry and where it stood.
struct HistoryEntry {
    int year = 0;
    GiftCategory category = GiftCategory::Family;
    GiftEntry entry;
};

// The lists of earlier Christmases by year, with an index by name built as years come in, so a
// person's history is found without walking every year.
class GiftArchive {
public:
    static constexpr int kFirstYear = 1;
    static constexpr int kLastYear = 9999;

    bool contains(int year) const { return mYears.count(year) > 0; }
    bool empty() const { return mYears.empty(); }
    void add(int year, const GiftLists& lists);
    void remove(int year);

    // Every entry by year, then category, then place in its list.
    std::vector<HistoryEntry> all() const;
    // The entries of one name (as typed, case and all), newest year first.
    const std::vector<HistoryEntry>& history(const QString& name) const;

    // The stored value kept when it could not be read, so that storing again loses nothing.
    QString unreadable;

    bool operator==(const GiftArchive& other) const { return mYears == other.mYears && unreadable == other.unreadable; }

private:
    void index();

    std::map<int, GiftLists> mYears;
    QHash<QString, std::vector<HistoryEntry>> mByName;
};

// {"2025": {"Family": [...], ...}, ...}; reading throws UserFacingError naming what is wrong.
QJsonObject ArchiveToJson(const GiftArchive& archive);
GiftArchive ArchiveFromJson(const QJsonObject& json);

// YEAR, CATEGORY, NAME, PRESENT, COST, STATUS joined by tabs; tabs and line breaks inside become spaces.
QString HistoryLine(const HistoryEntry& entry);
// "2025: Scarf ($20) · 2024: Ryka Walking Shoes ($89)": the years with a present, newest first.
QString DescribeHistory(const std::vector<HistoryEntry>& history);
// The newest earlier year in which name got present (compared without case and outer spaces).
std::optional<int> EarlierYearOf(const GiftArchive& archive, const QString& name, const QString& present);

} // namespace quorvel
