#include "giftlist/GiftListStorage.h"
#include "giftlist/sharing/SharedListSync.h"
#include "tests/support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::sharing;

namespace {

// One family computer: its own settings store and wall clock, on the folder they all share.
struct Computer {
    Computer(const QString& name, const QString& folder, std::int64_t startMs) : name(name), wallMs(startMs)
    {
        StoreSharingSettings(store, SharingSettings{folder, name});
    }

    SyncResult sync()
    {
        wallMs += 1000;
        return SyncSharedList(store, "/home/" + name + "/Tarnwick.ini", [this] { return wallMs; });
    }
    void edit(GiftCategory category, const std::function<void(std::vector<GiftEntry>&)>& change)
    {
        GiftList lists;
        LoadGiftList(lists, store);
        std::vector<GiftEntry> entries = lists.entries(category);
        change(entries);
        lists.replaceEntries(category, std::move(entries));
        ASSERT_TRUE(StoreGiftList(lists, store));
    }
    std::vector<GiftEntry> family()
    {
        GiftList lists;
        LoadGiftList(lists, store);
        return lists.entries(GiftCategory::Family);
    }

    QString name;
    std::int64_t wallMs;
    test::MemorySettingsStore store;
};

struct Family : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        anna.edit(GiftCategory::Family, [](auto& list) { list.push_back({"Mom", {}, "Shoes", "$89", {}}); });
        anna.sync();
        ben.sync();
    }
    // Both sync until neither sees anything new.
    void settle()
    {
        for (int round = 0; round < 2; ++round) {
            anna.sync();
            ben.sync();
        }
        ASSERT_EQ(anna.family(), ben.family());
    }

    QTemporaryDir folder;
    Computer anna{"Anna", folder.path(), 1'765'000'000'000};
    Computer ben{"Ben", folder.path(), 1'765'000'000'000};
};

auto setPresent(const QString& present)
{
    return [present](std::vector<GiftEntry>& list) { list.at(0).Present = present; };
}

} // namespace

TEST_F(Family, APersonAddedOnOneComputerAppearsOnTheOtherWithItsId)
{
    ASSERT_EQ(ben.family().size(), 1u);
    EXPECT_EQ(ben.family()[0], anna.family()[0]);
    EXPECT_EQ(ben.family()[0].Id, anna.family()[0].Id);
    EXPECT_EQ(ben.store.read(kSettingsApplication, kSettingsSection, "Inventory List"),
              "Mom||SEP1||||SEP1||Shoes||SEP1||$89||SEP1||||SEP2||");
    ben.edit(GiftCategory::Family, [](auto& list) { list.push_back({"Dad", {}, {}, {}, {}}); });
    ben.sync();
    EXPECT_EQ(anna.sync().changes, QStringList{"Added Dad to Family"});
}

TEST_F(Family, EditsToDifferentFieldsBothSurviveAndTheSameFieldGoesToTheLaterEdit)
{
    anna.edit(GiftCategory::Family, [](auto& list) { list[0].Cost = "$95"; });
    ben.edit(GiftCategory::Family, setPresent("Boots"));
    anna.sync();
    ben.sync();
    settle();
    EXPECT_EQ(anna.family()[0].Cost, "$95");
    EXPECT_EQ(anna.family()[0].Present, "Boots");

    // Made offline on both: the one written into the folder later wins, on both.
    anna.edit(GiftCategory::Family, setPresent("Scarf"));
    ben.edit(GiftCategory::Family, setPresent("Hat"));
    anna.sync();
    ben.sync();
    settle();
    EXPECT_EQ(anna.family()[0].Present, "Hat");
}

TEST_F(Family, AnEditAfterADeleteBringsThePersonBackAndADeleteAfterAnEditRemovesThem)
{
    struct Case {
        const char* what;
        bool deleteLater;
        size_t expected;
    };
    for (const Case c : {Case{"edit later", false, 1}, Case{"delete later", true, 0}}) {
        anna.edit(GiftCategory::Family, [](auto& list) {
            if (list.empty())
                list.push_back({"Mom", {}, {}, {}, {}});
        });
        settle();
        anna.edit(GiftCategory::Family, [](auto& list) { list.clear(); });
        ben.edit(GiftCategory::Family, setPresent("Gloves"));
        (c.deleteLater ? ben : anna).sync();
        (c.deleteLater ? anna : ben).sync();
        settle();
        EXPECT_EQ(anna.family().size(), c.expected) << c.what;
    }
}

TEST_F(Family, AClaimNamesWhoMadeItAndTwoClaimsAtOnceAreBothShownWithAWarning)
{
    anna.edit(GiftCategory::Family, [](auto& list) { list[0].Status = GiftStatus::Bought; });
    anna.sync();
    EXPECT_EQ(ben.sync().changes, QStringList{"Anna set Mom's status to Bought"});
    EXPECT_EQ(ben.family()[0].StatusBy, "Anna");

    anna.edit(GiftCategory::Family, [](auto& list) { list[0].Status = GiftStatus::Idea; });
    settle();
    anna.edit(GiftCategory::Family, [](auto& list) { list[0].Status = GiftStatus::Bought; });
    ben.edit(GiftCategory::Family, [](auto& list) { list[0].Status = GiftStatus::Ordered; });
    anna.sync();
    ben.sync();
    const SyncResult seen = anna.sync();
    ASSERT_EQ(seen.warnings.size(), 1) << seen.warnings.join("\n").toStdString();
    EXPECT_TRUE(seen.warnings[0].contains("Ordered by Ben")) << seen.warnings[0].toStdString();
    EXPECT_TRUE(seen.warnings[0].contains("Bought by Anna")) << seen.warnings[0].toStdString();
}

TEST_F(Family, ADamagedFileIsSkippedAndToldOnceByName)
{
    QFile bad(folder.filePath("quorvel-0b5e3c1a-7f2d-4e8a-9c61-2f4d8e7a1b03.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{\"cut");
    bad.close();
    const SyncResult first = anna.sync();
    ASSERT_TRUE(first.ok());
    ASSERT_EQ(first.warnings.size(), 1);
    EXPECT_TRUE(first.warnings[0].contains("quorvel-0b5e3c1a-7f2d-4e8a-9c61-2f4d8e7a1b03.json"));
    EXPECT_TRUE(anna.sync().warnings.isEmpty());
    EXPECT_EQ(anna.family().size(), 1u);
}

TEST_F(Family, AFolderThatCannotBeWrittenLeavesTheStoreAsItWas)
{
    anna.edit(GiftCategory::Family, setPresent("Boots"));
    StoreSharingSettings(anna.store, SharingSettings{folder.filePath("gone"), "Anna"});
    const auto settingsOnly = anna.store.values;
    const SyncResult result = anna.sync();
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.problem.contains("gone")) << result.problem.toStdString();
    EXPECT_EQ(anna.store.values, settingsOnly);
}
