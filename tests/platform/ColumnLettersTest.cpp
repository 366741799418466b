#include "platform/ColumnLetters.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(ColumnLetters, NamesAndNumbersMatchBothWays)
{
    const std::pair<int, const char*> named[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"},
                                                 {255, "IV"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto& [column, letters] : named) {
        EXPECT_EQ(ColumnLetters(column), QLatin1String(letters));
        EXPECT_EQ(ColumnOfLetters(QString::fromLatin1(letters), 16384), column) << letters;
    }
    EXPECT_EQ(ColumnOfLetters(u"iv", 256), 255);
}

TEST(ColumnLetters, AnythingButLettersOfAColumnOfTheSheetIsNoColumn)
{
    const std::pair<const char16_t*, int> refused[] = {
        {u"", 256}, {u"A1", 256}, {u"$A", 256}, {u"\u00C4", 256}, {u"IW", 256}, {u"XFE", 16384}, {u"ZZZZZZZZ", 16384}};
    for (const auto& [letters, columns] : refused)
        EXPECT_EQ(ColumnOfLetters(letters, columns), std::nullopt) << QString::fromUtf16(letters).toStdString();
}
