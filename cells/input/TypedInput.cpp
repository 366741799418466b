/*
 * Turns the text typed into a cell into a TypedInput: text, a number with a suggested format code,
 * a boolean, an error or a formula. ParseTypedInput tries the readings in a fixed order, and each
 * reader returns std::nullopt when it does not apply. Anything no reader takes stays text. The
 * locale decides the boolean words, the date order and separator, the decimal point and the
 * currency, and today supplies the year for dates typed without one.
 */
#include "TypedInput.h"

#include "platform/ErrorReport.h"
#include "platform/NumberText.h"
#include "cells/numfmt/DateSerial.h"

#include <QRegularExpression>

#include <cmath>

#include <optional>

namespace quorvel::workbook {

namespace {

TypedInput text(QString value)
{
    TypedInput input;
    input.kind = TypedInput::Kind::Text;
    input.text = std::move(value);
    return input;
}

TypedInput number(double value, QString formatCode = QString())
{
    TypedInput input;
    input.kind = TypedInput::Kind::Number;
    input.number = value;
    input.formatCode = std::move(formatCode);
    return input;
}

// The words a spreadsheet application in this language takes for TRUE and FALSE.
std::pair<QString, QString> booleanWords(const QLocale& locale)
{
    // Languages not listed here take the English words.
    switch (locale.language()) {
    case QLocale::German: return {QStringLiteral("WAHR"), QStringLiteral("FALSCH")};
    case QLocale::French: return {QStringLiteral("VRAI"), QStringLiteral("FAUX")};
    case QLocale::Spanish: return {QStringLiteral("VERDADERO"), QStringLiteral("FALSO")};
    case QLocale::Italian: return {QStringLiteral("VERO"), QStringLiteral("FALSO")};
    case QLocale::Dutch: return {QStringLiteral("WAAR"), QStringLiteral("ONWAAR")};
    case QLocale::Portuguese: return {QStringLiteral("VERDADEIRO"), QStringLiteral("FALSO")};
    default: return {QStringLiteral("TRUE"), QStringLiteral("FALSE")};
    }
}

// A format-code literal for a currency symbol: "$" stands for itself, others are quoted.
QString symbolLiteral(const QString& symbol)
{
    if (symbol == QLatin1String("$"))
        return symbol;
    return QLatin1Char('"') + symbol + QLatin1Char('"');
}

} // namespace

// The currency format the locale's own applications give a typed amount: symbol where the locale
// puts it, digit grouping, 0 or 2 decimals, negatives in parentheses for the US form.
QString CurrencyFormat(const QLocale& locale, bool decimals)
{
    // Where the symbol goes, and whether a space separates it from the digits, is read from how
    // the locale writes 1 as currency. gapAt is the character after a leading symbol, or the one
    // before a trailing symbol.
    const QString digits = decimals ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    const QString shown = locale.toCurrencyString(1.0);
    const bool before = shown.startsWith(symbol);
    const qsizetype gapAt = before ? symbol.size() : shown.size() - symbol.size() - 1;
    const bool spaced = gapAt >= 0 && gapAt < shown.size() && shown.at(gapAt).isSpace();
    const QString gap = spaced ? QStringLiteral(" ") : QString();
    const QString literal = symbolLiteral(symbol);
    const QString positive = before ? literal + gap + digits : digits + gap + literal;
    // In the US form, _) pads the positive section to line up with the parenthesised negative one.
    // Other locales get a minus section such as #,##0.00 "sym";-#,##0.00 "sym".
    if (locale.territory() == QLocale::UnitedStates && before)
        return QStringLiteral("%1_);(%1)").arg(positive);
    return QStringLiteral("%1;-%1").arg(positive);
}

namespace {

struct DateOrder {
    enum Kind { MonthDayYear, DayMonthYear, YearMonthDay } kind;
    QChar separator;
};

DateOrder dateOrder(const QLocale& locale)
{
    // The order follows where d, M and y first appear in the short date pattern; the separator is
    // the first non-letter character, or '/' if there is none. Year first gives YearMonthDay, day
    // before month gives DayMonthYear, and anything else gives MonthDayYear.
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = pattern.indexOf(QLatin1Char('d'));
    const qsizetype m = pattern.indexOf(QLatin1Char('M'));
    const qsizetype y = pattern.indexOf(QLatin1Char('y'));
    QChar separator = QLatin1Char('/');
    for (QChar c : pattern) {
        if (!c.isLetter()) {
            separator = c;
            break;
        }
    }
    if (y >= 0 && y < m && y < d)
        return {DateOrder::YearMonthDay, separator};
    if (d >= 0 && d < m)
        return {DateOrder::DayMonthYear, separator};
    return {DateOrder::MonthDayYear, separator};
}

QString dateFormat(const DateOrder& order)
{
    switch (order.kind) {
    case DateOrder::DayMonthYear:
        return QStringLiteral("dd%1mm%1yyyy").arg(order.separator);
    case DateOrder::YearMonthDay:
        return QStringLiteral("yyyy%1mm%1dd").arg(order.separator);
    default:
        // MonthDayYear always uses m/d/yyyy, whatever the locale's separator.
        return QStringLiteral("m/d/yyyy");
    }
}

// A formula that starts with TODAY() or NOW() shows a date, as the application formats it.
QString formulaFormat(const QString& formula, const QLocale& locale)
{
    // Anchored at the start, ignoring case and leading spaces, so =TODAY()+1 gets a date format
    // but =1+TODAY() gets none.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(TODAY|NOW)\\s*\\("),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(formula);
    if (!match.hasMatch())
        return QString();
    const QString date = dateFormat(dateOrder(locale));
    // NOW adds hours and minutes to the date format.
    return match.captured(1).compare(QLatin1String("NOW"), Qt::CaseInsensitive) == 0 ? date + QStringLiteral(" h:mm") : date;
}

// "12/25/2026" (in the locale's order) or "2026-12-25"; two-digit years 00-29 are 2000-2029.
std::optional<TypedInput> readDate(const QString& typed, const QLocale& locale)
{
    // The backreference \2 demands the same separator twice, so 12/25-2026 is no date.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})([/.-])(\\d{1,2})\\2(\\d{1,4})\\.?$"));
    // Most typing is no date: skip the pattern unless the text starts with a digit (it is costly per cell).
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty() || !trimmed.at(0).isDigit())
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const int a = match.captured(1).toInt();
    const int b = match.captured(3).toInt();
    const int c = match.captured(4).toInt();
    const bool yearFirst = match.captured(1).size() == 4;
    const qsizetype lastDigits = match.captured(4).size();
    // A four-digit first group means year first, and then the last group may have at most two
    // digits. Otherwise the first group has at most two digits and the year two or four, so
    // 1/2/345 is rejected.
    if (yearFirst ? lastDigits > 2 : (match.captured(1).size() > 2 || (lastDigits != 2 && lastDigits != 4)))
        return std::nullopt;
    const DateOrder order = dateOrder(locale);
    int year = 0, month = 0, day = 0;
    if (yearFirst) {
        year = a, month = b, day = c;
    } else if (order.kind == DateOrder::DayMonthYear) {
        day = a, month = b, year = c;
    } else if (order.kind == DateOrder::MonthDayYear) {
        month = a, day = b, year = c;
    } else {
        // A year-first locale reads no date from text that starts with a day or a month.
        return std::nullopt;
    }
    if (!yearFirst && lastDigits == 2)
        year += year < 30 ? 2000 : 1900;
    const std::optional<int> serial = DateToSerial(QDate(year, month, day));
    // Only a serial returned by DateToSerial makes the text a date.
    if (!serial)
        return std::nullopt;
    return number(*serial, yearFirst ? QStringLiteral("yyyy-mm-dd") : dateFormat(order));
}

// "10:30", "10:30:15", "9:05 PM".
std::optional<TypedInput> readTime(const QString& typed)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,5}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm]?)?$"));
    // The ':' check skips the regular expression for most input.
    if (!typed.contains(QLatin1Char(':')))
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(typed.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    const int seconds = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    const QString meridiem = match.captured(4).toUpper();
    if (minutes > 59 || seconds > 59)
        return std::nullopt;
    if (!meridiem.isEmpty()) {
        if (hours < 1 || hours > 12)
            return std::nullopt;
        // 12 AM becomes 0 and 12 PM stays 12 (12 % 12 + 12); 9 PM becomes 21.
        hours = hours % 12 + (meridiem.startsWith(QLatin1Char('P')) ? 12 : 0);
    }
    // Past a day it is an elapsed time, shown in whole hours.
    const bool elapsed = hours > 23;
    QString format = elapsed ? QStringLiteral("[h]:mm:ss") : QStringLiteral("h:mm");
    if (!elapsed && !match.captured(3).isEmpty())
        format += QStringLiteral(":ss");
    if (!meridiem.isEmpty())
        format += QStringLiteral(" AM/PM");
    // A time is a fraction of a day: 10:30 is 37800/86400 = 0.4375.
    return number((hours * 3600 + minutes * 60 + seconds) / 86400.0, format);
}

// The application keeps 15 significant digits and takes nothing beyond its largest number.
std::optional<double> cellNumber(double value)
{
    constexpr double kLargest = 9.99999999999999e307;
    // Printing keeps 15 significant digits; a value that overflows to infinity or exceeds kLargest
    // is no number.
    const double kept = QString::number(value, 'g', 15).toDouble();
    if (!std::isfinite(kept) || std::fabs(kept) > kLargest)
        return std::nullopt;
    return kept;
}

std::optional<TypedInput> readNumber(const QString& typed, const QLocale& locale)
{
    std::optional<NumberText> parsed = ParseNumberText(typed, locale, true);
    if (!parsed)
        return std::nullopt;
    const std::optional<double> kept = cellNumber(parsed->value);
    if (!kept)
        return std::nullopt;
    parsed->value = *kept;
    if (parsed->percent)
        return number(parsed->value, parsed->decimals == 0 ? QStringLiteral("0%") : QStringLiteral("0.00%"));
    if (parsed->currency) {
        // Dollars typed where another currency is the locale's show as dollars.
        const bool dollars = locale.currencySymbol(QLocale::CurrencySymbol) != QLatin1String("$")
            && typed.contains(QLatin1Char('$'));
        return number(parsed->value, CurrencyFormat(dollars ? QLocale(QLocale::English, QLocale::UnitedStates) : locale,
                                                    parsed->decimals > 0));
    }
    // Any e or E in a text that parsed as a number means scientific format, so 1e5 shows as
    // 1.00E+05.
    if (typed.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return number(parsed->value, QStringLiteral("0.00E+00"));
    if (parsed->grouped)
        return number(parsed->value, parsed->decimals == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00"));
    return number(parsed->value);
}

// Error texts paired with the codes stored in TypedInput::error; matching ignores case.
constexpr struct {
    const char* text;
    std::uint8_t code;
} kErrorValues[] = {{"#NULL!", 0x00}, {"#DIV/0!", 0x07}, {"#VALUE!", 0x0F}, {"#REF!", 0x17},
                    {"#NAME?", 0x1D}, {"#NUM!", 0x24},   {"#N/A", 0x2A}};

std::optional<TypedInput> readError(const QString& trimmed)
{
    for (const auto& value : kErrorValues) {
        if (trimmed.compare(QLatin1String(value.text), Qt::CaseInsensitive) == 0) {
            TypedInput input;
            input.kind = TypedInput::Kind::Error;
            input.error = value.code;
            return input;
        }
    }
    return std::nullopt;
}

// Digits of other scripts ("٣٤", full-width "８９") are no number to the application.
// Digits neither ASCII nor the locale's own (Arabic-Indic in Arabic locales).
bool hasOtherDigits(const QString& text, const QLocale& locale)
{
    const QString zero = locale.zeroDigit();
    for (QChar c : text) {
        if (!c.isDigit() || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            continue;
        // A non-ASCII digit is allowed only if subtracting its digit value leads to the locale's
        // zero, that is, only if it lies in the locale's own run of digits. Where zeroDigit is
        // more than one code unit, every such digit counts as other.
        if (zero.size() != 1 || c.unicode() - c.digitValue() != zero.at(0).unicode())
            return true;
    }
    return false;
}

// "0 1/2", "1 3/4", "-2 1/8": a whole number, a space and a fraction.
std::optional<TypedInput> readFraction(const QString& trimmed)
{
    // A whole part of up to 10 digits, one or more spaces, then a fraction with parts of up to 5
    // digits. So "1 3/4" is 1.75, shown as # ?/?.
    static const QRegularExpression pattern(QStringLiteral("^([-+]?)(\\d{1,10}) +(\\d{1,5})/(\\d{1,5})$"));
    if (!trimmed.contains(QLatin1Char('/')))
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const double numerator = match.captured(3).toDouble();
    const double denominator = match.captured(4).toDouble();
    // A zero denominator leaves the text to the later readers.
    if (denominator == 0)
        return std::nullopt;
    const double magnitude = match.captured(2).toDouble() + numerator / denominator;
    const QString digits(match.captured(4).size() > 1 ? 2 : 1, QLatin1Char('?'));
    return number(match.captured(1) == QLatin1String("-") ? -magnitude : magnitude,
                  QStringLiteral("# %1/%1").arg(digits));
}

// The month a name stands for in the locale (short or long, any letter case); 0 for none.
int monthNumber(const QString& name, const QLocale& locale)
{
    for (int month = 1; month <= 12; ++month) {
        for (QLocale::FormatType form : {QLocale::ShortFormat, QLocale::LongFormat}) {
            QString known = locale.monthName(month, form);
            // The period some locales put after an abbreviation is dropped before comparing.
            if (known.endsWith(QLatin1Char('.')))
                known.chop(1);
            if (!known.isEmpty() && name.compare(known, Qt::CaseInsensitive) == 0)
                return month;
        }
    }
    return 0;
}

std::optional<TypedInput> dayOf(int year, int month, int day, const QString& format)
{
    const std::optional<int> serial = DateToSerial(QDate(year, month, day));
    if (!serial)
        return std::nullopt;
    return number(*serial, format);
}

// "Dec 25", "25 Dec", "25-Dec", "December 25, 2026", "25-Dec-26"; and "12/25" in the locale's order.
// Without a year the date falls in today's year.
std::optional<TypedInput> readDayAndMonth(const QString& trimmed, const QLocale& locale, const QDate& today)
{
    // named takes a month name before or after a one- or two-digit day, joined by a space or
    // hyphen, with an optional two- or four-digit year. numeric takes two numbers joined by one
    // separator.
    static const QRegularExpression named(
        QStringLiteral("^(?:(\\p{L}+)\\.?[ -](\\d{1,2})|(\\d{1,2})[ -](\\p{L}+)\\.?)(?:,? ?[ -](\\d{2}|\\d{4}))?$"));
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\.?$"));
    if (QRegularExpressionMatch match = named.match(trimmed); match.hasMatch()) {
        const bool monthFirst = !match.captured(1).isEmpty();
        const int month = monthNumber(monthFirst ? match.captured(1) : match.captured(4), locale);
        const int day = (monthFirst ? match.captured(2) : match.captured(3)).toInt();
        if (month == 0)
            return std::nullopt;
        if (match.captured(5).isEmpty()) {
            // With no year, today's year is used, and an invalid today reads no date.
            if (!today.isValid())
                return std::nullopt;
            return dayOf(today.year(), month, day, QStringLiteral("d-mmm"));
        }
        int year = match.captured(5).toInt();
        // Two-digit years 00-29 are 2000-2029, and 30-99 are 1930-1999.
        if (match.captured(5).size() == 2)
            year += year < 30 ? 2000 : 1900;
        return dayOf(year, month, day, QStringLiteral("d-mmm-yy"));
    }
    const QRegularExpressionMatch match = numeric.match(trimmed);
    if (!match.hasMatch() || !today.isValid())
        return std::nullopt;
    // The decimal point makes a number ("12.25"), never a date.
    if (match.captured(2) == locale.decimalPoint())
        return std::nullopt;
    const DateOrder order = dateOrder(locale);
    // Year-first locales read no day-and-month pair.
    if (order.kind == DateOrder::YearMonthDay)
        return std::nullopt;
    const bool dayFirst = order.kind == DateOrder::DayMonthYear;
    const int day = (dayFirst ? match.captured(1) : match.captured(3)).toInt();
    const int month = (dayFirst ? match.captured(3) : match.captured(1)).toInt();
    return dayOf(today.year(), month, day, QStringLiteral("d-mmm"));
}

} // namespace

double PercentEntry(double typed)
{
    // A typed percent of magnitude 1 or more is divided by 100 (50 becomes 0.5); a smaller one is
    // kept as typed.
    return std::fabs(typed) >= 1 ? typed / 100 : typed;
}

TypedInput ParseTypedInput(const QString& typed, const QLocale& locale, const QDate& today)
{
    // Overlong text throws UserFacingError instead of returning a value.
    if (typed.size() > kMaxCellTextLength)
        throw UserFacingError(QStringLiteral("The text is too long for a cell: it has %1 characters; a cell holds at most %2.")
                                  .arg(typed.size())
                                  .arg(kMaxCellTextLength));
    if (typed.isEmpty())
        return TypedInput{};
    // The apostrophe forces text and is stripped; quotePrefix records that it was there.
    if (typed.startsWith(QLatin1Char('\''))) {
        TypedInput input = text(typed.mid(1));
        input.quotePrefix = true;
        return input;
    }
    if (typed.startsWith(QLatin1Char('='))) {
        TypedInput input;
        input.kind = TypedInput::Kind::Formula;
        input.text = typed.mid(1);
        // The formula is stored without its '=', and formulaFormat suggests a date format when it
        // starts with TODAY or NOW.
        input.formatCode = formulaFormat(input.text, locale);
        return input;
    }
    const auto [trueWord, falseWord] = booleanWords(locale);
    // The boolean word must match the whole untrimmed text, ignoring case.
    if (typed.compare(trueWord, Qt::CaseInsensitive) == 0 || typed.compare(falseWord, Qt::CaseInsensitive) == 0) {
        TypedInput input;
        input.kind = TypedInput::Kind::Boolean;
        input.boolean = typed.compare(trueWord, Qt::CaseInsensitive) == 0;
        return input;
    }
    const QString trimmed = typed.trimmed();
    // Only a known error text becomes an error; any other text starting with # goes on to the
    // later readers.
    if (trimmed.startsWith(QLatin1Char('#'))) {
        if (std::optional<TypedInput> value = readError(trimmed))
            return *value;
    }
    if (hasOtherDigits(trimmed, locale))
        return text(typed);
    // Text starting with a letter may still be a date such as Dec 25; otherwise it stays text
    // unless it starts with the locale's currency symbol.
    if (!trimmed.isEmpty() && trimmed.at(0).isLetter()) {
        if (std::optional<TypedInput> value = readDayAndMonth(trimmed, locale, today))
            return *value;
    }
    // Only texts that start like a number can be one (most typed texts are names and words).
    if (trimmed.isEmpty() || (trimmed.at(0).isLetter() && !trimmed.startsWith(locale.currencySymbol(QLocale::CurrencySymbol))))
        return text(typed);
    // Dates first: "25.12.2026" would read as a grouped number where "." groups digits.
    if (trimmed.at(0).isDigit()) {
        if (std::optional<TypedInput> value = readDate(trimmed, locale))
            return *value;
        if (std::optional<TypedInput> value = readDayAndMonth(trimmed, locale, today))
            return *value;
    }
    // Fractions are tried before plain numbers. readNumber gets the untrimmed text, times come
    // last, and what is left keeps its original spacing as text.
    if (std::optional<TypedInput> value = readFraction(trimmed))
        return *value;
    if (std::optional<TypedInput> value = readNumber(typed, locale))
        return *value;
    if (trimmed.contains(QLatin1Char(':'))) {
        if (std::optional<TypedInput> value = readTime(trimmed))
            return *value;
    }
    return text(typed);
}

} // namespace quorvel::workbook
