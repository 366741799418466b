/*
 * Stores each category's list under its own settings key as one string of records, beside the
 * status, id and archive values, and reads it back. A record is the entry's fields joined by
 * kFieldSeparator and closed by kRecordSeparator. EncodeGiftEntries writes an entry plainly when
 * readsBackPlain says its record splits back into the same fields. Otherwise appendRecord
 * percent-escapes the fields and adds a marker as a sixth field, and decodeRecord unescapes only
 * records that carry it. StoreGiftList hands every value to one writeValues call. LoadGiftList
 * appends the stored entries after those already held, then applies statuses and ids to them by
 * name.
 */
#include "GiftListStorage.h"

#include "giftlist/GiftArchiveStorage.h"
#include "giftlist/GiftStatusStorage.h"

namespace quorvel {

namespace {

// Family uses this key bare; the other categories add a space and their category text.
const QString kStorageKey = QStringLiteral("Inventory List");
// A sixth field marks an escaped record; readers of the plain format ignore fields after the fifth.
const QString kEscapedMarker = QStringLiteral("%Q1");

// The settings file drops a byte order mark that starts a value.
constexpr QChar kByteOrderMark(0xFEFF);

// Without any "|" or "SEP" left in a field, the only separators are the ones written between fields.
QString escapeField(QString field)
{
    // '%' has to be escaped first: done after the others, the '%' they introduce would be escaped
    // again, turning "|" into "%257C".
    field.replace(QLatin1Char('%'), QStringLiteral("%25"));
    field.replace(QLatin1Char('|'), QStringLiteral("%7C"));
    // Encoding only the S is enough to break every "SEP", and "53" in unescapeField restores it.
    // With "|" already gone, no separator can survive in an escaped field.
    field.replace(QStringLiteral("SEP"), QStringLiteral("%53EP"));
    field.replace(kByteOrderMark, QStringLiteral("%FF"));
    return field;
}

// A null QChar means the code is none of the four, and unescapeField then copies the '%' as it
// stands.
QChar escapedCharacter(QStringView code)
{
    if (code == QLatin1String("25"))
        return QLatin1Char('%');
    if (code == QLatin1String("7C"))
        return QLatin1Char('|');
    if (code == QLatin1String("53"))
        return QLatin1Char('S');
    if (code == QLatin1String("FF"))
        return kByteOrderMark;
    return {};
}

QString unescapeField(QStringView field)
{
    QString result;
    result.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Two characters must follow the '%'; a '%' in either of the last two places is copied
        // unchanged.
        if (field.at(i) == QLatin1Char('%') && i + 2 < field.size()) {
            const QChar character = escapedCharacter(field.mid(i + 1, 2));
            if (!character.isNull()) {
                result.append(character);
                // Skips the two code characters; the loop's ++i moves past the second.
                i += 2;
                continue;
            }
        }
        result.append(field.at(i));
    }
    return result;
}

void appendRecord(QString& value, const GiftEntry& entry, bool escaped)
{
    std::array<QString, GiftEntry::kFieldCount> fields = entry.fields();
    // Counts six separator lengths: four between the five fields, one before the marker, and the
    // record separator, which is as long as the field separator.
    qsizetype size = value.size() + 6 * kFieldSeparator.size();
    for (QString& field : fields) {
        if (escaped)
            field = escapeField(field);
        size += field.size();
    }
    // Reserving at least double the capacity keeps growth amortised when many records are appended
    // to one value.
    if (value.capacity() < size)
        value.reserve(std::max(size, 2 * value.capacity()));
    for (int i = 0; i < GiftEntry::kFieldCount; ++i) {
        if (i > 0)
            value += kFieldSeparator;
        value += fields[size_t(i)];
    }
    if (escaped)
        value += kFieldSeparator + kEscapedMarker;
    value += kRecordSeparator;
}

// Cuts text at every separator, left to right, as QString::split does, without the copies.
template <typename Visit>
void forEachPiece(QStringView text, QStringView separator, Visit visit)
{
    qsizetype from = 0;
    // Empty pieces are visited too: text without the separator gives one piece, and text ending in
    // it gives an empty last piece.
    for (qsizetype at = text.indexOf(separator, from); at >= 0; at = text.indexOf(separator, from)) {
        visit(text.mid(from, at - from));
        from = at + separator.size();
    }
    visit(text.mid(from));
}

GiftEntry decodeRecord(QStringView piece)
{
    // Only the first kFieldCount + 1 pieces are kept, but count goes on, so a record with more
    // pieces is never read as escaped.
    std::array<QStringView, GiftEntry::kFieldCount + 1> parts;
    qsizetype count = 0;
    forEachPiece(piece, kFieldSeparator, [&](QStringView part) {
        if (count < qsizetype(parts.size()))
            parts[size_t(count)] = part;
        ++count;
    });
    // A plain record never has six pieces, since readsBackPlain refuses any further field
    // separator. A sixth piece equal to the marker therefore only comes from appendRecord's
    // escaped form.
    const bool escaped = count == GiftEntry::kFieldCount + 1 && parts.back() == kEscapedMarker;
    std::array<QString, GiftEntry::kFieldCount> fields;
    // A record with fewer pieces leaves the remaining fields empty; in an unmarked record, pieces
    // past the fifth are dropped.
    for (qsizetype i = 0; i < GiftEntry::kFieldCount && i < count; ++i)
        fields[size_t(i)] = escaped ? unescapeField(parts[size_t(i)]) : parts[size_t(i)].toString();
    return GiftEntry::fromFields(fields);
}

// Reading cuts the value at the first record separator and the record at the first field separators.
// A record written plainly reads back the same exactly when those fall where they were written. What
// comes before a record cannot change that, since reading cuts at the earlier record's own end first.
bool readsBackPlain(const GiftEntry& entry)
{
    // A Name starting with a byte order mark would start the stored value when its record comes
    // first, where the settings file drops it.
    if (entry.Name.startsWith(kByteOrderMark))
        return false;
    QString plain;
    appendRecord(plain, entry, false);
    const qsizetype recordEnd = plain.size() - kRecordSeparator.size();
    // The first record separator must be the one written at the end; one formed inside a field
    // would cut the record short.
    if (plain.indexOf(kRecordSeparator) != recordEnd)
        return false;
    qsizetype from = 0;
    const auto fields = entry.fields();
    // Each of the first four field separators must fall where it was written. Name "x||SEP1||y"
    // puts the first one at 1 instead of 10, so the entry is escaped.
    for (int i = 0; i + 1 < GiftEntry::kFieldCount; ++i) {
        const qsizetype written = from + fields[size_t(i)].size();
        if (plain.indexOf(kFieldSeparator, from) != written)
            return false;
        from = written + kFieldSeparator.size();
    }
    const qsizetype extra = plain.indexOf(kFieldSeparator, from);
    // A further separator may only run past the record's end. An Email ending in "||SEP1" gives
    // "||SEP1||SEP2||", whose "||SEP1||" ends two characters past recordEnd. Reading cuts at the
    // record separator first, so it never splits the field.
    return extra < 0 || extra + kFieldSeparator.size() > recordEnd;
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
    for (const GiftEntry& entry : entries)
        appendRecord(value, entry, !readsBackPlain(entry));
    return value;
}

std::vector<GiftEntry> DecodeGiftEntries(const QString& value)
{
    std::vector<GiftEntry> entries;
    forEachPiece(value, kRecordSeparator, [&](QStringView piece) {
        // Empty pieces are skipped: the one after the final record separator, and an empty value,
        // which holds no entries.
        if (!piece.isEmpty())
            entries.push_back(decodeRecord(piece));
    });
    return entries;
}

bool StoreGiftList(const GiftList& list, SettingsStore& store, const SettingsValues& alongside)
{
    SettingsValues values;
    for (GiftCategory category : kGiftCategories)
        values.append({StorageKey(category), EncodeGiftEntries(list.entries(category))});
    for (GiftCategory category : kGiftCategories)
        values.append({StatusKey(category), EncodeStatuses(list.entries(category))});
    for (GiftCategory category : kGiftCategories)
        values.append({IdKey(category), EncodeIds(list.entries(category))});
    // storedArchive is the stored text itself while the archive has not been read or changed, so
    // an unread history is written back unparsed.
    values.append({kArchiveKey, list.storedArchive()});
    values.append(alongside);
    // Lists, statuses, ids, archive and the caller's values all go in this one write.
    return store.writeValues(kSettingsApplication, kSettingsSection, values);
}

QString LoadGiftList(GiftList& list, SettingsStore& store)
{
    QString problem;
    for (GiftCategory category : kGiftCategories) {
        // The entries already held come first, and the stored ones are appended after them.
        std::vector<GiftEntry> entries = list.entries(category);
        std::vector<GiftEntry> stored =
            DecodeGiftEntries(store.read(kSettingsApplication, kSettingsSection, StorageKey(category)));
        // Statuses and ids are applied only to the stored entries, matched by name, before these
        // are joined to the held ones.
        ApplyStatuses(stored, store.read(kSettingsApplication, kSettingsSection, StatusKey(category)));
        ApplyIds(stored, store.read(kSettingsApplication, kSettingsSection, IdKey(category)));
        for (GiftEntry& entry : stored)
            entries.push_back(std::move(entry));
        list.replaceEntries(category, std::move(entries));
        // Only the first error is kept; lastError is read again after each category's three reads.
        if (problem.isEmpty())
            problem = store.lastError();
    }
    // The history is handed over as text and parsed only when first asked for.
    list.setStoredArchive(store.read(kSettingsApplication, kSettingsSection, kArchiveKey));
    if (problem.isEmpty())
        problem = store.lastError();
    return problem;
}

} // namespace quorvel
