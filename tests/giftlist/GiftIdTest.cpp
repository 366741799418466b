/*
 * Checks each entry's Id. SaveGiftEntry gives a new entry a brace-less UUID string and keeps it
 * when the same name is saved again. Sort, move, new year and their undos keep each Id with its
 * person. Storage keeps the Ids beside the five delimited fields in the same write, and gives
 * fresh, distinct Ids to entries stored without them. JSON carries Id, Status and StatusBy, and
 * refuses an Id that is malformed or used twice.
 */
#include "giftlist/GiftList.h"
#include "giftlist/GiftListJson.h"
#include "giftlist/GiftListStorage.h"
#include "giftlist/MoveEntryCommand.h"
#include "giftlist/NewYearCommand.h"
#include "giftlist/SortListCommand.h"
#include "platform/ErrorReport.h"
#include "tests/giftlist/EntryNames.h"
#include "tests/support/TestDoubles.h"

#include <QUndoStack>
#include <QUuid>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using test::kUnitedStates;

// Collects Ids in list order, Family by default, so moves made by sorting or moving show up as
// reordered Ids.
QStringList idsOf(const GiftList& lists, GiftCategory category = GiftCategory::Family)
{
    QStringList ids;
    for (const GiftEntry& entry : lists.entries(category))
        ids << entry.Id;
    return ids;
}

} // namespace

TEST(GiftId, GivenWhenSavedAndKeptWhenTheEntryIsUpdated)
{
    GiftList lists(kUnitedStates);
    lists.setEntryFields({"Mom", {}, "Shoes", "$89", {}});
    ASSERT_EQ(lists.SaveGiftEntry(), SaveOutcome::Added);
    const QString id = lists.entries(GiftCategory::Family)[0].Id;
    // The Id parses as a QUuid and prints back identically in the brace-less form.
    EXPECT_EQ(QUuid::fromString(id).toString(QUuid::WithoutBraces), id);
    lists.setEntryFields({"Mom", {}, "Boots", "$99", {}});
    ASSERT_EQ(lists.SaveGiftEntry(), SaveOutcome::Updated);
    // Saving the same name again keeps one entry with its original Id.
    EXPECT_EQ(idsOf(lists), QStringList{id});
}

TEST(GiftId, KeptThroughSortMoveNewYearAndUndo)
{
    GiftList lists(kUnitedStates);
    lists.replaceEntries(GiftCategory::Family, {{"Zoe", {}, {}, {}, {}}, {"Al", {}, {}, {}, {}}});
    // The Ids are taken before any command runs, so every later step is checked against the same
    // two people.
    const QStringList ids = idsOf(lists);
    QUndoStack stack;
    // Sorting by name puts Al before Zoe, so the two Ids swap places.
    stack.push(new SortListCommand(lists, GiftCategory::Family, GiftField::Name, Qt::AscendingOrder));
    EXPECT_EQ(idsOf(lists), (QStringList{ids[1], ids[0]}));
    // Moving row 0, now Al, to Friends carries Al's Id with him.
    stack.push(new MoveEntryCommand(lists, GiftCategory::Family, 0, GiftCategory::Friends));
    EXPECT_EQ(idsOf(lists, GiftCategory::Friends), QStringList{ids[1]});
    stack.push(new NewYearCommand(lists, 2025));
    EXPECT_EQ(idsOf(lists, GiftCategory::Friends), QStringList{ids[1]}) << "the same person next year";
    // Three undos in reverse order restore the original order and category.
    stack.undo();
    stack.undo();
    stack.undo();
    EXPECT_EQ(idsOf(lists), ids);
}

TEST(GiftId, StoredBesideTheFiveFieldsInTheSameWriteAndReadBackTheSame)
{
    test::MemorySettingsStore store;
    GiftList lists(kUnitedStates);
    lists.replaceEntries(GiftCategory::Family, {{"Mom", {}, {}, "$89", {}}, {"Dad", {}, {}, {}, {}}});
    ASSERT_TRUE(StoreGiftList(lists, store));
    EXPECT_EQ(store.writes, 1);
    // The delimited value holds only the five fields per entry. The Ids live elsewhere in the
    // store yet still go in the one counted write.
    EXPECT_EQ(store.read(kSettingsApplication, kSettingsSection, "Inventory List"),
              "Mom||SEP1||||SEP1||||SEP1||$89||SEP1||||SEP2||Dad||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||");
    // Loading twice gives the same Ids both times, so Ids are read back rather than made anew.
    for (int load = 0; load < 2; ++load) {
        GiftList again(kUnitedStates);
        LoadGiftList(again, store);
        EXPECT_EQ(idsOf(again), idsOf(lists)) << "load " << load;
    }
}

TEST(GiftId, EntriesStoredWithoutIdsGetDistinctOnesOnLoad)
{
    test::MemorySettingsStore store;
    // Two records with the same name and no stored Ids.
    store.write(kSettingsApplication, kSettingsSection, "Inventory List",
                "Mom||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||Mom||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||");
    GiftList lists(kUnitedStates);
    LoadGiftList(lists, store);
    const QStringList ids = idsOf(lists);
    ASSERT_EQ(ids.size(), 2);
    EXPECT_FALSE(ids[0].isEmpty());
    // Each entry gets a non-empty Id and the two differ, although the entries match in every
    // field.
    EXPECT_NE(ids[0], ids[1]);
}

TEST(GiftIdJson, IdAndStatusByGoOutAndComeBackAndABadIdIsRefused)
{
    GiftLists lists;
    GiftEntry mom{"Mom", {}, "Shoes", {}, {}};
    mom.Id = "0b5e3c1a-7f2d-4e8a-9c61-2f4d8e7a1b03";
    mom.Status = GiftStatus::Bought;
    mom.StatusBy = "Anna";
    lists[0].push_back(mom);
    // A round trip through JSON keeps the Id and StatusBy.
    const GiftLists back = GiftListsFromJson(GiftListsToJson(lists));
    EXPECT_EQ(back[0][0].Id, mom.Id);
    EXPECT_EQ(back[0][0].StatusBy, "Anna");

    // Refused inputs: an Id that is not a UUID, and one Id shared by entries in two different
    // lists.
    const char* refused[] = {
        R"({"Family": [{"Name": "Mom", "Id": "not-an-id"}]})",
        R"({"Family": [{"Name": "Mom", "Id": "0b5e3c1a-7f2d-4e8a-9c61-2f4d8e7a1b03"}],
            "Friends": [{"Name": "Ann", "Id": "0b5e3c1a-7f2d-4e8a-9c61-2f4d8e7a1b03"}]})",
    };
    for (const char* json : refused)
        EXPECT_THROW(GiftListsFromJson(json), UserFacingError) << json;
}
