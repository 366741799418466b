/*
 * Checks editing through GiftList. Fields are typed with setEntryFields, and SaveGiftEntry either
 * adds a new name to the selected category, updates the entry with exactly that name, or refuses.
 * It returns a SaveOutcome, which SaveOutcomeMessage turns into text. Refusals are checked in the
 * order name, cost, e-mail; cost is read by the list's locale, and a category holds at most 22
 * entries. The tests also cover delete, show, category selection, clearing and LoadSampleData. A
 * final test covers a GuardedProcedure that reports a failing step in a message box while the save
 * still returns its outcome.
 */
#include "giftlist/GiftList.h"
#include "tests/giftlist/EntryNames.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using test::kUnitedStates;

// Likes and present are fixed, so only name, cost and e-mail vary between entries.
GiftEntry entry(const QString& name, const QString& cost = {}, const QString& email = {})
{
    return GiftEntry{name, QStringLiteral("likes"), QStringLiteral("present"), cost, email};
}

// Types the fields, then saves, returning the outcome.
SaveOutcome save(GiftList& list, const GiftEntry& fields)
{
    list.setEntryFields(fields);
    return list.SaveGiftEntry();
}

} // namespace

TEST(SaveGiftEntry, AddsNewNameAndClearsFields)
{
    GiftList list(kUnitedStates);
    EXPECT_EQ(save(list, entry("Mom", "$89")), SaveOutcome::Added);
    ASSERT_EQ(list.entries(GiftCategory::Family).size(), 1u);
    EXPECT_EQ(list.entries(GiftCategory::Family)[0], entry("Mom", "$89"));
    // An addition clears the typed fields.
    EXPECT_EQ(list.entryFields(), GiftEntry{});
}

TEST(SaveGiftEntry, SameNameUpdatesInPlaceWithoutValidation)
{
    GiftList list(kUnitedStates);
    save(list, entry("Mom"));
    save(list, entry("Dad"));
    GiftEntry changed{QStringLiteral("Mom"), QStringLiteral("tea"), QStringLiteral("cup"), QStringLiteral("abc"),
                      QStringLiteral("@x")};
    // An update skips the cost and e-mail checks: "abc" and "@x" would otherwise be refused.
    EXPECT_EQ(save(list, changed), SaveOutcome::Updated);
    EXPECT_EQ(test::EntryNames(list, GiftCategory::Family), (QStringList{"Mom", "Dad"}));
    EXPECT_EQ(list.entries(GiftCategory::Family)[0], changed);
    EXPECT_EQ(list.entryFields(), changed) << "an update keeps the typed texts";
}

TEST(SaveGiftEntry, NameMatchIsExactAndCaseSensitive)
{
    GiftList list(kUnitedStates);
    save(list, entry("Mom"));
    // A trailing space or a different case makes a new name, so both are added.
    EXPECT_EQ(save(list, entry("Mom ")), SaveOutcome::Added);
    EXPECT_EQ(save(list, entry("mom")), SaveOutcome::Added);
    EXPECT_EQ(test::EntryNames(list, GiftCategory::Family), (QStringList{"Mom", "Mom ", "mom"}));
}

TEST(SaveGiftEntry, NameInAnotherCategoryIsAddedAgain)
{
    GiftList list(kUnitedStates);
    save(list, entry("Mom"));
    list.SelectCategory(GiftCategory::Friends);
    EXPECT_EQ(save(list, entry("Mom")), SaveOutcome::Added);
    EXPECT_EQ(test::EntryNames(list, GiftCategory::Friends), QStringList{"Mom"});
}

TEST(SaveGiftEntry, RefusalsInOrderKeepFields)
{
    GiftList list(kUnitedStates);
    const GiftEntry spaces = entry("   ", "abc", "@bad");
    // Only spaces counts as no name. With a bad cost and a bad e-mail the cost is reported first,
    // and each refusal keeps the typed fields.
    EXPECT_EQ(save(list, spaces), SaveOutcome::NameMissing);
    EXPECT_EQ(list.entryFields(), spaces);
    EXPECT_EQ(save(list, entry("Ann", "abc", "@bad")), SaveOutcome::CostNotNumber);
    EXPECT_EQ(save(list, entry("Ann", "12abc")), SaveOutcome::CostNotNumber);
    EXPECT_EQ(save(list, entry("Ann", "12", "@bad")), SaveOutcome::EmailNotValid);
    EXPECT_TRUE(list.entries(GiftCategory::Family).empty());
    EXPECT_EQ(SaveOutcomeMessage(SaveOutcome::NameMissing), "You forgot to input name.");
    EXPECT_EQ(SaveOutcomeMessage(SaveOutcome::CostNotNumber), "Cost must be a number.");
    EXPECT_EQ(SaveOutcomeMessage(SaveOutcome::EmailNotValid), "Email address not valid.");
    EXPECT_EQ(SaveOutcomeMessage(SaveOutcome::ListFull), "Max records reached");
    EXPECT_TRUE(SaveOutcomeMessage(SaveOutcome::Added).isEmpty());
}

TEST(SaveGiftEntry, CostNumberTestFollowsLocale)
{
    GiftList list(kUnitedStates);
    // Accepted forms include a currency sign, grouping, surrounding spaces, blank text, a minus
    // sign, an exponent and parentheses. Appending "n" gives each cost its own name, so every save
    // is an addition.
    for (const char* cost : {"89", "89.50", "1,250", "$89", "$30", " 12 ", "   ", "-5", "1e3", "$1,250.50", "(7)"})
        EXPECT_EQ(save(list, entry(QString::fromLatin1(cost) + "n", QString::fromLatin1(cost))), SaveOutcome::Added) << cost;
    // Trailing letters, a lone sign, two points, a doubled minus and an exponent without digits
    // before it are refused.
    for (const char* cost : {"abc", "12abc", "$", "1.2.3", "--5", "e5"})
        EXPECT_EQ(save(list, entry("x", QString::fromLatin1(cost))), SaveOutcome::CostNotNumber) << cost;

    GiftList german(QLocale(QLocale::German, QLocale::Germany));
    // Under the German locale the point groups thousands, the comma marks decimals and the euro
    // sign is accepted, while the pound sign is refused.
    EXPECT_EQ(save(german, entry("a", QStringLiteral("1.250,50 €"))), SaveOutcome::Added);
    EXPECT_EQ(save(german, entry("b", QStringLiteral("$89"))), SaveOutcome::Added) << "dollars are numbers everywhere";
    EXPECT_EQ(save(german, entry("c", QStringLiteral("89 \u00A3"))), SaveOutcome::CostNotNumber);
}

TEST(SaveGiftEntry, EmailNeedsAtSignAfterFirstCharacter)
{
    GiftList list(kUnitedStates);
    // An empty or blank e-mail passes. "@" at index 0 is refused, while " @example.com" passes
    // because its "@" is at index 1.
    EXPECT_EQ(save(list, entry("a", "", "")), SaveOutcome::Added);
    EXPECT_EQ(save(list, entry("b", "", "x@")), SaveOutcome::Added);
    EXPECT_EQ(save(list, entry("c", "", "@example.com")), SaveOutcome::EmailNotValid);
    EXPECT_EQ(save(list, entry("d", "", " @example.com")), SaveOutcome::Added);
    EXPECT_EQ(save(list, entry("e", "", "   ")), SaveOutcome::Added);
}

TEST(SaveGiftEntry, LimitOf22ClearsFieldsButUpdatesStillWork)
{
    GiftList list(kUnitedStates);
    for (int i = 0; i < 22; ++i)
        ASSERT_EQ(save(list, entry(QString::number(i))), SaveOutcome::Added);
    // A 23rd new name is refused and the typed fields are cleared; the existing "5" can still be
    // updated.
    EXPECT_EQ(save(list, entry("new")), SaveOutcome::ListFull);
    EXPECT_EQ(list.entries(GiftCategory::Family).size(), 22u);
    EXPECT_EQ(list.entryFields(), GiftEntry{});
    EXPECT_EQ(save(list, entry("5", "7")), SaveOutcome::Updated);
    EXPECT_EQ(list.entries(GiftCategory::Family)[5].Cost, "7");
}

TEST(GiftListOperations, DeleteShowSelectAndClear)
{
    GiftList list(kUnitedStates);
    // Deleting on an empty list changes no entries.
    list.DeleteSelectedGiftEntry(0);
    list.setEntryFields(entry("typed"));
    list.DeleteSelectedGiftEntry(std::nullopt);
    EXPECT_EQ(list.entryFields(), GiftEntry{}) << "delete on an empty list only clears the fields";

    save(list, entry("A"));
    save(list, entry("B"));
    save(list, entry("C"));
    // ShowSelectedEntry copies row 1 into the typed fields.
    list.ShowSelectedEntry(1);
    EXPECT_EQ(list.entryFields(), entry("B"));
    list.DeleteSelectedGiftEntry(1);
    EXPECT_EQ(test::EntryNames(list, GiftCategory::Family), (QStringList{"A", "C"}));
    EXPECT_EQ(list.entryFields(), GiftEntry{});
    list.DeleteSelectedGiftEntry(std::nullopt);
    // A missing or out-of-range index leaves the list as it was.
    list.DeleteSelectedGiftEntry(7);
    list.ShowSelectedEntry(std::nullopt);
    EXPECT_EQ(test::EntryNames(list, GiftCategory::Family), (QStringList{"A", "C"}));

    list.setEntryFields(entry("half typed"));
    list.SelectCategory(GiftCategory::Family);
    EXPECT_EQ(list.entryFields(), GiftEntry{}) << "selecting the current category still clears";
    list.SelectCategory(GiftCategory::Friends);
    save(list, entry("F"));
    // ClearGiftList empties only the selected category.
    list.ClearGiftList();
    EXPECT_TRUE(list.entries(GiftCategory::Friends).empty()) << "clearing empties the list on display";
    EXPECT_EQ(test::EntryNames(list, GiftCategory::Family), (QStringList{"A", "C"}));
}

TEST(LoadSampleData, EmptyListGetsMomAndDadAndAuntStaysTyped)
{
    GiftList list(kUnitedStates);
    // Returns one outcome per sample entry: Mom and Dad are saved, while Aunt is left typed in the
    // fields, not saved.
    const auto outcomes = list.LoadSampleData();
    EXPECT_EQ(outcomes[0], SaveOutcome::Added);
    EXPECT_EQ(outcomes[1], SaveOutcome::Added);
    EXPECT_EQ(test::EntryNames(list, GiftCategory::Family), (QStringList{"Mom", "Dad"}));
    EXPECT_EQ(list.entries(GiftCategory::Family)[0],
              (GiftEntry{"Mom", "gardening, homemade crafts", "Ryka Walking Shoes", "$89", ""}));
    EXPECT_EQ(list.entryFields().Name, "Aunt");
    EXPECT_EQ(list.entryFields().Present, "$50 Gift Cert To Vermont Country Store");
    // A second run finds the same names and updates them rather than adding.
    list.LoadSampleData();
    EXPECT_EQ(test::EntryNames(list, GiftCategory::Family), (QStringList{"Mom", "Dad"})) << "run again it updates";
}

TEST(LoadSampleData, DollarAmountsAreNumbersInEveryLocale)
{
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        SCOPED_TRACE(locale.name().toStdString());
        GiftList list(locale);
        QStringList shown;
        // The callback is handed any refusal; since the sample costs are dollar amounts, none is
        // refused in these locales.
        StepRunner steps;
        const auto outcomes = list.LoadSampleData(steps, [&](SaveOutcome said) { shown.append(SaveOutcomeMessage(said)); });
        EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
        EXPECT_EQ(outcomes[0], SaveOutcome::Added);
        EXPECT_EQ(test::EntryNames(list, GiftCategory::Family), (QStringList{"Mom", "Dad"}));
    }
}

TEST(LoadSampleData, NearlyFullListTakesMomOnly)
{
    GiftList list(kUnitedStates);
    // Twenty-one entries leave one place: Mom takes it, Dad gets ListFull, and the callback is
    // called exactly once.
    for (int i = 0; i < 21; ++i)
        save(list, entry(QString::number(i)));
    std::vector<SaveOutcome> messages;
    StepRunner plain;
    const auto outcomes = list.LoadSampleData(plain, [&](SaveOutcome o) { messages.push_back(o); });
    EXPECT_EQ(outcomes[0], SaveOutcome::Added);
    EXPECT_EQ(outcomes[1], SaveOutcome::ListFull);
    EXPECT_EQ(messages, std::vector<SaveOutcome>{SaveOutcome::ListFull});
    EXPECT_EQ(list.entries(GiftCategory::Family).back().Name, "Mom");
    EXPECT_EQ(list.entryFields().Name, "Aunt");
}

TEST(GuardedSave, FailingStepIsReportedWithItsLineAndSaveGoesOn)
{
    test::FakeMessageBoxes boxes;
    GuardedProcedure guard(boxes, location::kForm1Save);
    GiftList list(kUnitedStates);
    std::vector<SaveOutcome> messages;
    list.setEntryFields(entry(""));
    // The callback throws on the NameMissing outcome. The guard catches it and shows one box, and
    // SaveGiftEntry still returns NameMissing.
    EXPECT_EQ(list.SaveGiftEntry(guard, [&](SaveOutcome o) {
        messages.push_back(o);
        throw UserFacingError(QStringLiteral("Boom"));
    }),
              SaveOutcome::NameMissing);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The box text is the error description, then "in" with the location's procedure and line,
    // then a request to e-mail a screenshot to the support address; the title and the warning icon
    // are fixed.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Boom\r\nin Quorvel11/7/2013.Form1.PushButton4_Click at line 124\r\r"
                                                  "Please email screenshot of this message to ")
                                       + kSupportAddress);
    EXPECT_EQ(boxes.shown[0].title, "Application Error");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Warning);
}
