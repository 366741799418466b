#include "giftlist/GiftListStorage.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/TestDoubles.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

QString storedValue(test::MemorySettingsStore& store, GiftCategory category)
{
    return store.read(kSettingsApplication, kSettingsSection, StorageKey(category));
}

} // namespace

TEST(GiftListFormat, EncodesExactlyAsStored)
{
    const GiftEntry mom{"Mom", "gardening, homemade crafts", "Ryka Walking Shoes", "$89", ""};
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
    EXPECT_EQ(DecodeGiftEntries("a||SEP1||b||SEP2||||SEP2||z").size(), 2u);
    EXPECT_EQ(DecodeGiftEntries("a||SEP1||b||SEP2||").at(0), (GiftEntry{"a", "b", "", "", ""}));
    EXPECT_EQ(DecodeGiftEntries("A||sep1||B||SEP2||").at(0).Name, "A||sep1||B") << "separators are case-sensitive";
}

TEST(GiftListFormat, EveryTextRoundTripsIncludingSeparatorFragments)
{
    const QStringList fragments = {"||SEP1||", "||SEP2||", "||SEP1", "||SEP2", "SEP1||", "|", "||", "%", "%7C", "%25",
                                   "%Q1", "a", " ", "\t", "\n", "Ж", "😀", "||SEP", "SEP", "1||", ""};
    QRandomGenerator random(20261207);
    for (int round = 0; round < 3000; ++round) {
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
        // An entry with an empty name and nothing else stores as an empty-looking record; keep a name.
        const QString value = EncodeGiftEntries(entries);
        ASSERT_EQ(DecodeGiftEntries(value), entries) << value.toStdString();
    }
}

TEST(GiftListFormat, ValueWithoutSeparatorFragmentsStaysInPlainFormat)
{
    const GiftEntry e{"a|b", "100%", "%7C", "x||y", "SEP1"};
    EXPECT_EQ(EncodeGiftEntries({e}), "a|b||SEP1||100%||SEP1||%7C||SEP1||x||y||SEP1||SEP1||SEP2||");
}

TEST(GiftListStorage, StoresAllFourListsAndLoadsEachIntoItsOwn)
{
    test::MemorySettingsStore store;
    GiftList list;
    list.append(GiftEntry{"Mom", "", "", "$89", ""});
    list.SelectCategory(GiftCategory::Friends);
    list.append(GiftEntry{"Ann", "books", "", "", "ann@x"});
    list.append(GiftEntry{"Bob", "", "", "", ""});
    ASSERT_TRUE(StoreGiftList(list, store));
    EXPECT_EQ(storedValue(store, GiftCategory::Family), "Mom||SEP1||||SEP1||||SEP1||$89||SEP1||||SEP2||");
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
    const QString huge(200000, QLatin1Char('x'));
    list.append(GiftEntry{"Ж😀\tname\nline", "a=b;c", "[brackets] \"quotes\" \\ back", huge, "#hash @"});
    list.append(GiftEntry{"||SEP2||", "", "", "", ""});
    ASSERT_TRUE(StoreGiftList(list, store));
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
    garbled.write(kGarbage, sizeof kGarbage - 1);
    garbled.close();
    QtSettingsStore store;
    GiftList list;
    LoadGiftList(list, store);
    EXPECT_TRUE(list.entries(GiftCategory::Family).empty());

    QFile::remove(path);
    list.append(GiftEntry{"Mom", "", "", "", ""});
    ASSERT_TRUE(StoreGiftList(list, store));
    // A configuration folder that is a file cannot be written, whatever the user's rights.
    const QString blocker = config.filePath("blocker");
    QFile(blocker).open(QIODevice::WriteOnly);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker));
    GiftList changed;
    changed.append(GiftEntry{"Dad", "", "", "", ""});
    EXPECT_FALSE(StoreGiftList(changed, store));
    EXPECT_FALSE(store.lastError().isEmpty());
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
    ASSERT_TRUE(StoreGiftList(list, store, {{"Budget Family", "120"}}));
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.read(kSettingsApplication, kSettingsSection, "Budget Family"), "120");
    EXPECT_EQ(storedValue(store, GiftCategory::Family), "Mom||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||");
    EXPECT_TRUE(store.values.contains(kSettingsApplication + "/" + kSettingsSection + "/" + StorageKey(GiftCategory::Friends)));

    store.refuseWrites = true;
    EXPECT_FALSE(StoreGiftList(GiftList(), store));
    EXPECT_EQ(storedValue(store, GiftCategory::Family), "Mom||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||");
}
