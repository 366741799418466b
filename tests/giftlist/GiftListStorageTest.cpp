/*
 * Checks the delimited text in which lists are kept, and how it is stored. EncodeGiftEntries
 * writes each entry as five fields joined by the field separator and closed by the record
 * separator. It keeps text plain when it would read back intact, and otherwise escapes the record.
 * DecodeGiftEntries reverses this and also reads an older escape form. StoreGiftList writes all
 * four lists, plus any extra key-value pairs, in one store write, each list under the StorageKey
 * of its category; LoadGiftList reads them back. The tests use exhaustive and random fragment
 * strings, a garbled INI file, an unwritable configuration folder, and byte order marks and
 * bracket lines in the file.
 */
#include "giftlist/GiftListStorage.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/TestDoubles.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Reads the raw stored value under a category's key.
QString storedValue(test::MemorySettingsStore& store, GiftCategory category)
{
    return store.read(kSettingsApplication, kSettingsSection, StorageKey(category));
}

} // namespace

TEST(GiftListFormat, EncodesExactlyAsStored)
{
    const GiftEntry mom{"Mom", "gardening, homemade crafts", "Ryka Walking Shoes", "$89", ""};
    // Every record ends with the record separator, the last one too. An empty e-mail still takes
    // its field, so the value ends "$89||SEP1||" followed directly by "||SEP2||".
    EXPECT_EQ(EncodeGiftEntries({mom}),
              "Mom||SEP1||gardening, homemade crafts||SEP1||Ryka Walking Shoes||SEP1||$89||SEP1||||SEP2||");
    EXPECT_EQ(EncodeGiftEntries({}), "");
    EXPECT_EQ(EncodeGiftEntries({GiftEntry{"a", "", "", "", ""}, GiftEntry{"b", "", "", "", "e"}}),
              "a||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||b||SEP1||||SEP1||||SEP1||||SEP1||e||SEP2||");
}

TEST(GiftListFormat, DecodesStoredValuesAsWritten)
{
    EXPECT_TRUE(DecodeGiftEntries("").empty());
    const auto two = DecodeGiftEntries("a||SEP1||b||SEP1||c||SEP1||d||SEP1||e||SEP2||f||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], (GiftEntry{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(two[1], (GiftEntry{"f", "", "", "", ""}));
    // More than five fields: the first five; fewer: the rest empty; empty pieces skipped.
    EXPECT_EQ(DecodeGiftEntries("a||SEP1||b||SEP1||c||SEP1||d||SEP1||e||SEP1||x||SEP1||y||SEP2||").at(0),
              (GiftEntry{"a", "b", "c", "d", "e"}));
    // In "a||SEP1||b||SEP2||||SEP2||z", the empty piece between the two record separators is
    // skipped. The trailing "z", which has no closing separator, still becomes a record, giving 2
    // entries.
    EXPECT_EQ(DecodeGiftEntries("a||SEP1||b||SEP2||||SEP2||z").size(), 2u);
    EXPECT_EQ(DecodeGiftEntries("a||SEP1||b||SEP2||").at(0), (GiftEntry{"a", "b", "", "", ""}));
    // Only the upper-case separators split, so the whole lower-case text stays in Name.
    EXPECT_EQ(DecodeGiftEntries("A||sep1||B||SEP2||").at(0).Name, "A||sep1||B") << "separators are case-sensitive";
}

TEST(GiftListFormat, ValuesThatReadBackIntactStayInPlainFormat)
{
    const GiftEntry e{"a|b", "100%", "%7C", "x||y", "SEP1x"};
    // Single bars, percent signs, a literal "%7C", an embedded "||" and "SEP1x" all read back
    // intact, so the record stays plain.
    EXPECT_EQ(EncodeGiftEntries({e}), "a|b||SEP1||100%||SEP1||%7C||SEP1||x||y||SEP1||SEP1x||SEP2||");
    const GiftEntry separatorWord{"SEP2", "SEPARATE", "|", "", "x|"};
    // The lone bar in Present makes five bars in a row, and the e-mail's trailing bar puts three
    // bars before SEP2, yet the record is still written plain.
    EXPECT_EQ(EncodeGiftEntries({separatorWord}), "SEP2||SEP1||SEPARATE||SEP1|||||SEP1||||SEP1||x|||SEP2||")
        << "a name opens its record, where no bars stand before it";
}

// Pieces that can join with the separators around a field, or with the escape's own codes.
const QStringList kSeparatorFragments = {"SEP1", "SEP2", "1||", "2||", "|", "||", "%", "%Q1", "%25", "%7C"};

// Every string of up to maxPieces fragments, the empty one included.
QStringList fragmentStrings(int maxPieces)
{
    // Starts from the empty string; each pass extends every string of the previous length by each
    // fragment. With the ten fragments, maxPieces 2 gives 1 + 10 + 100 = 111 strings, and
    // maxPieces 4 gives 11111.
    QStringList strings{QString()};
    QStringList previous{QString()};
    for (int length = 1; length <= maxPieces; ++length) {
        QStringList longer;
        for (const QString& start : previous) {
            for (const QString& fragment : kSeparatorFragments)
                longer.append(start + fragment);
        }
        strings += longer;
        previous = longer;
    }
    return strings;
}

TEST(GiftListFormat, EveryTextRoundTripsIncludingSeparatorFragments)
{
    // The random draw adds full separators, the bare "SEP", a letter, whitespace and non-ASCII
    // characters, one of them outside the Basic Multilingual Plane.
    const QStringList fragments = kSeparatorFragments + QStringList{"||SEP1||", "||SEP2||", "SEP", "a", " ", "\t", "\n", "Ж", "😀"};
    // A fixed seed makes any failure repeat with the same value.
    QRandomGenerator random(20261207);
    for (int round = 0; round < 3000; ++round) {
        // bounded excludes its upper limit, so each round has 1 to 3 entries and each field gets 0
        // to 5 fragments.
        std::vector<GiftEntry> entries(random.bounded(1, 4));
        for (GiftEntry& e : entries) {
            std::array<QString, 5> fields;
            for (QString& field : fields) {
                const int pieces = random.bounded(0, 6);
                for (int p = 0; p < pieces; ++p)
                    field += fragments[random.bounded(fragments.size())];
            }
            e = GiftEntry::fromFields(fields);
        }
        const QString value = EncodeGiftEntries(entries);
        ASSERT_EQ(DecodeGiftEntries(value), entries) << value.toStdString();
    }
}

TEST(GiftListFormat, FieldsThatFormAFalseSeparatorReadBackIntact)
{
    for (const QString& text : QStringList{"SEP2", "|SEP2", "SEP2|", "|SEP2|", "SEP1", "SEP2||x", "SEP1|"}) {
        // Name stays "Ann" while each other field in turn takes the false separator. A second
        // record follows, so a misread boundary would show as a changed or extra entry.
        for (int field = 1; field < GiftEntry::kFieldCount; ++field) {
            std::array<QString, 5> fields{"Ann", "b", "c", "d", "e"};
            fields[field] = text;
            const std::vector<GiftEntry> entries{GiftEntry::fromFields(fields), GiftEntry{"Bob", "", "", "", ""}};
            const QString value = EncodeGiftEntries(entries);
            EXPECT_EQ(DecodeGiftEntries(value), entries) << value.toStdString();
        }
    }
}

// Every string of up to four fragments alone in each field, and every pair of strings of up to two in
// each two neighbouring fields, the e-mail field's neighbour being the next record's name.
TEST(GiftListFormat, EveryShortFragmentStringInEveryFieldRoundTrips)
{
    const QStringList singles = fragmentStrings(4);
    const QStringList pairs = fragmentStrings(2);
    long records = 0;
    // Counts the entries checked, to prove below that the loops ran at the expected scale.
    auto roundTrips = [&records](const std::vector<GiftEntry>& entries) {
        records += long(entries.size());
        return DecodeGiftEntries(EncodeGiftEntries(entries)) == entries;
    };
    // Puts each of the 11111 strings alone in each of the 5 fields: 55555 single-entry records.
    for (int field = 0; field < GiftEntry::kFieldCount; ++field) {
        std::array<QString, 5> fields{"n", "l", "p", "c", "e"};
        for (const QString& text : singles) {
            fields[field] = text;
            ASSERT_TRUE(roundTrips({GiftEntry::fromFields(fields)})) << text.toStdString() << " in field " << field;
        }
    }
    // Puts 111 × 111 pairs into each pair of neighbouring fields. When first is 4, b lands in
    // field 5, the next record's name, so two entries are checked.
    for (int first = 0; first < GiftEntry::kFieldCount; ++first) {
        std::array<QString, 10> fields{"n", "l", "p", "c", "e", "N", "L", "P", "C", "E"};
        for (const QString& a : pairs) {
            for (const QString& b : pairs) {
                fields[first] = a;
                fields[first + 1] = b;
                std::vector<GiftEntry> entries{GiftEntry{fields[0], fields[1], fields[2], fields[3], fields[4]}};
                if (first + 1 == GiftEntry::kFieldCount)
                    entries.push_back(GiftEntry{fields[5], fields[6], fields[7], fields[8], fields[9]});
                ASSERT_TRUE(roundTrips(entries))
                    << a.toStdString() << " / " << b.toStdString() << " in fields " << first << ", " << first + 1;
            }
        }
    }
    // The loops give 55555 + 4 × 12321 + 2 × 12321 = 129481 records.
    EXPECT_GT(records, 100000);
}

TEST(GiftListFormat, EscapedRecordsHoldNoBarsAndNoSeparatorWord)
{
    const GiftEntry e{"SEP2", "|SEP1|", "100%", "SEPARATE", "x||SEP2||y"};
    const QString value = EncodeGiftEntries({e});
    QString fieldsOnly = value;
    // With both separators removed only field text is left; it must hold no bar and no "SEP", so
    // escaped text can never form a separator.
    fieldsOnly.remove(kFieldSeparator).remove(kRecordSeparator);
    EXPECT_FALSE(fieldsOnly.contains(QLatin1Char('|'))) << value.toStdString();
    EXPECT_FALSE(fieldsOnly.contains(QStringLiteral("SEP"))) << value.toStdString();
    EXPECT_EQ(DecodeGiftEntries(value).at(0), e);
}

TEST(GiftListFormat, EscapedValuesWrittenBeforeStillRead)
{
    // Records escaped before "SEP" was broken up carry only "%25" and "%7C".
    EXPECT_EQ(DecodeGiftEntries("a%7C%7CSEP1b||SEP1||100%25||SEP1||||SEP1||||SEP1||||SEP1||%Q1||SEP2||").at(0),
              (GiftEntry{"a||SEP1b", "100%", "", "", ""}));
}

TEST(GiftListStorage, StoresAllFourListsAndLoadsEachIntoItsOwn)
{
    test::MemorySettingsStore store;
    // append adds to the selected category, so after SelectCategory the next two entries go to
    // Friends.
    GiftList list;
    list.append(GiftEntry{"Mom", "", "", "$89", ""});
    list.SelectCategory(GiftCategory::Friends);
    list.append(GiftEntry{"Ann", "books", "", "", "ann@x"});
    list.append(GiftEntry{"Bob", "", "", "", ""});
    ASSERT_TRUE(StoreGiftList(list, store));
    EXPECT_EQ(storedValue(store, GiftCategory::Family), "Mom||SEP1||||SEP1||||SEP1||$89||SEP1||||SEP2||");
    // Family is kept under "Inventory List", as other tests read it, and the other lists under
    // "Inventory List <category name>". An empty list is stored as an empty string.
    EXPECT_EQ(StorageKey(GiftCategory::KnowablePeople), "Inventory List Knowable people");
    EXPECT_EQ(storedValue(store, GiftCategory::KnowablePeople), "");

    GiftList restarted;
    LoadGiftList(restarted, store);
    EXPECT_EQ(restarted.entries(GiftCategory::Family), list.entries(GiftCategory::Family));
    EXPECT_EQ(restarted.entries(GiftCategory::Friends), list.entries(GiftCategory::Friends));
    EXPECT_TRUE(restarted.entries(GiftCategory::Relatives).empty());
}

TEST(GiftListStorage, OldStoreWithOnlyInventoryListLoadsIntoFamilyWithoutLimit)
{
    test::MemorySettingsStore store;
    QString value;
    // Writes thirty records under the Family key alone, more than the 22 saving accepts; loading
    // keeps all 30.
    for (int i = 0; i < 30; ++i)
        value += QStringLiteral("n%1||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||").arg(i);
    store.write(kSettingsApplication, kSettingsSection, "Inventory List", value);
    GiftList list;
    LoadGiftList(list, store);
    EXPECT_EQ(list.entries(GiftCategory::Family).size(), 30u);
    EXPECT_TRUE(list.entries(GiftCategory::Friends).empty());
}

TEST(GiftListStorage, RealSettingsFileRoundTripsAnyText)
{
    const test::ScopedConfigFolder config;
    QtSettingsStore store;
    GiftList list;
    // Tabs, newlines, INI-special characters, an emoji and a 200000-character cost must pass
    // through the real INI file unchanged.
    const QString huge(200000, QLatin1Char('x'));
    list.append(GiftEntry{"Ж😀\tname\nline", "a=b;c", "[brackets] \"quotes\" \\ back", huge, "#hash @"});
    list.append(GiftEntry{"||SEP2||", "", "", "", ""});
    ASSERT_TRUE(StoreGiftList(list, store));
    // The settings file must lie inside the folder config provides.
    EXPECT_TRUE(QtSettingsStore::filePath(kSettingsApplication).startsWith(config.path()));
    GiftList restarted;
    LoadGiftList(restarted, store);
    EXPECT_EQ(restarted.entries(GiftCategory::Family), list.entries(GiftCategory::Family));
}

TEST(GiftListStorage, GarbledOrUnwritableSettingsFileNeverCrashesAndKeepsOldValue)
{
    const test::ScopedConfigFolder config;
    const QString path = QtSettingsStore::filePath(kSettingsApplication);
    QFile garbled(path);
    ASSERT_TRUE(garbled.open(QIODevice::WriteOnly));
    static const char kGarbage[] = "\x00\xff[[[garbage\n=\n\xfe\xfe";
    // Writes the bytes with an explicit length, because they hold a NUL and a plain C-string write
    // would stop there.
    garbled.write(kGarbage, sizeof kGarbage - 1);
    garbled.close();
    QtSettingsStore store;
    GiftList list;
    // Loading a garbled file leaves the lists empty instead of failing.
    LoadGiftList(list, store);
    EXPECT_TRUE(list.entries(GiftCategory::Family).empty());

    QFile::remove(path);
    list.append(GiftEntry{"Mom", "", "", "", ""});
    ASSERT_TRUE(StoreGiftList(list, store));
    // A configuration folder that is a file cannot be written, whatever the user's rights.
    const QString blocker = config.filePath("blocker");
    QFile(blocker).open(QIODevice::WriteOnly);
    // Points the configuration home at a regular file. The next store returns false and sets
    // lastError.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker));
    GiftList changed;
    changed.append(GiftEntry{"Dad", "", "", "", ""});
    EXPECT_FALSE(StoreGiftList(changed, store));
    EXPECT_FALSE(store.lastError().isEmpty());
    // With the variable restored, the file still holds Mom, because the failed store left the old
    // value in place.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    GiftList restarted;
    LoadGiftList(restarted, store);
    ASSERT_EQ(restarted.entries(GiftCategory::Family).size(), 1u);
    EXPECT_EQ(restarted.entries(GiftCategory::Family).at(0).Name, "Mom");
}

TEST(GiftListStorage, AllFourListsAndValuesAlongsideGoInOneWrite)
{
    test::MemorySettingsStore store;
    GiftList list;
    list.append(GiftEntry{"Mom", "", "", "", ""});
    // Extra key-value pairs passed to StoreGiftList go in the same single write as the lists.
    ASSERT_TRUE(StoreGiftList(list, store, {{"Budget Family", "120"}}));
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.read(kSettingsApplication, kSettingsSection, "Budget Family"), "120");
    EXPECT_EQ(storedValue(store, GiftCategory::Family), "Mom||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||");
    // A list with no entries still gets its key written.
    EXPECT_TRUE(store.values.contains(kSettingsApplication + "/" + kSettingsSection + "/" + StorageKey(GiftCategory::Friends)));

    store.refuseWrites = true;
    // With writes refused, storing an empty list returns false and the Family value stays as it
    // was.
    EXPECT_FALSE(StoreGiftList(GiftList(), store));
    EXPECT_EQ(storedValue(store, GiftCategory::Family), "Mom||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||");
}

TEST(GiftListStorage, AByteOrderMarkFirstAndALoneBracketLineRoundTrip)
{
    struct Case {
        QByteArray oldFile;
        QString name;
    };
    // Each case pairs an old file with a name: an empty file with a name starting with a byte
    // order mark; a file ending in a lone "[" line; and a file starting with one, with a name that
    // is only a byte order mark.
    const Case cases[] = {{"", QString(QChar(0xFEFF)) + "Mom"},
                          {"[Quorvel]\nShowAgain=1\n[\n", "Mom"},
                          {"[\n[Quorvel]\nShowAgain=1\n", QString(QChar(0xFEFF))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldFile.toStdString());
        const test::ScopedConfigFolder config;
        QFile file(QtSettingsStore::filePath(kSettingsApplication));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.oldFile);
        file.close();
        QtSettingsStore store;
        GiftList list;
        list.append(GiftEntry{c.name, "", "", "", ""});
        ASSERT_TRUE(StoreGiftList(list, store)) << store.lastError().toStdString();
        GiftList restarted;
        // LoadGiftList returns an error text, which is empty on success.
        EXPECT_EQ(LoadGiftList(restarted, store), QString());
        EXPECT_EQ(restarted.entries(GiftCategory::Family), list.entries(GiftCategory::Family));
    }
}
