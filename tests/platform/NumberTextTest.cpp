#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace quorvel;

namespace {
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kGermany(QLocale::German, QLocale::Germany);
const QLocale kFrance(QLocale::French, QLocale::France);
} // namespace

TEST(NumberText, UnitedStatesNumbersAndAmounts)
{
    struct Case {
        const char* text;
        double value;
        bool currency;
        bool grouped;
        int decimals;
    };
    for (const Case& c : {Case{"89", 89, false, false, 0}, Case{"89.50", 89.5, false, false, 2},
                          Case{"1,250", 1250, false, true, 0}, Case{"$89", 89, true, false, 0},
                          Case{" $1,250.50 ", 1250.5, true, true, 2}, Case{"-$5", -5, true, false, 0},
                          Case{"$-5", -5, true, false, 0}, Case{"(12)", -12, false, false, 0},
                          Case{"1e3", 1000, false, false, 0}, Case{"+7", 7, false, false, 0},
                          Case{".5", 0.5, false, false, 1}, Case{"5.", 5, false, false, 0},
                          Case{"2.5E-2", 0.025, false, false, 1}, Case{"89$", 89, true, false, 0}}) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseNumberText(QString::fromUtf8(c.text), kUs);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_DOUBLE_EQ(parsed->value, c.value);
        EXPECT_EQ(parsed->currency, c.currency);
        EXPECT_EQ(parsed->grouped, c.grouped);
        EXPECT_EQ(parsed->decimals, c.decimals);
    }
}

TEST(NumberText, NotNumbers)
{
    for (const char* text : {"", "   ", "abc", "12abc", "$", "1.2.3", "--5", "e5", "1e", "1,,2", ",5", "5,", "$$5",
                             "1 2", "0x10", "inf", "nan", "1e999", "\t5", "%", "5%"}) {
        EXPECT_FALSE(ParseNumberText(QString::fromUtf8(text), kUs).has_value()) << text;
    }
}

TEST(NumberText, PercentOnlyWhenAllowed)
{
    const auto tenPercent = ParseNumberText("10%", kUs, true);
    ASSERT_TRUE(tenPercent);
    EXPECT_DOUBLE_EQ(tenPercent->value, 0.1);
    EXPECT_TRUE(tenPercent->percent);
    EXPECT_FALSE(ParseNumberText("10%", kUs, false));
    EXPECT_FALSE(ParseNumberText("$10%", kUs, true));
}

TEST(NumberText, OtherLocalesUseTheirOwnSeparatorsAndSymbol)
{
    const auto euros = ParseNumberText(QStringLiteral("1.250,50 €"), kGermany);
    ASSERT_TRUE(euros);
    EXPECT_DOUBLE_EQ(euros->value, 1250.5);
    EXPECT_TRUE(euros->currency);
    // Dollars are understood everywhere.
    const std::vector<std::pair<QLocale, QString>> largeAmounts{
        {kGermany, "-$1.250,50"}, {kFrance, "-$1 250,50"}, {QLocale(QLocale::English, QLocale::UnitedKingdom), "-$1,250.50"}};
    for (const auto& [locale, large] : largeAmounts) {
        for (const QString& typed : {QStringLiteral("$89"), QStringLiteral("89 $"), large}) {
            const auto dollars = ParseNumberText(typed, locale);
            ASSERT_TRUE(dollars) << typed.toStdString() << " in " << locale.name().toStdString();
            EXPECT_TRUE(dollars->currency);
            EXPECT_DOUBLE_EQ(dollars->value, typed == large ? -1250.5 : 89);
        }
    }
    const auto french = ParseNumberText(QStringLiteral("1 250,5"), kFrance);
    ASSERT_TRUE(french) << "a plain space stands for the no-break group separator";
    EXPECT_DOUBLE_EQ(french->value, 1250.5);
}

TEST(NumberText, ArabicDesktopsReadTheLatinDecimalPointToo)
{
    // Latin digits are typed with the Latin point; the locale's own separator reads as well.
    const QLocale egypt(QLocale::Arabic, QLocale::Egypt);
    for (const QString& typed : {QStringLiteral("22.50"), QStringLiteral("$22.50"), egypt.toString(22.5, 'f', 2)}) {
        const auto cost = ParseNumberText(typed, egypt);
        ASSERT_TRUE(cost) << typed.toStdString();
        EXPECT_DOUBLE_EQ(cost->value, 22.5) << typed.toStdString();
    }
}

TEST(NumberText, CLocaleBehavesAsUnitedStates)
{
    QLocale::setDefault(QLocale::c());
    const QLocale saved = QLocale::system();
    if (saved.language() == QLocale::C) {
        EXPECT_EQ(UserLocale(), kUs);
    }
    EXPECT_TRUE(IsNumericText("$89", UserLocale()) || saved.language() != QLocale::C);
}
