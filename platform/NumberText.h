#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <string>

namespace quorvel {

// The user's locale; where none is set (C or POSIX) it is English (United States).
QLocale UserLocale();

// The text without the space characters around it (tabs and line breaks stay).
QString TrimmedSpaces(const QString& text);

// A text that reads as a number in a locale's conventions, and how it was written.
struct NumberText {
    double value = 0;
    bool currency = false; // carried the locale's currency symbol or the dollar sign
    QString currencySymbol; // which of the two, as written
    bool percent = false;  // ended in the percent sign; value is already divided by 100
    bool grouped = false;  // used digit grouping
    int decimals = 0;      // digits written after the decimal separator
    // The unsigned number in C notation as written ("1250.50", "1.5e3"): exact, where value is
    // the nearest binary fraction.
    std::string decimalText;
};

// Reads text (spaces around it allowed) as a decimal number: sign or parentheses, digit
// grouping, decimal separator, exponent and the currency symbol allowed; with allowPercent
// a trailing percent sign too. Anything else (letters after the number, two signs) is not a number.
std::optional<NumberText> ParseNumberText(const QString& text, const QLocale& locale, bool allowPercent = false);

// The number test of the gift list: ParseNumberText without percent.
inline bool IsNumericText(const QString& text, const QLocale& locale)
{
    return ParseNumberText(text, locale).has_value();
}

} // namespace quorvel
