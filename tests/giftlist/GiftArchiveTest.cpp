/*
 * Checks the yearly archive. Pushing a NewYearCommand on a QUndoStack copies the lists' entries
 * into the archive under a year. It then empties each entry's present and cost and sets its status
 * back to Idea, keeping the name, likes and e-mail; undo restores the entries and empties the
 * archive. The fixture fills Family and Friends with given presents before each test. The tests
 * check the archive's queries (all, and history by name), the tab-separated HistoryLine,
 * DescribeHistory and EarlierYearOf. They also cover storing through StoreGiftList/LoadGiftList
 * and the JSON form through ArchiveToJson/ArchiveFromJson.
 */
#include "giftlist/GiftArchive.h"
#include "giftlist/GiftList.h"
#include "giftlist/GiftListStorage.h"
#include "giftlist/NewYearCommand.h"
#include "platform/ErrorReport.h"
#include "tests/giftlist/EntryNames.h"
#include "tests/support/TestDoubles.h"

#include <QJsonDocument>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using test::kUnitedStates;

// Builds an entry with status Given and an e-mail made from the lowercased name, so archived lines
// end in "Given" and the e-mail survives the new year.
GiftEntry bought(const QString& name, const QString& present, const QString& cost)
{
    GiftEntry entry{name, "walks", present, cost, name.toLower() + "@example.com"};
    entry.Status = GiftStatus::Given;
    return entry;
}

class Years : public ::testing::Test {
protected:
    void SetUp() override
    {
        lists.replaceEntries(GiftCategory::Family, {bought("Mom", "Ryka Walking Shoes", "$89"), bought("Dad", "Razors", "$30")});
        lists.replaceEntries(GiftCategory::Friends, {bought("Ann", "Tea", "$5")});
    }
    // Renders each archived entry with HistoryLine, so whole archives compare as string lists.
    QStringList lines(const std::vector<HistoryEntry>& entries)
    {
        QStringList result;
        for (const HistoryEntry& entry : entries)
            result << HistoryLine(entry);
        return result;
    }
    // The fixture owns both the lists and the undo stack, so undo in a test acts on the same lists
    // the commands changed.
    GiftList lists{kUnitedStates};
    QUndoStack stack;
};

} // namespace

TEST_F(Years, ANewYearArchivesTheListsAndKeepsThePeopleWithoutPresents)
{
    // push runs the command's redo at once, archiving year 2025.
    stack.push(new NewYearCommand(lists, 2025));
    const GiftEntry mom = lists.entries(GiftCategory::Family)[0];
    EXPECT_EQ(mom, (GiftEntry{"Mom", "walks", "", "", "mom@example.com"}));
    EXPECT_EQ(mom.Status, GiftStatus::Idea);
    EXPECT_EQ(lists.entries(GiftCategory::Friends).size(), 1u);
    // Each line reads year, category, name, present, cost and status, tab-separated, in category
    // order and then list order.
    EXPECT_EQ(lines(lists.archive().all()),
              QStringList({"2025\tFamily\tMom\tRyka Walking Shoes\t$89\tGiven", "2025\tFamily\tDad\tRazors\t$30\tGiven",
                           "2025\tFriends\tAnn\tTea\t$5\tGiven"}));
    // refusal returns a message naming an already archived year, and an empty string for a year
    // not yet archived.
    EXPECT_TRUE(NewYearCommand::refusal(lists, 2025).contains("2025")) << "a year is archived once";
    EXPECT_TRUE(NewYearCommand::refusal(lists, 2026).isEmpty());

    // Undo brings back the present, the cost and the Given status, and leaves the archive empty.
    stack.undo();
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0], bought("Mom", "Ryka Walking Shoes", "$89"));
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0].Status, GiftStatus::Given);
    EXPECT_TRUE(lists.archive().all().empty());
}

TEST_F(Years, APersonsHistoryNewestFirstAndTheLineThatShowsIt)
{
    stack.push(new NewYearCommand(lists, 2024));
    // For the second year Mom gets a new present and Dad none, so history order and blank presents
    // can both be checked.
    lists.replaceEntries(GiftCategory::Family, {bought("Mom", "Scarf", "$20"), bought("Dad", "", "")});
    stack.push(new NewYearCommand(lists, 2025));
    EXPECT_EQ(lines(lists.archive().history("Mom")),
              QStringList({"2025\tFamily\tMom\tScarf\t$20\tGiven", "2024\tFamily\tMom\tRyka Walking Shoes\t$89\tGiven"}));
    EXPECT_TRUE(lists.archive().history("mom").empty()) << "names are matched as typed, as saving does";
    // The format is "year: present (cost)", newest first, joined by a middle dot.
    EXPECT_EQ(DescribeHistory(lists.archive().history("Mom")), "2025: Scarf ($20) \u00b7 2024: Ryka Walking Shoes ($89)");
    EXPECT_EQ(DescribeHistory(lists.archive().history("Dad")), "2024: Razors ($30)") << "a year without a present is left out";
    // A present text that differs in case and has a trailing space still finds 2024; an unknown or
    // empty present gives nullopt.
    EXPECT_EQ(EarlierYearOf(lists.archive(), "Mom", "ryka walking shoes "), 2024);
    EXPECT_EQ(EarlierYearOf(lists.archive(), "Mom", "Socks"), std::nullopt);
    EXPECT_EQ(EarlierYearOf(lists.archive(), "Mom", ""), std::nullopt);
}

TEST_F(Years, TheArchiveIsStoredInTheSameWriteAndReadBack)
{
    stack.push(new NewYearCommand(lists, 2025));
    test::MemorySettingsStore store;
    ASSERT_TRUE(StoreGiftList(lists, store));
    EXPECT_EQ(store.writes, 1);
    // The Family value holds only the entries reset by the new year, with empty present and cost
    // fields, yet the archive goes into the same single write.
    EXPECT_EQ(store.read(kSettingsApplication, kSettingsSection, "Inventory List"),
              "Mom||SEP1||walks||SEP1||||SEP1||||SEP1||mom@example.com||SEP2||"
              "Dad||SEP1||walks||SEP1||||SEP1||||SEP1||dad@example.com||SEP2||");
    GiftList again(kUnitedStates);
    LoadGiftList(again, store);
    // A fresh GiftList loaded from the store gets the same archive, Ann's Friends record included.
    EXPECT_EQ(lines(again.archive().all()), lines(lists.archive().all()));
    EXPECT_EQ(again.archive().history("Ann").size(), 1u);
}

TEST_F(Years, ArchiveJsonRoundTripsAndRefusesWhatIsNoYear)
{
    stack.push(new NewYearCommand(lists, 2025));
    const QJsonObject json = ArchiveToJson(lists.archive());
    EXPECT_EQ(lines(ArchiveFromJson(json).all()), lines(lists.archive().all()));
    // Each input throws UserFacingError: a key that is not a year, a year holding an array, a
    // numeric name, and a five-digit year.
    for (const char* bad : {R"({"next": {}})", R"({"2025": []})", R"({"2025": {"Family": [{"Name": 1}]}})", R"({"99999": {}})"}) {
        EXPECT_THROW(ArchiveFromJson(QJsonDocument::fromJson(bad).object()), UserFacingError) << bad;
    }
}
