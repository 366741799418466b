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

struct TypedCase {
    const char* typed;
    Kind kind;
    double number;      // for Number
    const char* text;   // for Text / Formula
    const char* format; // implied format code
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale kGermany(QLocale::German, QLocale::Germany);
const QDate kToday(2026, 12, 8); // dates typed without a year fall in 2026

void expectTyped(const TypedCase& c, const QLocale& locale)
{
    const TypedInput input = ParseTypedInput(QString::fromUtf8(c.typed), locale, kToday);
    ASSERT_EQ(int(input.kind), int(c.kind)) << c.typed;
    if (c.kind == Kind::Number) {
        EXPECT_NEAR(input.number, c.number, 1e-9 * std::max(1.0, std::fabs(c.number))) << c.typed;
    }
    if (c.kind == Kind::Text || c.kind == Kind::Formula) {
        EXPECT_EQ(input.text, QString::fromUtf8(c.text)) << c.typed;
    }
    if (c.kind == Kind::Boolean || c.kind == Kind::Error) {
        EXPECT_EQ(c.kind == Kind::Boolean ? double(input.boolean) : double(input.error), c.number) << c.typed;
    }
    EXPECT_EQ(input.formatCode, QString::fromUtf8(c.format)) << c.typed;
}

class TypedInUnitedStates : public ::testing::TestWithParam<TypedCase> {};
class TypedInGermany : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedInUnitedStates, BecomesWhatTheApplicationMakesOfIt) { expectTyped(GetParam(), kUnitedStates); }
TEST_P(TypedInGermany, BecomesWhatTheApplicationMakesOfIt) { expectTyped(GetParam(), kGermany); }

INSTANTIATE_TEST_SUITE_P(Cases, TypedInUnitedStates, ::testing::Values(
    TypedCase{"", Kind::Empty, 0, "", ""},
    TypedCase{"30", Kind::Number, 30, "", ""},
    TypedCase{"-12.5", Kind::Number, -12.5, "", ""},
    TypedCase{"(7)", Kind::Number, -7, "", ""},
    TypedCase{" 42 ", Kind::Number, 42, "", ""},
    TypedCase{"$89", Kind::Number, 89, "", "$#,##0_);($#,##0)"},
    TypedCase{"$1,250.50", Kind::Number, 1250.5, "", "$#,##0.00_);($#,##0.00)"},
    TypedCase{"-$5.25", Kind::Number, -5.25, "", "$#,##0.00_);($#,##0.00)"},
    TypedCase{"10%", Kind::Number, 0.1, "", "0%"},
    TypedCase{"12.5%", Kind::Number, 0.125, "", "0.00%"},
    TypedCase{"1,250", Kind::Number, 1250, "", "#,##0"},
    TypedCase{"1,250.75", Kind::Number, 1250.75, "", "#,##0.00"},
    TypedCase{"1.5E3", Kind::Number, 1500, "", "0.00E+00"},
    TypedCase{"=SUM(R[-22]C:R[-1]C)", Kind::Formula, 0, "SUM(R[-22]C:R[-1]C)", ""},
    TypedCase{"'123", Kind::Text, 0, "123", ""},
    TypedCase{"'", Kind::Text, 0, "", ""},
    TypedCase{"'=1+2", Kind::Text, 0, "=1+2", ""},
    TypedCase{"TRUE", Kind::Boolean, 1, "", ""},
    TypedCase{"false", Kind::Boolean, 0, "", ""},
    TypedCase{"12/25/2026", Kind::Number, 46381, "", "m/d/yyyy"},
    TypedCase{"1/1/00", Kind::Number, 36526, "", "m/d/yyyy"},
    TypedCase{"2026-12-25", Kind::Number, 46381, "", "yyyy-mm-dd"},
    TypedCase{"2/29/1900", Kind::Text, 0, "2/29/1900", ""}, // the fictional day cannot be typed as a date
    TypedCase{"13/25/2026", Kind::Text, 0, "13/25/2026", ""},
    TypedCase{"10:30", Kind::Number, 0.4375, "", "h:mm"},
    TypedCase{"9:05 PM", Kind::Number, (21 * 60 + 5) / 1440.0, "", "h:mm AM/PM"},
    TypedCase{"25:00", Kind::Number, 25 / 24.0, "", "[h]:mm:ss"},
    TypedCase{"100:30:15", Kind::Number, (100 * 3600 + 30 * 60 + 15) / 86400.0, "", "[h]:mm:ss"},
    TypedCase{"Dec 25", Kind::Number, 46381, "", "d-mmm"},
    TypedCase{"25 december", Kind::Number, 46381, "", "d-mmm"},
    TypedCase{"25-Dec", Kind::Number, 46381, "", "d-mmm"},
    TypedCase{"Dec 25, 2027", Kind::Number, 46746, "", "d-mmm-yy"},
    TypedCase{"12/25", Kind::Number, 46381, "", "d-mmm"},
    TypedCase{"2/30", Kind::Text, 0, "2/30", ""},
    TypedCase{"12.25", Kind::Number, 12.25, "", ""},
    TypedCase{"May", Kind::Text, 0, "May", ""},
    TypedCase{"Mom 25", Kind::Text, 0, "Mom 25", ""},
    TypedCase{"0 1/2", Kind::Number, 0.5, "", "# ?/?"},
    TypedCase{"1 3/4", Kind::Number, 1.75, "", "# ?/?"},
    TypedCase{"-2 5/16", Kind::Number, -2.3125, "", "# ?\?/?\?"},
    TypedCase{"1 3/0", Kind::Text, 0, "1 3/0", ""},
    TypedCase{"#N/A", Kind::Error, 0x2A, "", ""},
    TypedCase{"#DIV/0!", Kind::Error, 0x07, "", ""},
    TypedCase{"#name?", Kind::Error, 0x1D, "", ""},
    TypedCase{"#NULL!", Kind::Error, 0x00, "", ""},
    TypedCase{"#FOO!", Kind::Text, 0, "#FOO!", ""},
    TypedCase{"\u0663\u0664", Kind::Text, 0, "\u0663\u0664", ""},
    TypedCase{"\uFF18\uFF19", Kind::Text, 0, "\uFF18\uFF19", ""},
    TypedCase{"1234567890123456789", Kind::Number, 1234567890123460000.0, "", ""},
    TypedCase{"0.1234567890123456789", Kind::Number, 0.123456789012346, "", ""},
    TypedCase{"9.99999999999999E+307", Kind::Number, 9.99999999999999e307, "", "0.00E+00"},
    TypedCase{"1E+308", Kind::Text, 0, "1E+308", ""},
    TypedCase{"=TODAY()", Kind::Formula, 0, "TODAY()", "m/d/yyyy"},
    TypedCase{"=now()", Kind::Formula, 0, "now()", "m/d/yyyy h:mm"},
    TypedCase{"Mom", Kind::Text, 0, "Mom", ""},
    TypedCase{"gardening, homemade crafts", Kind::Text, 0, "gardening, homemade crafts", ""},
    TypedCase{"Ryka Walking Shoes", Kind::Text, 0, "Ryka Walking Shoes", ""},
    TypedCase{"mom@example.com", Kind::Text, 0, "mom@example.com", ""},
    TypedCase{"555-1234", Kind::Text, 0, "555-1234", ""},
    TypedCase{"12 apples", Kind::Text, 0, "12 apples", ""},
    TypedCase{"  ", Kind::Text, 0, "  ", ""},
    TypedCase{"WAHR", Kind::Text, 0, "WAHR", ""},
    TypedCase{"1,25", Kind::Text, 0, "1,25", ""})); // digits are grouped in threes, or it is no number

INSTANTIATE_TEST_SUITE_P(Cases, TypedInGermany, ::testing::Values(
    TypedCase{"30", Kind::Number, 30, "", ""},
    TypedCase{"1,25", Kind::Number, 1.25, "", ""},
    TypedCase{"1.250", Kind::Number, 1250, "", "#,##0"},
    TypedCase{"1.250,50 €", Kind::Number, 1250.5, "", "#,##0.00 \"€\";-#,##0.00 \"€\""},
    TypedCase{"89 €", Kind::Number, 89, "", "#,##0 \"€\";-#,##0 \"€\""},
    TypedCase{"10%", Kind::Number, 0.1, "", "0%"},
    TypedCase{"25.12.2026", Kind::Number, 46381, "", "dd.mm.yyyy"},
    TypedCase{"WAHR", Kind::Boolean, 1, "", ""},
    TypedCase{"falsch", Kind::Boolean, 0, "", ""},
    TypedCase{"TRUE", Kind::Text, 0, "TRUE", ""},
    TypedCase{"$89", Kind::Number, 89, "", "$#,##0_);($#,##0)"},
    TypedCase{"=R1C1*2", Kind::Formula, 0, "R1C1*2", ""},
    TypedCase{"25.12.", Kind::Number, 46381, "", "d-mmm"},
    TypedCase{"25 Dez", Kind::Number, 46381, "", "d-mmm"},
    TypedCase{"0 1/2", Kind::Number, 0.5, "", "# ?/?"},
    TypedCase{"=HEUTE()", Kind::Formula, 0, "HEUTE()", ""}));

TEST(TypedInput, AnApostropheMarksTheTextAndOnlyThen)
{
    EXPECT_TRUE(ParseTypedInput(QStringLiteral("'123"), kUnitedStates).quotePrefix);
    EXPECT_FALSE(ParseTypedInput(QStringLiteral("123"), kUnitedStates).quotePrefix);
    EXPECT_FALSE(ParseTypedInput(QStringLiteral("Mom"), kUnitedStates).quotePrefix);
}

TEST(TypedInput, DatesWithoutAYearNeedToday)
{
    EXPECT_EQ(ParseTypedInput(QStringLiteral("Dec 25"), kUnitedStates).kind, Kind::Text);
    EXPECT_EQ(ParseTypedInput(QStringLiteral("12/25"), kUnitedStates).kind, Kind::Text);
}

TEST(TypedInput, PlainNumbersInPercentCellsAreTakenAsPercent)
{
    EXPECT_DOUBLE_EQ(quorvel::workbook::PercentEntry(12), 0.12);
    EXPECT_DOUBLE_EQ(quorvel::workbook::PercentEntry(-250), -2.5);
    EXPECT_DOUBLE_EQ(quorvel::workbook::PercentEntry(0.5), 0.5);
}

TEST(TypedInput, TextUpToTheCellLimitIsKept)
{
    const QString longest(quorvel::workbook::kMaxCellTextLength, QLatin1Char('x'));
    const TypedInput input = ParseTypedInput(longest, kUnitedStates);
    EXPECT_EQ(input.kind, Kind::Text);
    EXPECT_EQ(input.text.size(), longest.size());
}

TEST(TypedInput, TextLongerThanACellHoldsIsRefusedWithAClearMessage)
{
    const QString tooLong(quorvel::workbook::kMaxCellTextLength + 1, QLatin1Char('x'));
    try {
        ParseTypedInput(tooLong, kUnitedStates);
        FAIL() << "accepted a text longer than a cell holds";
    } catch (const quorvel::UserFacingError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("32767"))) << error.description().toStdString();
    }
}

// The gift list's number test and the cell's reading of a cost agree in each locale the program
// is set to, and C stands for English (United States).
TEST(TypedInput, FollowsTheLocaleOfTheNumberTest)
{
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
    const QLocale saved;
    for (const Case& c : cases) {
        QLocale::setDefault(c.locale);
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
    const QLocale user = quorvel::UserLocale();
    for (const quorvel::test::LocaleAmount& row : quorvel::test::AmountsOfThisLocale()) {
        SCOPED_TRACE(row.typed);
        const TypedInput input = ParseTypedInput(row.text(), user, kToday);
        ASSERT_EQ(int(input.kind), int(row.number ? Kind::Number : Kind::Text));
        if (!row.number)
            continue;
        EXPECT_NEAR(input.number, row.value, 1e-9);
        if (row.symbol().isEmpty())
            EXPECT_FALSE(input.formatCode.contains(user.currencySymbol()) || input.formatCode.contains(QLatin1Char('$')))
                << input.formatCode.toStdString();
        else
            EXPECT_TRUE(input.formatCode.contains(row.symbol())) << input.formatCode.toStdString();
    }
}

} // namespace
