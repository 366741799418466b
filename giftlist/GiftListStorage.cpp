#include "GiftListStorage.h"

namespace quorvel {

namespace {

const QString kStorageKey = QStringLiteral("Inventory List");
// A sixth field marks an escaped record; readers of the plain format ignore fields after the fifth.
const QString kEscapedMarker = QStringLiteral("%Q1");
const QString kSeparatorStart = QStringLiteral("||SEP");

bool needsEscape(const GiftEntry& entry)
{
    for (const QString& field : entry.fields()) {
        if (field.contains(kSeparatorStart))
            return true;
    }
    return false;
}

// Without any "|" left, no separator can form inside or across a field.
QString escapeField(QString field)
{
    field.replace(QLatin1Char('%'), QStringLiteral("%25"));
    field.replace(QLatin1Char('|'), QStringLiteral("%7C"));
    return field;
}

QString unescapeField(const QString& field)
{
    QString result;
    result.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == QLatin1Char('%') && i + 2 < field.size()) {
            const QStringView code = QStringView(field).mid(i + 1, 2);
            if (code == QLatin1String("25")) {
                result.append(QLatin1Char('%'));
                i += 2;
                continue;
            }
            if (code == QLatin1String("7C")) {
                result.append(QLatin1Char('|'));
                i += 2;
                continue;
            }
        }
        result.append(field.at(i));
    }
    return result;
}

} // namespace

QString StorageKey(GiftCategory category)
{
    if (category == GiftCategory::Family)
        return kStorageKey;
    return kStorageKey + QLatin1Char(' ') + CategoryText(category);
}

QString EncodeGiftEntries(const std::vector<GiftEntry>& entries)
{
    QString value;
    for (const GiftEntry& entry : entries) {
        const bool escaped = needsEscape(entry);
        const auto fields = entry.fields();
        for (int i = 0; i < GiftEntry::kFieldCount; ++i) {
            if (i > 0)
                value += kFieldSeparator;
            value += escaped ? escapeField(fields[i]) : fields[i];
        }
        if (escaped)
            value += kFieldSeparator + kEscapedMarker;
        value += kRecordSeparator;
    }
    return value;
}

std::vector<GiftEntry> DecodeGiftEntries(const QString& value)
{
    std::vector<GiftEntry> entries;
    const QStringList pieces = value.split(kRecordSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    for (const QString& piece : pieces) {
        if (piece.isEmpty())
            continue;
        const QStringList parts = piece.split(kFieldSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
        const bool escaped = parts.size() == GiftEntry::kFieldCount + 1 && parts.last() == kEscapedMarker;
        std::array<QString, GiftEntry::kFieldCount> fields;
        for (int i = 0; i < GiftEntry::kFieldCount && i < parts.size(); ++i)
            fields[i] = escaped ? unescapeField(parts[i]) : parts[i];
        entries.push_back(GiftEntry::fromFields(fields));
    }
    return entries;
}

bool StoreGiftList(const GiftList& list, SettingsStore& store, const SettingsValues& alongside)
{
    SettingsValues values;
    for (GiftCategory category : kGiftCategories)
        values.append({StorageKey(category), EncodeGiftEntries(list.entries(category))});
    values.append(alongside);
    return store.writeValues(kSettingsApplication, kSettingsSection, values);
}

void LoadGiftList(GiftList& list, SettingsStore& store)
{
    for (GiftCategory category : kGiftCategories) {
        std::vector<GiftEntry> entries = list.entries(category);
        for (GiftEntry& entry : DecodeGiftEntries(store.read(kSettingsApplication, kSettingsSection, StorageKey(category))))
            entries.push_back(std::move(entry));
        list.replaceEntries(category, std::move(entries));
    }
}

} // namespace quorvel
