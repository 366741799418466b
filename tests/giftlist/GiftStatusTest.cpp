/*
 * Tests the gift status that each entry carries: its texts and cycle, how saving, setStatus and
 * SetStatusCommand change it, and how it travels through settings storage, JSON, totals and the
 * shopping-list filter. The helpers build an entry with only a name, a cost and a status, and read
 * back one key from the in-memory settings store under kSettingsApplication and kSettingsSection.
 * The storage tests check three things. The five-field Inventory List value stays as before.
 * Statuses are kept in the same single write. On load, statuses follow the entries of the same
 * name.
 */
#include "giftlist/GiftList.h"
#include "giftlist/GiftListJson.h"
#include "giftlist/GiftListStorage.h"
#include "giftlist/GiftStatus.h"
#include "giftlist/GiftTotals.h"
#include "giftlist/SetStatusCommand.h"
#include "giftlist/ShoppingList.h"
#include "platform/ErrorReport.h"
#include "tests/giftlist/EntryNames.h"
#include "tests/support/TestDoubles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using test::kUnitedStates;

// Fills only Name and Cost of the five initialised fields, then sets Status separately.
GiftEntry person(const QString& name, const QString& cost, GiftStatus status)
{
    GiftEntry entry{name, {}, {}, cost, {}};
    entry.Status = status;
    return entry;
}

QString stored(test::MemorySettingsStore& store, const QString& key)
{
    return store.read(kSettingsApplication, kSettingsSection, key);
}

} // namespace

TEST(GiftStatus, TextsCycleAndDefault)
{
    QStringList texts;
    // Starts from a default-constructed entry's status, so the first text shows the default is
    // Idea. Six steps of NextStatus show Given wrapping back to Idea.
    GiftStatus status = GiftEntry{}.Status;
    for (int i = 0; i < 6; ++i, status = NextStatus(status))
        texts << StatusText(status);
    EXPECT_EQ(texts, QStringList({"Idea", "Ordered", "Bought", "Wrapped", "Given", "Idea"}));
    EXPECT_EQ(StatusFromText("Wrapped"), GiftStatus::Wrapped);
    // StatusFromText matches case-sensitively, so lower-case wrapped gives no value.
    EXPECT_EQ(StatusFromText("wrapped"), std::nullopt);
    // Ordered still counts as left to buy; Bought does not.
    EXPECT_TRUE(IsLeftToBuy(GiftStatus::Ordered));
    EXPECT_FALSE(IsLeftToBuy(GiftStatus::Bought));
}

TEST(GiftStatus, ASaveThatUpdatesKeepsTheStatusAndANewEntryIsAnIdea)
{
    GiftList lists(kUnitedStates);
    lists.setEntryFields(GiftEntry{"Mom", "", "Shoes", "$89", ""});
    lists.SaveGiftEntry();
    // Marks Mom Bought. Saving the same name again is then an update that must keep Bought, while
    // Dad is a new entry and starts as Idea.
    lists.setStatus(GiftCategory::Family, 0, GiftStatus::Bought);
    lists.setEntryFields(GiftEntry{"Mom", "tea", "Socks", "$9", ""});
    EXPECT_EQ(lists.SaveGiftEntry(), SaveOutcome::Updated);
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0].Status, GiftStatus::Bought);
    lists.setEntryFields(GiftEntry{"Dad", "", "", "", ""});
    lists.SaveGiftEntry();
    EXPECT_EQ(lists.entries(GiftCategory::Family)[1].Status, GiftStatus::Idea);
}

TEST(GiftStatus, ANewStatusForgetsWhoSetTheOldOne)
{
    GiftList lists(kUnitedStates);
    GiftEntry mom = person("Mom", "$89", GiftStatus::Ordered);
    // StatusBy holds who set the status, and setStatus resets it to empty.
    mom.StatusBy = "Ben";
    lists.replaceEntries(GiftCategory::Family, {mom});
    lists.setStatus(GiftCategory::Family, 0, GiftStatus::Bought);
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0].StatusBy, "") << "the shared list's sync names who set it";
}

TEST(GiftStatus, EachChangeIsOneStepThatUndoTakesBack)
{
    GiftList lists(kUnitedStates);
    lists.replaceEntries(GiftCategory::Friends, {person("Ann", "$5", GiftStatus::Idea)});
    QUndoStack stack;
    // Each command is applied as it is pushed, so the two pushes leave Given and two steps.
    stack.push(new SetStatusCommand(lists, GiftCategory::Friends, 0, GiftStatus::Ordered));
    stack.push(new SetStatusCommand(lists, GiftCategory::Friends, 0, GiftStatus::Given));
    EXPECT_EQ(lists.entries(GiftCategory::Friends)[0].Status, GiftStatus::Given);
    EXPECT_EQ(stack.count(), 2);
    // Undo restores the previous status, Ordered, and also makes Friends the current category.
    stack.undo();
    EXPECT_EQ(lists.entries(GiftCategory::Friends)[0].Status, GiftStatus::Ordered);
    EXPECT_EQ(lists.currentCategory(), GiftCategory::Friends) << "undo shows the list it changed";
    stack.undo();
    EXPECT_EQ(lists.entries(GiftCategory::Friends)[0].Status, GiftStatus::Idea);
    stack.redo();
    EXPECT_EQ(lists.entries(GiftCategory::Friends)[0].Status, GiftStatus::Ordered);
}

TEST(GiftStatusStorage, InventoryListKeepsItsFiveFieldsAndStatusesLiveBeside)
{
    test::MemorySettingsStore store;
    GiftList lists(kUnitedStates);
    lists.replaceEntries(GiftCategory::Family, {person("Mom", "$89", GiftStatus::Bought), person("Dad", "$30", GiftStatus::Idea)});
    lists.replaceEntries(GiftCategory::Friends, {person("Ann", "", GiftStatus::Wrapped)});
    ASSERT_TRUE(StoreGiftList(lists, store));
    // Inventory List holds only the Family records, with no statuses and nothing from Friends.
    // Each record is five fields joined by ||SEP1|| and closed by ||SEP2||, and empty fields stay
    // empty.
    EXPECT_EQ(stored(store, "Inventory List"), "Mom||SEP1||||SEP1||||SEP1||$89||SEP1||||SEP2||"
                                                "Dad||SEP1||||SEP1||||SEP1||$30||SEP1||||SEP2||");
    EXPECT_EQ(store.writes, 1) << "one write holds lists and statuses";

    GiftList again(kUnitedStates);
    // Loading into a fresh list gives equal entries, statuses included, for both categories.
    LoadGiftList(again, store);
    EXPECT_EQ(again.entries(GiftCategory::Family), lists.entries(GiftCategory::Family));
    EXPECT_EQ(again.entries(GiftCategory::Friends), lists.entries(GiftCategory::Friends));
}

TEST(GiftStatusStorage, StatusesFollowTheirPeopleWhenAnOlderBuildChangedTheList)
{
    struct Case {
        const char* what;
        QString inventory; // as an older build left it
        QList<GiftStatus> expected;
    };
    // Builds one stored record with a name and four empty fields.
    const auto record = [](const char* name) { return QString(name) + "||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||"; };
    // Each case replaces Inventory List after the statuses for Mom and Dad were stored. Each
    // status goes to the entry of the same name, and a name with no stored status gets Idea.
    const Case cases[] = {
        {"unchanged", record("Mom") + record("Dad"), {GiftStatus::Bought, GiftStatus::Given}},
        {"first removed", record("Dad"), {GiftStatus::Given}},
        {"one added in front", record("Zoe") + record("Mom") + record("Dad"),
         {GiftStatus::Idea, GiftStatus::Bought, GiftStatus::Given}},
        {"written before statuses", record("Eve"), {GiftStatus::Idea}},
    };
    for (const Case& c : cases) {
        test::MemorySettingsStore store;
        GiftList lists(kUnitedStates);
        lists.replaceEntries(GiftCategory::Family, {person("Mom", "", GiftStatus::Bought), person("Dad", "", GiftStatus::Given)});
        StoreGiftList(lists, store);
        // Overwrites only the inventory key, leaving the statuses that StoreGiftList wrote beside
        // it.
        store.write(kSettingsApplication, kSettingsSection, "Inventory List", c.inventory);
        GiftList loaded(kUnitedStates);
        LoadGiftList(loaded, store);
        QList<GiftStatus> statuses;
        for (const GiftEntry& entry : loaded.entries(GiftCategory::Family))
            statuses << entry.Status;
        EXPECT_EQ(statuses, c.expected) << c.what;
    }
}

TEST(GiftStatusJson, WrittenForEveryEntryAndAMissingOneIsAnIdea)
{
    GiftLists lists;
    lists[0] = {person("Mom", "$89", GiftStatus::Bought)};
    // Family is index 0 of GiftLists and is written under the key Family. Each entry object
    // carries its Status as text, and a round trip gives back equal lists.
    const QJsonObject mom = QJsonDocument::fromJson(GiftListsToJson(lists)).object()["Family"].toArray()[0].toObject();
    EXPECT_EQ(mom["Status"].toString(), "Bought");
    EXPECT_EQ(GiftListsFromJson(GiftListsToJson(lists)), lists);
    // Index 2 of GiftLists is Friends, and an entry with no Status key reads as Idea.
    EXPECT_EQ(GiftListsFromJson(R"({"Friends": [{"Name": "Ann"}]})")[2][0].Status, GiftStatus::Idea);
}

TEST(GiftStatusJson, AnUnknownStatusIsRefusedNamingItTheCategoryAndTheEntry)
{
    try {
        // The second entry has an unknown status. The error counts entries from one, so it names
        // entry 2, together with the entry's name and its category.
        GiftListsFromJson(R"({"Friends": [{"Name": "Ann"}, {"Name": "Bo", "Status": "Shipped"}]})");
        FAIL() << "accepted";
    } catch (const UserFacingError& error) {
        EXPECT_EQ(error.description(), "The status \"Shipped\" of the entry 2 (\"Bo\") of \"Friends\" is unknown; "
                                        "a status is \"Idea\", \"Ordered\", \"Bought\", \"Wrapped\" or \"Given\".");
    }
}

TEST(GiftStatusTotals, SayWhatIsBoughtAndWhatIsLeftToBuyOnceAStatusIsSet)
{
    struct Case {
        std::vector<GiftEntry> entries;
        std::optional<Cents> budget;
        const char* text;
    };
    // Bought and to-buy parts appear only once some entry is past Idea. In these cases Bought and
    // Wrapped count as bought, while Ordered and Idea count as to buy. With a budget, the
    // breakdown follows the over amount inside the parentheses.
    const Case cases[] = {
        {{person("Mom", "$89", GiftStatus::Idea), person("Dad", "$30", GiftStatus::Idea)}, {},
         "Family: 2 people, $119.00"},
        {{person("Mom", "$89", GiftStatus::Bought), person("Dad", "$30", GiftStatus::Ordered),
          person("Eve", "", GiftStatus::Given)}, {},
         "Family: 3 people, $119.00 ($89.00 bought, $30.00 to buy), 1 without a cost"},
        {{person("Mom", "$89", GiftStatus::Wrapped), person("Dad", "$30", GiftStatus::Idea)}, 10000,
         "Family: 2 people, $119.00 of $100.00 ($19.00 over; $89.00 bought, $30.00 to buy)"},
    };
    for (const Case& c : cases) {
        GroupTotal total;
        AddToTotal(total, c.entries, kUnitedStates);
        // The budget is in cents: 10000 is $100.00, so a $119.00 sum is $19.00 over.
        total.budget = c.budget;
        EXPECT_EQ(DescribeTotal("Family", total, kUnitedStates), c.text);
    }
}

TEST(ShoppingList, KeepsOnlyWhatIsStillToBuyInEachList)
{
    GiftList lists(kUnitedStates);
    lists.replaceEntries(GiftCategory::Family, {person("Mom", "", GiftStatus::Bought), person("Dad", "", GiftStatus::Ordered),
                                                person("Eve", "", GiftStatus::Idea)});
    lists.replaceEntries(GiftCategory::Friends, {person("Ann", "", GiftStatus::Given)});
    // Removes entries no longer to buy from each category in place, keeping the order of the rest.
    // Bought and Given go; Ordered and Idea stay.
    KeepLeftToBuy(lists);
    ASSERT_EQ(lists.entries(GiftCategory::Family).size(), 2u);
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0].Name, "Dad");
    EXPECT_EQ(lists.entries(GiftCategory::Family)[1].Name, "Eve");
    EXPECT_TRUE(lists.entries(GiftCategory::Friends).empty());
}
