/*
 * Checks how text typed into a cell is read. Each TypedCase gives the typed text and the kind,
 * value, text and implied format code it should produce. expectTyped parses that text with
 * ParseTypedInput against a fixed today and compares only the fields that kind carries. Two
 * parameterized suites run their case lists under United States and German locales. Further tests
 * cover the apostrophe prefix, dates without a year when no today is passed, PercentEntry, and the
 * cell text limit with its error. The last tests check that IsNumericText and the parser agree
 * under several default locales, which one test changes and then restores.
 */
#include "cells/input/TypedInput.h"

#include "platform/ErrorReport.h"
#include "platform/NumberText.h"

#include "QtPrinters.h"
#include "tests/support/LocaleAmounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using quorvel::workbook::ParseTypedInput;
using quorvel::workbook::TypedInput;
using Kind = TypedInput::Kind;

namespace {

// One expected reading. The number field has three uses: the value for Number, 1 or 0 for Boolean,
// and the error code for Error, so expectTyped reads it according to the kind.
struct TypedCase {
    const char* typed;
    Kind kind;
    double number;      // for Number; the value for Boolean and Error
    const char* text;   // for Text / Formula
    const char* format; // implied format code
};

// Lets gtest name a failing parameter by its typed text instead of printing the struct's raw
// bytes.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

// What the typed text becomes, by kind; only the fields that kind has.
TypedCase Empty(const char* typed) { return {typed, Kind::Empty, 0, "", ""}; }
TypedCase Number(const char* typed, double number, const char* format = "") { return {typed, Kind::Number, number, "", format}; }
TypedCase Text(const char* typed, const char* text) { return {typed, Kind::Text, 0, text, ""}; }
TypedCase Text(const char* typed) { return Text(typed, typed); } // kept as typed
TypedCase Formula(const char* typed, const char* formula, const char* format = "")
{
    return {typed, Kind::Formula, 0, formula, format};
}
// Stores the boolean as 1.0 or 0.0 so that expectTyped can compare it with double(input.boolean).
TypedCase Boolean(const char* typed, bool value) { return {typed, Kind::Boolean, value ? 1.0 : 0.0, "", ""}; }
// The error code is kept as a double in the shared number field and compared with
// double(input.error).
TypedCase Error(const char* typed, int code) { return {typed, Kind::Error, double(code), "", ""}; }

const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale kGermany(QLocale::German, QLocale::Germany);
const QDate kToday(2026, 12, 8); // dates typed without a year fall in 2026

// A wrong kind stops the case at once, because the other fields mean nothing then. The format code
// is compared for every kind, so an empty expected format asserts that no format is implied.
void expectTyped(const TypedCase& c, const QLocale& locale)
{
    const TypedInput input = ParseTypedInput(QString::fromUtf8(c.typed), locale, kToday);
    ASSERT_EQ(int(input.kind), int(c.kind)) << c.typed;
    if (c.kind == Kind::Number) {
        // The tolerance is relative, with a floor of 1. For 1234567890123460000 the allowed gap is
        // about 1.23e9; for 0.5 it is 1e-9.
        EXPECT_NEAR(input.number, c.number, 1e-9 * std::max(1.0, std::fabs(c.number))) << c.typed;
    }
    if (c.kind == Kind::Text || c.kind == Kind::Formula) {
        EXPECT_EQ(input.text, QString::fromUtf8(c.text)) << c.typed;
    }
    if (c.kind == Kind::Boolean || c.kind == Kind::Error) {
        // Boolean and Error share the number field, so one comparison serves both kinds.
        EXPECT_EQ(c.kind == Kind::Boolean ? double(input.boolean) : double(input.error), c.number) << c.typed;
    }
    EXPECT_EQ(input.formatCode, QString::fromUtf8(c.format)) << c.typed;
}

// Two fixtures let the same case type be instantiated once for each locale.
class TypedInUnitedStates : public ::testing::TestWithParam<TypedCase> {};
class TypedInGermany : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedInUnitedStates, BecomesWhatTheApplicationMakesOfIt) { expectTyped(GetParam(), kUnitedStates); }
TEST_P(TypedInGermany, BecomesWhatTheApplicationMakesOfIt) { expectTyped(GetParam(), kGermany); }

INSTANTIATE_TEST_SUITE_P(Cases, TypedInUnitedStates, ::testing::Values(
    Empty(""),
    Number("30", 30),
    Number("-12.5", -12.5),
    Number("(7)", -7),
    Number(" 42 ", 42),
    Number("$89", 89, "$#,##0_);($#,##0)"),
    Number("$1,250.50", 1250.5, "$#,##0.00_);($#,##0.00)"),
    Number("-$5.25", -5.25, "$#,##0.00_);($#,##0.00)"),
    Number("10%", 0.1, "0%"),
    Number("12.5%", 0.125, "0.00%"),
    Number("1,250", 1250, "#,##0"),
    Number("1,250.75", 1250.75, "#,##0.00"),
    Number("1.5E3", 1500, "0.00E+00"),
    Formula("=SUM(R[-22]C:R[-1]C)", "SUM(R[-22]C:R[-1]C)"),
    Text("'123", "123"),
    Text("'", ""),
    Text("'=1+2", "=1+2"),
    Boolean("TRUE", true),
    Boolean("false", false),
    Number("12/25/2026", 46381, "m/d/yyyy"),
    Number("1/1/00", 36526, "m/d/yyyy"),
    Number("2026-12-25", 46381, "yyyy-mm-dd"),
    Text("2/29/1900"), // the fictional day cannot be typed as a date
    Text("13/25/2026"),
    Number("10:30", 0.4375, "h:mm"),
    Number("9:05 PM", (21 * 60 + 5) / 1440.0, "h:mm AM/PM"),
    Number("25:00", 25 / 24.0, "[h]:mm:ss"),
    Number("100:30:15", (100 * 3600 + 30 * 60 + 15) / 86400.0, "[h]:mm:ss"),
    Number("Dec 25", 46381, "d-mmm"),
    Number("25 december", 46381, "d-mmm"),
    Number("25-Dec", 46381, "d-mmm"),
    Number("Dec 25, 2027", 46746, "d-mmm-yy"),
    Number("12/25", 46381, "d-mmm"),
    Text("2/30"),
    Number("12.25", 12.25),
    Text("May"),
    Text("Mom 25"),
    Number("0 1/2", 0.5, "# ?/?"),
    Number("1 3/4", 1.75, "# ?/?"),
    Number("-2 5/16", -2.3125, "# ?\?/?\?"),
    Text("1 3/0"),
    Error("#N/A", 0x2A),
    Error("#DIV/0!", 0x07),
    Error("#name?", 0x1D),
    Error("#NULL!", 0x00),
    Text("#FOO!"),
    Text("\u0663\u0664"),
    Text("\uFF18\uFF19"),
    Number("1234567890123456789", 1234567890123460000.0),
    Number("0.1234567890123456789", 0.123456789012346),
    Number("9.99999999999999E+307", 9.99999999999999e307, "0.00E+00"),
    Text("1E+308"),
    Formula("=TODAY()", "TODAY()", "m/d/yyyy"),
    Formula("=now()", "now()", "m/d/yyyy h:mm"),
    Text("Mom"),
    Text("gardening, homemade crafts"),
    Text("Ryka Walking Shoes"),
    Text("mom@example.com"),
    Text("555-1234"),
    Text("12 apples"),
    Text("  "),
    Text("WAHR"),
    Text("1,25"))); // digits are grouped in threes, or it is no number

// With the German locale the comma is the decimal sign and the dot groups thousands, so 1,25 is
// 1.25 and 1.250 is 1250. WAHR and falsch are the booleans and TRUE stays text. A dollar amount is
// still a number with a dollar format, and =HEUTE() implies no format, unlike =TODAY() in the
// United States suite.
INSTANTIATE_TEST_SUITE_P(Cases, TypedInGermany, ::testing::Values(
    Number("30", 30),
    Number("1,25", 1.25),
    Number("1.250", 1250, "#,##0"),
    Number("1.250,50 €", 1250.5, "#,##0.00 \"€\";-#,##0.00 \"€\""),
    Number("89 €", 89, "#,##0 \"€\";-#,##0 \"€\""),
    Number("10%", 0.1, "0%"),
    Number("25.12.2026", 46381, "dd.mm.yyyy"),
    Boolean("WAHR", true),
    Boolean("falsch", false),
    Text("TRUE"),
    Number("$89", 89, "$#,##0_);($#,##0)"),
    Formula("=R1C1*2", "R1C1*2"),
    Number("25.12.", 46381, "d-mmm"),
    Number("25 Dez", 46381, "d-mmm"),
    Number("0 1/2", 0.5, "# ?/?"),
    Formula("=HEUTE()", "HEUTE()")));

// quotePrefix is set only when the input begins with an apostrophe, whatever the rest parses as.
TEST(TypedInput, AnApostropheMarksTheTextAndOnlyThen)
{
    EXPECT_TRUE(ParseTypedInput(QStringLiteral("'123"), kUnitedStates).quotePrefix);
    EXPECT_FALSE(ParseTypedInput(QStringLiteral("123"), kUnitedStates).quotePrefix);
    EXPECT_FALSE(ParseTypedInput(QStringLiteral("Mom"), kUnitedStates).quotePrefix);
}

// Called without the today argument, day-and-month input stays text, while the suites above pass
// kToday and get dates.
TEST(TypedInput, DatesWithoutAYearNeedToday)
{
    EXPECT_EQ(ParseTypedInput(QStringLiteral("Dec 25"), kUnitedStates).kind, Kind::Text);
    EXPECT_EQ(ParseTypedInput(QStringLiteral("12/25"), kUnitedStates).kind, Kind::Text);
}

// As these cases show, 12 and -250 are divided by 100, while 0.5 is kept as it is.
TEST(TypedInput, PlainNumbersInPercentCellsAreTakenAsPercent)
{
    EXPECT_DOUBLE_EQ(quorvel::workbook::PercentEntry(12), 0.12);
    EXPECT_DOUBLE_EQ(quorvel::workbook::PercentEntry(-250), -2.5);
    EXPECT_DOUBLE_EQ(quorvel::workbook::PercentEntry(0.5), 0.5);
}

// At exactly kMaxCellTextLength characters the input is still Text and no character is dropped.
TEST(TypedInput, TextUpToTheCellLimitIsKept)
{
    const QString longest(quorvel::workbook::kMaxCellTextLength, QLatin1Char('x'));
    const TypedInput input = ParseTypedInput(longest, kUnitedStates);
    EXPECT_EQ(input.kind, Kind::Text);
    EXPECT_EQ(input.text.size(), longest.size());
}

// One character over the limit must throw UserFacingError, and its description must contain 32767.
TEST(TypedInput, TextLongerThanACellHoldsIsRefusedWithAClearMessage)
{
    const QString tooLong(quorvel::workbook::kMaxCellTextLength + 1, QLatin1Char('x'));
    try {
        ParseTypedInput(tooLong, kUnitedStates);
        // Reached only when ParseTypedInput returns instead of throwing.
        FAIL() << "accepted a text longer than a cell holds";
    } catch (const quorvel::UserFacingError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("32767"))) << error.description().toStdString();
    }
}

// The gift list's number test and the cell's reading of a cost agree in each locale the program
// is set to, and C stands for English (United States).
TEST(TypedInput, FollowsTheLocaleOfTheNumberTest)
{
    // For each locale, texts that both IsNumericText and the parser must take as numbers, and
    // texts both must take as text.
    struct Case {
        QLocale locale;
        std::vector<const char*> numbers;
        std::vector<const char*> texts;
    };
    const std::vector<Case> cases{
        {QLocale::c(), {"30", "$89", "1,250.50", "$1,250.50"}, {"30 \u20AC", "about 5"}},
        {QLocale(QLocale::English, QLocale::UnitedStates), {"30", "$89", "1,250.50"}, {"12 apples"}},
        {QLocale(QLocale::German, QLocale::Germany), {"30", "24,99 \u20AC", "1.250,50", "$89"}, {"about 5"}},
        {QLocale(QLocale::French, QLocale::France), {"30", "24,99 \u20AC", "1 250,50", "$89"}, {"about 5"}},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), {"30", "\u00A324.99", "1,250.50", "$89"}, {"12 apples"}},
    };
    // Holds the default locale in force before the loop. The loop uses only EXPECT, so the restore
    // at the end is always reached.
    const QLocale saved;
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
        // Read after setDefault, so it follows the locale just set. For C it must come out as
        // English (United States), as checked below.
        const QLocale user = quorvel::UserLocale();
        SCOPED_TRACE(user.name().toStdString());
        if (c.locale.language() == QLocale::C) {
            EXPECT_EQ(user, kUnitedStates);
        }
        for (const char* typed : c.numbers) {
            const QString text = QString::fromUtf8(typed);
            EXPECT_TRUE(quorvel::IsNumericText(text, user)) << typed;
            EXPECT_EQ(ParseTypedInput(text, user).kind, Kind::Number) << typed;
        }
        for (const char* typed : c.texts) {
            const QString text = QString::fromUtf8(typed);
            EXPECT_FALSE(quorvel::IsNumericText(text, user)) << typed;
            EXPECT_EQ(ParseTypedInput(text, user).kind, Kind::Text) << typed;
        }
    }
    QLocale::setDefault(saved);
}

// What people type where they live: each amount a number in the currency typed, shown in it.
TEST(TypedInputInTheUsersLocale, AmountsAreNumbersInTheCurrencyTyped)
{
    // Depends on the machine's own locale, and AmountsOfThisLocale supplies the rows typed there.
    const QLocale user = quorvel::UserLocale();
    for (const quorvel::test::LocaleAmount& row : quorvel::test::AmountsOfThisLocale()) {
        SCOPED_TRACE(row.typed);
        const TypedInput input = ParseTypedInput(row.text(), user, kToday);
        // An ASSERT failure here ends the whole test, not just this row.
        ASSERT_EQ(int(input.kind), int(row.number ? Kind::Number : Kind::Text));
        if (!row.number)
            continue;
        EXPECT_NEAR(input.number, row.value, 1e-9);
        // An amount without a symbol must get a format with neither the locale's currency symbol
        // nor a dollar sign. Otherwise the format must contain the symbol typed.
        if (row.symbol().isEmpty())
            EXPECT_FALSE(input.formatCode.contains(user.currencySymbol()) || input.formatCode.contains(QLatin1Char('$')))
                << input.formatCode.toStdString();
        else
            EXPECT_TRUE(input.formatCode.contains(row.symbol())) << input.formatCode.toStdString();
    }
}

} // namespace
