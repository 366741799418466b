/*
 * Reads cost texts into whole cents and writes cents back as the locale's money. ReadWrittenAmount
 * lets ParseNumberText judge the text, and decimalToCents then turns the parser's unsigned decimal
 * string into cents digit by digit, so no floating-point rounding enters. The sign is taken from
 * the parsed value.
 */
#include "Money.h"

#include "platform/NumberText.h"

#include <string>

namespace quorvel {

namespace {

constexpr int kMaxDigits = 15; // kMaxCents has 15 digits

// "1250.50", "1.5e3" (unsigned, as the number reader gives it) in cents, exactly.
std::optional<Cents> decimalToCents(const std::string& text)
{
    std::string digits;
    int fractionDigits = 0;
    long exponent = 0;
    bool inFraction = false;
    size_t i = 0;
    // Mantissa digits before any 'e' are collected without the dot, counting those after it.
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            inFraction = true;
            continue;
        }
        digits.push_back(text[i]);
        if (inFraction)
            ++fractionDigits;
    }
    if (i < text.size()) {
        bool negativeExponent = false;
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            negativeExponent = text[i++] == '-';
        for (; i < text.size(); ++i)
            exponent = std::min(exponent * 10 + (text[i] - '0'), 100000L); // far beyond any amount
        if (negativeExponent)
            exponent = -exponent;
    }
    const size_t firstDigit = digits.find_first_not_of('0');
    if (firstDigit == std::string::npos)
        return Cents(0);
    digits.erase(0, firstDigit);
    // digits × 10^shift cents
    const long shift = exponent - fractionDigits + 2;
    const long wholeDigits = long(digits.size()) + shift;
    // Rejecting more than 15 digits before the loop keeps cents well inside int64.
    if (wholeDigits > kMaxDigits)
        return std::nullopt;
    Cents cents = 0;
    for (long d = 0; d < wholeDigits; ++d)
        cents = cents * 10 + (d < long(digits.size()) ? digits[size_t(d)] - '0' : 0);
    // The first digit dropped decides the rounding.
    if (wholeDigits >= 0 && wholeDigits < long(digits.size()) && digits[size_t(wholeDigits)] >= '5')
        ++cents;
    if (cents > kMaxCents)
        return std::nullopt;
    return cents;
}

} // namespace

std::optional<WrittenAmount> ReadWrittenAmount(const QString& text, const QLocale& locale)
{
    const std::optional<NumberText> number = ParseNumberText(text, locale);
    if (!number)
        return std::nullopt;
    const std::optional<Cents> cents = decimalToCents(number->decimalText);
    if (!cents)
        return std::nullopt;
    // Rounding is done on the magnitude and the sign is applied afterwards, so halves go away from
    // zero.
    return WrittenAmount{number->value < 0 ? -*cents : *cents, number->currencySymbol};
}

std::optional<Cents> ReadAmount(const QString& text, const QLocale& locale)
{
    const std::optional<WrittenAmount> amount = ReadWrittenAmount(text, locale);
    if (!amount)
        return std::nullopt;
    return amount->cents;
}

QString FormatMoney(Cents amount, const QLocale& locale, const QString& symbol)
{
    // Exact: amounts up to kMaxCents have at most 15 digits, within a double's precision.
    const double units = double(amount) / 100.0;
    return symbol.isEmpty() ? locale.toCurrencyString(units) : locale.toCurrencyString(units, symbol);
}

} // namespace quorvel
