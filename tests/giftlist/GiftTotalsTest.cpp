/*
 * Tests how costs typed as text become whole cents, how they are summed per category and for all
 * categories, and how totals are described with budgets. ReadAmount and FormatMoney are checked
 * against the United States and German locales, and totalOf builds entries named P0, P1 and so on
 * from cost strings and runs AddToTotal on them. The LiveTotals fixture ties a GiftTotals to a
 * GiftList and spies on its changed signal. Saves, deletes, category switches, budgets and undo
 * steps must then show up in text() and shownText() with no extra call. The last test feeds in
 * amounts written as the running locale writes them.
 */
#include "giftlist/GiftList.h"
#include "giftlist/GiftListUndo.h"
#include "giftlist/GiftTotals.h"
#include "giftlist/Money.h"
#include "platform/NumberText.h"
#include "tests/giftlist/EntryNames.h"
#include "tests/support/LocaleAmounts.h"

#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvel;

namespace {

using test::kUnitedStates;
// Uses a dot for thousands and a comma for decimals, and writes the euro sign after the number.
const QLocale kGermany(QLocale::German, QLocale::Germany);

GiftEntry withCost(const QString& name, const QString& cost)
{
    return GiftEntry{name, {}, {}, cost, {}};
}

// Names come from the vector's size before each push, so they run P0, P1 and so on. The locale
// decides both how costs are read and which currency is shown.
GroupTotal totalOf(const QStringList& costs, const QLocale& locale = kUnitedStates)
{
    std::vector<GiftEntry> entries;
    for (const QString& cost : costs)
        entries.push_back(withCost(QStringLiteral("P%1").arg(entries.size()), cost));
    GroupTotal total;
    AddToTotal(total, entries, locale);
    return total;
}

} // namespace

// ---- Reading and writing amounts ---------------------------------------------------------------

TEST(Amounts, ReadLikeTheCostNumberTestToTheCent)
{
    // Results are in cents: $89 is 8900.
    EXPECT_EQ(ReadAmount("$89", kUnitedStates), 8900);
    EXPECT_EQ(ReadAmount("1,250", kUnitedStates), 125000);
    EXPECT_EQ(ReadAmount("89.50", kUnitedStates), 8950);
    EXPECT_EQ(ReadAmount("  30  ", kUnitedStates), 3000);
    EXPECT_EQ(ReadAmount("-5", kUnitedStates), -500);
    // Parentheses mean a negative, as in accounting, so ($5.25) is -525.
    EXPECT_EQ(ReadAmount("($5.25)", kUnitedStates), -525);
    // Exponent form is read too: 1.5e3 is 1500.00, which is 150000 cents.
    EXPECT_EQ(ReadAmount("1.5e3", kUnitedStates), 150000);
    EXPECT_EQ(ReadAmount("0", kUnitedStates), 0);
    EXPECT_EQ(ReadAmount("1.250,50 \u20ac", kGermany), 125050);
    // In the German locale the comma is the decimal separator, so 1,5 is 1.50, or 150 cents.
    EXPECT_EQ(ReadAmount("1,5", kGermany), 150);
    // Empty or blank text, letters, trailing letters, formulas, a bare symbol, broken grouping and
    // a doubled sign all give no amount.
    for (const char* notAnAmount : {"", "   ", "abc", "89abc", "=A1*2", "=89", "$", "1,2,,3", "--5"})
        EXPECT_EQ(ReadAmount(QString::fromUtf8(notAnAmount), kUnitedStates), std::nullopt) << notAnAmount;
}

TEST(Amounts, FractionsOfACentRoundHalfAwayFromZeroExactly)
{
    // 1.005 is 1.00499999... as a binary fraction; the decimal as written decides.
    EXPECT_EQ(ReadAmount("1.005", kUnitedStates), 101);
    // Anything short of half a cent rounds toward zero, while 0.99999 rounds up to a whole dollar.
    EXPECT_EQ(ReadAmount("1.0049999", kUnitedStates), 100);
    // Rounding goes away from zero on both sides: -0.005 gives -1 cent, not 0.
    EXPECT_EQ(ReadAmount("-0.005", kUnitedStates), -1);
    // 0.125e-1 is 0.0125 dollars, or 1.25 cents, which rounds to 1.
    EXPECT_EQ(ReadAmount("0.125e-1", kUnitedStates), 1);
    EXPECT_EQ(ReadAmount("5e-300", kUnitedStates), 0);
    EXPECT_EQ(ReadAmount("0.99999", kUnitedStates), 100);
}

TEST(Amounts, BeyondATrillionIsNoAmount)
{
    // kMaxCents is one trillion dollars in cents and is the largest amount read. One cent more, a
    // huge exponent, or a negative beyond it is refused.
    EXPECT_EQ(ReadAmount("1,000,000,000,000.00", kUnitedStates), kMaxCents);
    EXPECT_EQ(ReadAmount("1000000000000.01", kUnitedStates), std::nullopt);
    EXPECT_EQ(ReadAmount("1e300", kUnitedStates), std::nullopt);
    EXPECT_EQ(ReadAmount("1e99999999999999999999", kUnitedStates), std::nullopt);
    EXPECT_EQ(ReadAmount("-1e13", kUnitedStates), std::nullopt);
}

TEST(Amounts, WrittenAsTheLocaleWritesMoney)
{
    EXPECT_EQ(FormatMoney(11900, kUnitedStates), "$119.00");
    EXPECT_EQ(FormatMoney(125050, kUnitedStates), "$1,250.50");
    EXPECT_EQ(FormatMoney(0, kUnitedStates), "$0.00");
    // Formatting still groups every thousand just below the limit.
    EXPECT_EQ(FormatMoney(kMaxCents - 1, kUnitedStates), "$999,999,999,999.99");
    // German money puts a no-break space, U+00A0, before the euro sign.
    EXPECT_EQ(FormatMoney(125050, kGermany), "1.250,50\u00a0\u20ac");
}

// ---- Sums ----------------------------------------------------------------------------------------

TEST(Totals, AddMixedCostsAndCountThoseWithoutOne)
{
    // The readable costs are 89, 1,250, 89.50, -5 and (10), which reads as -10. The other four
    // count as without a cost. 8900 + 125000 + 8950 - 500 - 1000 = 141350 cents, shown as
    // $1,413.50.
    const GroupTotal total = totalOf({"$89", "1,250", "89.50", "", "abc", "=A1*2", "-5", "  ", "(10)"});
    EXPECT_EQ(total.people, 9);
    EXPECT_EQ(total.sum, 8900 + 125000 + 8950 - 500 - 1000);
    EXPECT_EQ(total.withoutCost, 4);
    EXPECT_EQ(total.budget, std::nullopt);
    EXPECT_EQ(DescribeTotal("Family", total, kUnitedStates), "Family: 9 people, $1,413.50, 4 without a cost");
}

TEST(Totals, AddExactlyWhereBinaryFractionsDrift)
{
    // Ten dimes and 0.1 + 0.2: as doubles neither is what was typed.
    EXPECT_EQ(totalOf(QStringList(10, "0.10")).sum, 100);
    // Adding whole cents gives exactly 30 for 0.1 + 0.2.
    EXPECT_EQ(totalOf({"0.1", "0.2"}).sum, 30);
    // Only single amounts are capped; a sum may pass kMaxCents. Here (kMaxCents - 1) + 1 + 1 is
    // kMaxCents + 1, and it still formats.
    const GroupTotal large = totalOf({"999,999,999,999.99", "0.01", "0.01"});
    EXPECT_EQ(large.sum, kMaxCents + 1);
    EXPECT_EQ(DescribeTotal("All", large, kUnitedStates), "All: 3 people, $1,000,000,000,000.01");
}

TEST(Totals, SayPersonOrPeopleAndLeaveOutWhatIsNotThere)
{
    // Zero and two or more take "people", one takes "person", and an entry without a cost still
    // counts as a person.
    EXPECT_EQ(DescribeTotal("Friends", totalOf({}), kUnitedStates), "Friends: 0 people, $0.00");
    EXPECT_EQ(DescribeTotal("Friends", totalOf({"$30"}), kUnitedStates), "Friends: 1 person, $30.00");
    EXPECT_EQ(DescribeTotal("Friends", totalOf({""}), kUnitedStates), "Friends: 1 person, $0.00, 1 without a cost");
    // The German locale reads 1.000 as a thousand, so 10.50 + 1000 = 1010.50.
    EXPECT_EQ(DescribeTotal("Familie", totalOf({"10,50 \u20ac", "1.000"}, kGermany), kGermany),
              "Familie: 2 people, 1.010,50\u00a0\u20ac");
}

TEST(Totals, ShowTheCurrencyOfTheCostsWhenTheyAllCarryTheSameSymbol)
{
    // Dollars typed in a German locale are dollars; the locale's currency is for plain or mixed amounts.
    EXPECT_EQ(DescribeTotal("Family", totalOf({"$89", "$30"}, kGermany), kGermany), "Family: 2 people, 119,00 $");
    // Costs that can't be read don't break the shared dollar symbol, because only the readable
    // costs are compared.
    EXPECT_EQ(DescribeTotal("Family", totalOf({"$89", "", "abc"}, kGermany), kGermany),
              "Family: 3 people, 89,00 $, 2 without a cost");
    // A plain amount beside a dollar amount means the symbols differ, so the locale's euro is
    // shown.
    EXPECT_EQ(DescribeTotal("Family", totalOf({"$89", "30"}, kGermany), kGermany), "Family: 2 people, 119,00 €");
    EXPECT_EQ(DescribeTotal("Family", totalOf({"$89", "30 €"}, kGermany), kGermany),
              "Family: 2 people, 119,00 €");
    EXPECT_EQ(DescribeTotal("Family", totalOf({"89", "30"}, kGermany), kGermany), "Family: 2 people, 119,00 €");
    // The budget and what is left are in the same currency as the sum.
    GroupTotal total = totalOf({"$89", "$30"}, kGermany);
    total.budget = 10000;
    // TotalDetail::Amounts leaves out the people count but keeps the budget clause.
    EXPECT_EQ(DescribeTotal("Family", total, kGermany, TotalDetail::Amounts),
              "Family: 119,00 $ of 100,00 $ (19,00 $ over)");
    // In the United States, nothing changes.
    EXPECT_EQ(DescribeTotal("Family", totalOf({"$89", "30"}), kUnitedStates), "Family: 2 people, $119.00");
    // All four lists together share a symbol only when each list does.
    GroupTotal all = totalOf({"$89"}, kGermany);
    // A second AddToTotal on the same total brings in a plain 5, so the symbols no longer match
    // and All falls back to euros.
    AddToTotal(all, {withCost("Z", "5")}, kGermany);
    EXPECT_EQ(DescribeTotal("All", all, kGermany), "All: 2 people, 94,00 €");
}

TEST(Totals, AmountsStandApartFromTheWordsAroundThemInRightToLeftLocales)
{
    // Each amount is isolated, so its digits and symbol keep their order beside the words.
    const QLocale egypt(QLocale::Arabic, QLocale::Egypt);
    // These costs carry no symbol, so the Egyptian locale's own currency is used.
    GroupTotal total = totalOf({"89", "30"}, egypt);
    total.budget = 10000;
    const QString text = DescribeTotal("Family", total, egypt, TotalDetail::Amounts);
    const QString amount = FormatMoney(11900, egypt, QString());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Family: \u2068") + amount + QStringLiteral("\u2069 of \u2068")))
        << text.toStdString();
    // U+2068 opens and U+2069 closes a first-strong isolate. Three pairs wrap the sum, the budget
    // and the over amount.
    EXPECT_EQ(text.count(QChar(0x2068)), 3);
    EXPECT_EQ(text.count(QChar(0x2069)), 3);
}

TEST(Totals, BudgetStatesNoneUnderExactOver)
{
    GroupTotal total = totalOf({"$89", "$30"});
    // Without a budget the state is None, and no detail level writes a budget clause.
    EXPECT_EQ(total.state(), BudgetState::None);
    EXPECT_EQ(DescribeTotal("Family", total, kUnitedStates), "Family: 2 people, $119.00");
    EXPECT_EQ(DescribeTotal("Family", total, kUnitedStates, TotalDetail::Amounts), "Family: $119.00");
    EXPECT_EQ(DescribeTotal("Family", total, kUnitedStates, TotalDetail::Brief), "Family: $119.00");

    total.budget = 20000;
    EXPECT_EQ(total.state(), BudgetState::Under);
    // 20000 - 11900 leaves 8100 cents, shown as $81.00 left.
    EXPECT_EQ(DescribeTotal("Family", total, kUnitedStates), "Family: 2 people, $119.00 of $200.00 ($81.00 left)");

    total.budget = 11900;
    EXPECT_EQ(total.state(), BudgetState::Exact);
    EXPECT_EQ(DescribeTotal("Family", total, kUnitedStates), "Family: 2 people, $119.00 of $119.00 (nothing left)");

    total.budget = 10000;
    EXPECT_EQ(total.state(), BudgetState::Over);
    EXPECT_EQ(DescribeTotal("Family", total, kUnitedStates), "Family: 2 people, $119.00 of $100.00 ($19.00 over)");

    EXPECT_EQ(DescribeTotal("Family", total, kUnitedStates, TotalDetail::Amounts),
              "Family: $119.00 of $100.00 ($19.00 over)");
    // Brief drops the people count and the budget figure but keeps the over amount.
    EXPECT_EQ(DescribeTotal("Family", total, kUnitedStates, TotalDetail::Brief), "Family: $119.00 ($19.00 over)");

    // A zero budget is still a budget, so the whole sum is over, and the without-a-cost count
    // comes after the budget clause.
    total.budget = 0;
    total.withoutCost = 1;
    EXPECT_EQ(DescribeTotal("Family", total, kUnitedStates),
              "Family: 2 people, $119.00 of $0.00 ($119.00 over), 1 without a cost");
}

// ---- Kept up to date with the list ---------------------------------------------------------------

class LiveTotals : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so totals is built from an existing list and
    // the spy watches an existing totals.
    GiftList lists{kUnitedStates};
    GiftTotals totals{lists};
    QSignalSpy changes{&totals, &GiftTotals::changed};

    void type(const GiftEntry& entry) { lists.setEntryFields(entry); }
};

TEST_F(LiveTotals, FollowEverySaveDeleteClearAndSample)
{
    // text() joins the shown category and All with a middle dot, and a fresh list shows Family.
    EXPECT_EQ(totals.text(), "Family: 0 people, $0.00 \u00b7 All: 0 people, $0.00");

    lists.LoadSampleData();
    EXPECT_EQ(totals.text(), "Family: 2 people, $119.00 \u00b7 All: 2 people, $119.00");

    // Mom already exists from the sample data, so this save updates her cost: 10050 + 3000 =
    // 13050.
    type(withCost("Mom", "100.50")); // update in place
    EXPECT_EQ(lists.SaveGiftEntry(), SaveOutcome::Updated);
    EXPECT_EQ(totals.shown().sum, 13050);

    type(withCost("Aunt", ""));
    EXPECT_EQ(lists.SaveGiftEntry(), SaveOutcome::Added);
    EXPECT_EQ(totals.shownText(), "Family: 3 people, $130.50, 1 without a cost");

    type(withCost("Uncle", "abc")); // refused: nothing changes
    // A refused save must not emit changed at all, so the count is compared before and after.
    const int before = changes.count();
    EXPECT_EQ(lists.SaveGiftEntry(), SaveOutcome::CostNotNumber);
    EXPECT_EQ(changes.count(), before);
    EXPECT_EQ(totals.shown().people, 3);

    // Row 0 is Mom, which leaves Dad at $30 and Aunt without a cost.
    lists.DeleteSelectedGiftEntry(0);
    EXPECT_EQ(totals.shownText(), "Family: 2 people, $30.00, 1 without a cost");

    lists.ClearGiftList();
    EXPECT_EQ(totals.text(), "Family: 0 people, $0.00 \u00b7 All: 0 people, $0.00");
    // There is at least one change each for the sample load, update, add, delete and clear; the
    // exact count is left open.
    EXPECT_GE(changes.count(), 5);
}

TEST_F(LiveTotals, FollowTheCategoryOnDisplayWhileAllCountsEveryList)
{
    lists.LoadSampleData();
    lists.SelectCategory(GiftCategory::Friends);
    type(withCost("Sam", "12.50"));
    lists.SaveGiftEntry();
    EXPECT_EQ(totals.shownCategory(), GiftCategory::Friends);
    // The shown total follows the selected category, while All sums every category: 119 + 12.50 =
    // 131.50.
    EXPECT_EQ(totals.text(), "Friends: 1 person, $12.50 \u00b7 All: 3 people, $131.50");

    // Replacing a category that is not on display still updates All: the $5 is added, and =B2
    // counts as without a cost.
    lists.replaceEntries(GiftCategory::KnowablePeople, {withCost("Postman", "$5"), withCost("Baker", "=B2")});
    EXPECT_EQ(totals.text(), "Friends: 1 person, $12.50 \u00b7 All: 5 people, $136.50, 1 without a cost");

    lists.SelectCategory(GiftCategory::KnowablePeople);
    EXPECT_EQ(totals.shownText(), "Knowable people: 2 people, $5.00, 1 without a cost");
}

TEST_F(LiveTotals, ShowTheBudgetOfTheCategoryOnDisplayAndOfAll)
{
    lists.LoadSampleData();
    Budgets budgets;
    budgets.setText(BudgetScope::Family, "$100");
    budgets.setText(BudgetScope::Friends, "50");
    budgets.setText(BudgetScope::All, "1,000");
    const int before = changes.count();
    // Setting the budgets emits changed exactly once.
    totals.setBudgets(budgets);
    EXPECT_EQ(changes.count(), before + 1);
    EXPECT_EQ(totals.shown().state(), BudgetState::Over);
    // Family's $119 against $100 is over, while All's $119 against $1,000 is under.
    EXPECT_EQ(totals.all().state(), BudgetState::Under);
    EXPECT_EQ(totals.text(), "Family: 2 people, $119.00 of $100.00 ($19.00 over) \u00b7 "
                             "All: 2 people, $119.00 of $1,000.00 ($881.00 left)");

    lists.SelectCategory(GiftCategory::Relatives); // no budget of its own
    EXPECT_EQ(totals.shownText(), "Relatives: 0 people, $0.00");
    lists.SelectCategory(GiftCategory::Friends);
    EXPECT_EQ(totals.shownText(), "Friends: 0 people, $0.00 of $50.00 ($50.00 left)");

    // Budget text that can't be read leaves All with no budget, so its state returns to None.
    budgets.setText(BudgetScope::All, "garbled!");
    totals.setBudgets(budgets);
    EXPECT_EQ(totals.all().state(), BudgetState::None);
}

TEST_F(LiveTotals, FollowUndoAndRedo)
{
    QUndoStack stack;
    // Two recorded steps, after which Friends is selected with nothing in it.
    RecordListChange(stack, lists, "Load Sample/Example Data", [&] { lists.LoadSampleData(); });
    RecordListChange(stack, lists, "Clear/Reset Data", [&] { lists.ClearGiftList(); });
    lists.SelectCategory(GiftCategory::Friends);
    EXPECT_EQ(totals.text(), "Friends: 0 people, $0.00 \u00b7 All: 0 people, $0.00");

    stack.undo(); // the clearing: Family is shown again with its two
    EXPECT_EQ(totals.text(), "Family: 2 people, $119.00 \u00b7 All: 2 people, $119.00");
    stack.undo();
    EXPECT_EQ(totals.text(), "Family: 0 people, $0.00 \u00b7 All: 0 people, $0.00");
    stack.redo();
    EXPECT_EQ(totals.text(), "Family: 2 people, $119.00 \u00b7 All: 2 people, $119.00");
}

// ---- In the locale the program runs in ---------------------------------------------------------

TEST(GiftTotalsInTheUsersLocale, CostsTypedThereAreTakenAndAddedInTheirCurrency)
{
    // The list uses the locale the program runs in, and the rows from AmountsOfThisLocale belong
    // to that same locale.
    GiftList lists(UserLocale());
    Cents expected = 0;
    int added = 0;
    for (const test::LocaleAmount& row : test::AmountsOfThisLocale()) {
        SCOPED_TRACE(row.typed);
        lists.setEntryFields(withCost(QStringLiteral("P%1").arg(added), row.text()));
        // A typed text must save only when its row says it is a number, so refused rows add no
        // entry.
        EXPECT_EQ(lists.SaveGiftEntry(), row.number ? SaveOutcome::Added : SaveOutcome::CostNotNumber);
        const std::optional<WrittenAmount> amount = ReadWrittenAmount(row.text(), lists.locale());
        ASSERT_EQ(amount.has_value(), row.number);
        if (!row.number)
            continue;
        ++added;
        // row.value is in currency units, so rounding value × 100 gives the expected cents.
        EXPECT_EQ(amount->cents, std::llround(row.value * 100));
        EXPECT_EQ(amount->symbol, row.symbol());
        expected += amount->cents;
    }
    // Built only after the saves, so its first totals must already count every added entry.
    const GiftTotals totals(lists);
    EXPECT_EQ(totals.all().people, added);
    EXPECT_EQ(totals.all().withoutCost, 0);
    EXPECT_EQ(totals.all().sum, expected);
}
