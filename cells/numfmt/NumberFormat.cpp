/*
 * Turns cell values into display text under spreadsheet number-format codes. FormatNumber gets the
 * parsed code from a static cache, chooseSection picks a section by condition or by sign, and the
 * value then goes to dateSection or numberSection. numberSection takes one of four paths: literal
 * or General text, fractions, scientific notation, or fixed decimals. Every path that rounds goes
 * through fixedDigits, and integerPart and fractionPart put the digits into the placeholders.
 * FormatCellValue sends numbers to FormatNumber and text to a text section, and shows booleans,
 * errors and empty cells directly. Anything that can't be shown comes back as a row of '#'.
 */
#include "NumberFormat.h"

#include "DateSerial.h"
#include "FormatCode.h"
#include "cells/formula/FormulaEvaluator.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvel::workbook {

namespace {

// Widest text the General format shows, as in a cell of standard width.
constexpr int kGeneralWidth = 11;
// Returned in place of text when no section matches, a date is out of range or has no calendar
// day, or percent scaling reaches infinity.
const QString kOverflow = QStringLiteral("###############");

// The cache key is the exact code string, so "0.00" and " 0.00" are parsed separately. Past 1000
// entries the whole cache is emptied before the insert, so each caller here reads the result
// before it calls parsed again.
const FormatCode& parsed(const QString& code)
{
    // Sheets use few distinct codes; keep them parsed.
    static QHash<QString, FormatCode> cache;
    auto it = cache.find(code);
    if (it == cache.end()) {
        if (cache.size() > 1000)
            cache.clear();
        it = cache.insert(code, ParseFormatCode(code));
    }
    return *it;
}

// |value| with exactly `decimals` digits after a '.', rounded half away from zero on the 15
// significant digits a spreadsheet keeps (so 1.005 shows as 1.01 and 0.125 as 0.13).
QString fixedDigits(double value, int decimals)
{
    // The sign is dropped here because callers add their own, and infinities or NaN come out as
    // zero digits.
    value = std::fabs(value);
    if (!std::isfinite(value))
        value = 0;
    const double scaled = value * std::pow(10.0, decimals);
    // Below 9e15 the scaled value is a whole number that a double holds exactly and that fits
    // std::uint64_t; larger values fall through to Qt's fixed notation.
    if (scaled < 9e15) {
        // Reading back at 15 significant digits removes binary error before the half-up step.
        // 1.005 with 2 decimals scales to 100.49999999999999, reads back as 100.5, and
        // floor(101.0) gives 101, shown as "1.01".
        const double adjusted = QString::number(scaled, 'g', 15).toDouble();
        const auto whole = std::uint64_t(std::floor(adjusted + 0.5));
        QString digits = QString::number(whole);
        if (decimals == 0)
            return digits;
        // Leading zeros are added so that at least one whole digit remains: 0.05 with 2 decimals
        // gives "5", padded to "005", then "0.05".
        if (digits.size() <= decimals)
            digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
        return digits.left(digits.size() - decimals) + QLatin1Char('.') + digits.right(decimals);
    }
    // Large values are still cut to 15 significant digits before they are printed with the
    // requested decimals.
    return QString::number(QString::number(value, 'g', 15).toDouble(), 'f', decimals);
}

// value / 10^exponent without overflowing the power for extreme exponents.
double scaleDown(double value, int exponent)
{
    // Splitting the power keeps each factor finite: 10^320 overflows a double but 10^160 twice
    // does not, and negative exponents likewise avoid underflowing to zero.
    const int half = exponent / 2;
    return value / std::pow(10.0, half) / std::pow(10.0, exponent - half);
}

QString trimZeros(QString text)
{
    // Only text with a '.' is trimmed, so "120" keeps its zero while "1.500" becomes "1.5" and
    // "2.000" becomes "2".
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString localized(QString text, const QLocale& locale)
{
    // Only the decimal point is swapped; the text passed in comes from generalText, which writes
    // no group separators.
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

// "1.23457E+11": a mantissa of up to six significant digits.
QString generalScientific(double a)
{
    // Needs a > 0 because log10 of zero is not finite; generalText deals with zero and the sign
    // first. 123456789012 gives exponent 11 and mantissa 1.23456789012, rounded to "1.23457".
    int exponent = int(std::floor(std::log10(a)));
    double mantissa = scaleDown(a, exponent);
    QString m = trimZeros(fixedDigits(mantissa, 5));
    if (m.startsWith(QLatin1String("10"))) { // rounding carried into the next power
        // 9.999996e11 has a mantissa that rounds to "10.00000", trimmed to "10", so the exponent
        // becomes 12 and the mantissa "1".
        ++exponent;
        m = trimZeros(fixedDigits(scaleDown(a, exponent), 5));
    }
    // The exponent is padded to at least two digits, so 1e-5 shows as "1E-05".
    return m + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
        + QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
}

// General: the number as typed where it fits in the width, else fewer decimals or scientific.
QString generalText(double value)
{
    const double a = std::fabs(value);
    if (a == 0)
        return QStringLiteral("0");
    const int exponent = int(std::floor(std::log10(a)));
    QString text;
    // With a width of 11, numbers of 1e11 or more have twelve digits and always go scientific.
    if (exponent >= kGeneralWidth) {
        text = generalScientific(a);
    } else if (exponent >= 0) {
        // The decimals are the width less the integer digits and the point. 1234.56789012
        // (exponent 3) gets 6 decimals, "1234.567890", which trims to "1234.56789".
        const int decimals = std::max(0, kGeneralWidth - 2 - exponent);
        text = trimZeros(fixedDigits(a, decimals));
        // Rounding can add a digit: 99999999999.5 has exponent 10 and no decimals, and rounds to
        // "100000000000", twelve characters, so it shows as "1E+11".
        if (text.size() > kGeneralWidth)
            text = generalScientific(a);
    } else {
        // Below 1 the leading "0." takes two of the eleven characters, which leaves nine decimals.
        text = trimZeros(fixedDigits(a, kGeneralWidth - 2));
        // Small numbers go scientific where the fixed form would drop significant digits.
        const double shown = text.toDouble();
        // 1e-10 rounds to "0" and so shows as "1E-10". 0.000012345 keeps its fixed form because
        // nine decimals hold it within the tolerance.
        if (shown == 0 || (exponent < -4 && std::fabs(shown - a) > a * 1e-6))
            text = generalScientific(a);
    }
    return (value < 0 ? QStringLiteral("-") : QString()) + text;
}

// Fills digit placeholders right to left with the integer digits; the leftmost takes the rest.
QString integerPart(const std::vector<const FormatToken*>& tokens, const QString& digits, bool grouping,
                    const QLocale& locale)
{
    // The placeholder count tells the loop which placeholder is leftmost, and that one takes every
    // digit left over.
    int placeholders = 0;
    for (const FormatToken* t : tokens)
        placeholders += t->kind == FormatToken::Kind::Digit ? 1 : 0;
    QString out;
    qsizetype remaining = digits.size();
    int digitCount = 0;
    const QString group = locale.groupSeparator();
    auto prependDigit = [&](QChar d) {
        // Separators count the digits written so far, placeholder zeros included, and never
        // literals, so one goes before every fourth, seventh and later digit.
        if (grouping && d.isDigit()) {
            if (digitCount > 0 && digitCount % 3 == 0)
                out.prepend(group);
            ++digitCount;
        }
        out.prepend(d);
    };
    int seen = 0;
    // Walking right to left pairs the last placeholder with the last digit. For "#,##0" and digits
    // "1234567", the three right placeholders take 7, 6 and 5, the leftmost takes "1234", and
    // grouping gives "1,234,567".
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
        const FormatToken& t = **it;
        // Literals, fill (as a space) and % keep their place among the digits; other non-digit
        // kinds write nothing.
        if (t.kind != FormatToken::Kind::Digit) {
            if (t.kind == FormatToken::Kind::Literal)
                out.prepend(t.text);
            else if (t.kind == FormatToken::Kind::Fill)
                out.prepend(QLatin1Char(' '));
            else if (t.kind == FormatToken::Kind::Percent)
                out.prepend(QLatin1Char('%'));
            continue;
        }
        ++seen;
        const bool leftmost = seen == placeholders;
        if (remaining > 0) {
            const qsizetype take = leftmost ? remaining : 1;
            for (qsizetype k = 0; k < take; ++k)
                prependDigit(digits.at(--remaining));
        } else if (t.text == QLatin1String("0")) {
            prependDigit(QLatin1Char('0'));
        } else if (t.text == QLatin1String("?")) {
            out.prepend(QLatin1Char(' '));
        }
    }
    return out;
}

// Fraction digits left to right; trailing zeros vanish under # and become spaces under ?.
QString fractionPart(const std::vector<const FormatToken*>& tokens, const QString& digits)
{
    QString out;
    int index = 0;
    for (const FormatToken* t : tokens) {
        if (t->kind == FormatToken::Kind::Digit) {
            // Callers round to exactly one digit per fraction placeholder, so the '0' fallback
            // past the end of digits is only a guard.
            const QChar d = index < digits.size() ? digits.at(index) : QLatin1Char('0');
            // True when this digit and every digit after it are zeros. "0.0#" on 1.5 gets digits
            // "50": the '0' writes 5 and the '#' sees only zeros left, giving "1.5"; under "0.0?"
            // a space keeps the column, giving "1.5 ".
            const bool trailingZero = digits.mid(index).count(QLatin1Char('0')) == digits.size() - index;
            ++index;
            if (!trailingZero || t->text == QLatin1String("0"))
                out += d;
            else if (t->text == QLatin1String("?"))
                out += QLatin1Char(' ');
        } else if (t->kind == FormatToken::Kind::Literal) {
            out += t->text;
        } else if (t->kind == FormatToken::Kind::Percent) {
            out += QLatin1Char('%');
        } else if (t->kind == FormatToken::Kind::Fill) {
            out += QLatin1Char(' ');
        }
    }
    return out;
}

int countDigits(const std::vector<const FormatToken*>& tokens)
{
    int count = 0;
    for (const FormatToken* t : tokens)
        count += t->kind == FormatToken::Kind::Digit ? 1 : 0;
    return count;
}

QString scientific(double a, const FormatSection& section, const std::vector<const FormatToken*>& integerTokens,
                   const std::vector<const FormatToken*>& fractionTokens, const std::vector<const FormatToken*>& exponentTokens,
                   const QString& sign, const QLocale& locale)
{
    // A code with no integer placeholders still counts one, so the mantissa stays below 10.
    const int integerDigits = std::max(1, countDigits(integerTokens));
    const int decimals = countDigits(fractionTokens);
    int exponent = 0;
    if (a != 0) {
        const int natural = int(std::floor(std::log10(a)));
        // "##0.0E+0" keeps exponents at multiples of its integer digits (engineering form).
        const bool engineering = integerDigits > 1 && !integerTokens.empty() && integerTokens.front()->text == QLatin1String("#");
        // "0.00E+00" on 12345: natural is 4 and the exponent is 4, so 1.2345 shows "1.23E+04".
        // "##0.0E+0": three integer digits give floor(4/3)*3 = 3, so 12.345 shows "12.3E+3".
        exponent = engineering ? int(std::floor(double(natural) / integerDigits)) * integerDigits : natural - (integerDigits - 1);
    }
    QString fixed = fixedDigits(scaleDown(a, exponent), decimals);
    // 99999 under "0.00E+00" has a mantissa of 9.9999 that rounds to "10.00", four digits for
    // three places, so the exponent becomes 5 and the text "1.00E+05". Engineering formats skip
    // this check.
    if (a != 0 && QString(fixed).remove(QLatin1Char('.')).size() > integerDigits + decimals
        && !(integerDigits > 1 && integerTokens.front()->text == QLatin1String("#"))) {
        exponent += 1; // 9.99 rounded to 10.0
        fixed = fixedDigits(scaleDown(a, exponent), decimals);
    }
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? fixed : fixed.left(point);
    // A zero whole part is cleared so the integer placeholders decide what shows: "0" writes 0 and
    // "#" writes nothing.
    if (whole == QLatin1String("0"))
        whole.clear();
    const QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    QString out = sign + integerPart(integerTokens, whole, section.grouping, locale);
    if (point >= 0 || !fractionTokens.empty()) {
        out += locale.decimalPoint();
        out += fractionPart(fractionTokens, fraction);
    }
    // "E+" shows both signs, "E-" only the minus.
    QString signText;
    for (const FormatToken& t : section.tokens)
        if (t.kind == FormatToken::Kind::Exponent)
            signText = exponent < 0 ? QStringLiteral("-") : (t.text == QLatin1String("+") ? QStringLiteral("+") : QString());
    // The exponent is padded to the number of placeholders after E, so "E+00" shows 4 as "04"; an
    // exponent with more digits shows them all.
    const int exponentDigits = std::max(1, countDigits(exponentTokens));
    out += QStringLiteral("E") + signText + QStringLiteral("%1").arg(std::abs(exponent), exponentDigits, 10, QLatin1Char('0'));
    // Only literals are added after the exponent; its placeholders served only to set the width.
    for (const FormatToken* t : exponentTokens)
        if (t->kind == FormatToken::Kind::Literal)
            out += t->text;
    return out;
}

// "# ?/?": a whole part and the closest fraction with at most as many denominator digits.
QString fraction(double a, const FormatSection& section, const QString& sign, const QLocale& locale)
{
    std::vector<const FormatToken*> before, numerator, denominator, after;
    std::size_t slash = 0;
    // The loop keeps overwriting the index, so the last slash in the section splits the fraction.
    for (std::size_t i = 0; i < section.tokens.size(); ++i)
        if (section.tokens[i].kind == FormatToken::Kind::Slash)
            slash = i;
    // The numerator is the run of digit placeholders right before the slash.
    std::size_t numeratorStart = slash;
    while (numeratorStart > 0 && section.tokens[numeratorStart - 1].kind == FormatToken::Kind::Digit)
        --numeratorStart;
    for (std::size_t i = 0; i < numeratorStart; ++i)
        before.push_back(&section.tokens[i]);
    for (std::size_t i = numeratorStart; i < slash; ++i)
        numerator.push_back(&section.tokens[i]);
    // A denominator written as digits ("?/8") is fixed; text after it follows the fraction.
    int fixedDenominator = 0;
    QString fixedRest;
    std::size_t i = slash + 1;
    for (; i < section.tokens.size() && section.tokens[i].kind == FormatToken::Kind::Digit; ++i)
        denominator.push_back(&section.tokens[i]);
    // A literal right after the slash that starts with digits is a fixed denominator ("# ?/8"
    // gives 8); at most six digits are read, and the rest of the literal follows the fraction. A
    // literal with no leading digits leaves the denominator at 0, so one-digit denominators are
    // searched and the whole literal follows.
    if (denominator.empty() && i < section.tokens.size() && section.tokens[i].kind == FormatToken::Kind::Literal) {
        const QString& literal = section.tokens[i].text;
        qsizetype k = 0;
        while (k < literal.size() && literal.at(k).isDigit() && k < 6)
            ++k;
        fixedDenominator = literal.left(k).toInt();
        fixedRest = literal.mid(k);
        ++i;
    }
    for (; i < section.tokens.size(); ++i)
        after.push_back(&section.tokens[i]);

    // Beyond 15 digits there is no fraction left to show.
    if (a >= 1e15)
        return sign + fixedDigits(a, 0);
    // Without placeholders before the numerator, the whole part goes into the fraction: 1.5 shows
    // "3/2" under "?/?" and "1 1/2" under "# ?/?".
    const bool hasWhole = countDigits(before) > 0;
    double whole = hasWhole ? std::floor(a) : 0;
    const double part = a - whole;
    long long bestNumerator = 0;
    long long bestDenominator = 1;
    if (fixedDenominator > 0) {
        bestDenominator = fixedDenominator;
        // "# ?/8" on 2.3: the part 0.3 times 8 is 2.4, rounded to 2, which gives "2 2/8".
        bestNumerator = std::llround(part * fixedDenominator);
    } else {
        // Denominators of up to four digits; longer placeholders only pad.
        const std::size_t digits = std::clamp<std::size_t>(denominator.size(), 1, 4);
        // One denominator placeholder searches 1 to 9; four or more search 1 to 9999.
        const long long limit = static_cast<long long>(std::pow(10.0, double(digits))) - 1;
        double bestError = 2;
        for (long long d = 1; d <= limit; ++d) {
            const long long n = std::llround(part * double(d));
            const double error = std::fabs(part - double(n) / double(d));
            // A new best needs an improvement beyond 1e-12, so among equal errors the smallest
            // denominator wins: 0.5 settles on 1/2, not 2/4.
            if (error < bestError - 1e-12) {
                bestError = error;
                bestNumerator = n;
                bestDenominator = d;
            }
        }
    }
    // A nearest fraction that equals one carries into the whole part: 2.98 under "# ?/?" finds 1/1
    // and shows 3. A fixed denominator keeps "8/8" instead.
    if (hasWhole && bestNumerator == bestDenominator && fixedDenominator == 0) {
        whole += 1;
        bestNumerator = 0;
    }
    QString out = sign;
    const QString wholeDigits = whole == 0 ? QString() : QString::number(static_cast<long long>(whole));
    out += integerPart(before, wholeDigits, section.grouping, locale);
    // The blank room is the numerator's width, the slash and the denominator's width, so 3 under
    // "# ?/?" shows "3 " followed by three spaces. A zero whole part writes nothing under '#',
    // hence the explicit "0".
    if (hasWhole && bestNumerator == 0) {
        // A whole number: the fraction's room stays blank.
        const int width = int(numerator.size() + 1 + (fixedDenominator > 0 ? QString::number(fixedDenominator).size() : qsizetype(denominator.size())));
        if (whole == 0)
            out = sign + QStringLiteral("0");
        return out + QString(width, QLatin1Char(' '));
    }
    QString numeratorText = integerPart(numerator, QString::number(bestNumerator), false, locale);
    QString denominatorText = QString::number(bestDenominator);
    while (denominatorText.size() < qsizetype(denominator.size()))
        denominatorText += denominator[std::size_t(denominatorText.size())]->text == QLatin1String("0") ? QLatin1Char('0') : QLatin1Char(' ');
    out += numeratorText + QLatin1Char('/') + denominatorText + fixedRest;
    for (const FormatToken* t : after)
        if (t->kind == FormatToken::Kind::Literal)
            out += t->text;
    return out;
}

QString numberSection(double value, const FormatSection& section, bool showMinus, const QLocale& locale)
{
    // A negative section sets showMinus to false because it carries its own sign text.
    const QString sign = showMinus && value < 0 ? QStringLiteral("-") : QString();
    double a = std::fabs(value);
    // Each % multiplies by 100 and each trailing thousands separator divides by 1000. 0.256 under
    // "0.0%" becomes 25.6, shown as "25.6%"; 1234567 under "0.0," becomes 1234.567, shown as
    // "1234.6".
    a *= std::pow(100.0, section.percents);
    a /= std::pow(1000.0, section.scaleThousands);
    // The value is finite on entry, so only the percent factor can reach infinity.
    if (!std::isfinite(a))
        return kOverflow; // a percentage too large to show

    bool hasDigits = false;
    bool hasExponent = false;
    bool hasSlash = false;
    bool hasGeneral = false;
    for (const FormatToken& t : section.tokens) {
        hasDigits = hasDigits || t.kind == FormatToken::Kind::Digit;
        hasExponent = hasExponent || t.kind == FormatToken::Kind::Exponent;
        hasSlash = hasSlash || t.kind == FormatToken::Kind::Slash;
        hasGeneral = hasGeneral || t.kind == FormatToken::Kind::General;
    }
    // A General token, or a section with no placeholders at all (only literals), is written token
    // by token. The sign goes right before the General number, or before the whole text when there
    // is no General token.
    if (hasGeneral || !hasDigits) {
        QString out;
        bool signPlaced = false;
        for (const FormatToken& t : section.tokens) {
            if (t.kind == FormatToken::Kind::General) {
                out += (signPlaced ? QString() : sign) + localized(generalText(a), locale);
                signPlaced = true;
            } else if (t.kind == FormatToken::Kind::Literal) {
                out += t.text;
            } else if (t.kind == FormatToken::Kind::Percent) {
                out += QLatin1Char('%');
            } else if (t.kind == FormatToken::Kind::Fill) {
                out += QLatin1Char(' ');
            }
        }
        return signPlaced ? out : sign + out;
    }
    // Fractions are checked before the split below, so a section with a slash never reaches the
    // decimal path.
    if (hasSlash)
        return fraction(a, section, sign, locale);

    std::vector<const FormatToken*> integerTokens, fractionTokens, exponentTokens;
    int part = 0; // 0 integer, 1 fraction, 2 exponent
    bool hasPoint = false;
    for (const FormatToken& t : section.tokens) {
        if (t.kind == FormatToken::Kind::DecimalPoint && part == 0) {
            part = 1;
            hasPoint = true;
            continue;
        }
        if (t.kind == FormatToken::Kind::Exponent) {
            part = 2;
            continue;
        }
        (part == 0 ? integerTokens : part == 1 ? fractionTokens : exponentTokens).push_back(&t);
    }
    if (hasExponent)
        return scientific(a, section, integerTokens, fractionTokens, exponentTokens, sign, locale);

    const int decimals = countDigits(fractionTokens);
    // The value is rounded to exactly the number of fraction placeholders: "0.00" on 2.345 gives
    // "2.35".
    const QString fixed = fixedDigits(a, decimals);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? fixed : fixed.left(point);
    // 0.5 shows ".50" under "#.00" and "0.50" under "0.00", because integerPart alone decides what
    // a zero whole part shows.
    if (whole == QLatin1String("0"))
        whole.clear();
    QString out = integerPart(integerTokens, whole, section.grouping, locale);
    // The point is written whenever the code has one, even with no digits after it: 5 under "0."
    // shows "5.".
    if (hasPoint)
        out += locale.decimalPoint() + fractionPart(fractionTokens, point < 0 ? QString() : fixed.mid(point + 1));
    // The minus goes before the first digit-bearing output, after leading literals only when
    // there are none (so -5 in "$#,##0" shows "-$5").
    return sign + out;
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// value is a serial: whole days plus the fraction of a day.
QString dateSection(double value, const FormatSection& section, const QLocale& locale, bool date1904)
{
    // No dates before the first day or after 9999-12-31 (nor times that long).
    constexpr double kLastSerial = 2958466;
    if (value < 0 || value >= kLastSerial)
        return kOverflow;
    int fractionDigits = 0;
    bool twelveHour = false;
    for (const FormatToken& t : section.tokens) {
        // "ss.00" asks for 2 decimals of a second; the largest count among the seconds codes wins.
        if (t.kind == FormatToken::Kind::Date && t.text.startsWith(QLatin1Char('s')) && t.text.contains(QLatin1Char('.')))
            fractionDigits = std::max(fractionDigits, int(t.text.size() - t.text.indexOf(QLatin1Char('.')) - 1));
        if (t.kind == FormatToken::Kind::AmPm)
            twelveHour = true;
    }
    const double unit = std::pow(10.0, fractionDigits);
    // Round to the smallest unit shown: whole seconds, or tenths, hundredths, thousandths.
    const double ticks = std::floor(value * 86400.0 * unit + 0.5);
    const double totalSeconds = ticks / unit;
    const double days = std::floor(totalSeconds / 86400.0);
    const double secondsOfDay = totalSeconds - days * 86400.0;
    const int wholeSeconds = int(std::floor(secondsOfDay));
    const int hour = wholeSeconds / 3600;
    const int minute = wholeSeconds / 60 % 60;
    const int second = wholeSeconds % 60;
    const double subsecond = secondsOfDay - wholeSeconds;
    // The day is converted even for time-only codes; a missing day only matters when a y, m or d
    // code needs it. Minutes arrive as codes starting with 'n', so every 'm' code below is read as
    // a month.
    const std::optional<CalendarDay> day = SerialToDay(int(days), date1904);
    bool needsDay = false;
    for (const FormatToken& t : section.tokens)
        needsDay = needsDay || (t.kind == FormatToken::Kind::Date && (t.text.startsWith(QLatin1Char('y')) || t.text.startsWith(QLatin1Char('m')) || t.text.startsWith(QLatin1Char('d'))));
    if (needsDay && !day)
        return kOverflow;

    QString out;
    for (const FormatToken& t : section.tokens) {
        switch (t.kind) {
        case FormatToken::Kind::Literal:
            out += t.text;
            break;
        case FormatToken::Kind::Fill:
            out += QLatin1Char(' ');
            break;
        case FormatToken::Kind::TextValue:
        case FormatToken::Kind::General:
            out += localized(generalText(value), locale);
            break;
        case FormatToken::Kind::AmPm: {
            const bool pm = hour >= 12;
            const bool lower = t.text.at(0).isLower();
            // "A/P" (three characters) gives one letter and "AM/PM" gives two; a lowercase first
            // letter lowercases the mark, so "a/p" at 15:00 gives "p".
            QString mark = t.text.size() == 3 ? QString(pm ? QLatin1Char('P') : QLatin1Char('A'))
                                              : (pm ? QStringLiteral("PM") : QStringLiteral("AM"));
            out += lower ? mark.toLower() : mark;
            break;
        }
        case FormatToken::Kind::Date: {
            const QString& c = t.text;
            // Elapsed codes count from serial zero without wrapping: 1.5 under "[h]" shows 36. The
            // width is the number of letters inside the brackets, so "[mm]" pads to two digits.
            if (c.startsWith(QLatin1Char('['))) {
                const double elapsedSeconds = std::floor(totalSeconds);
                const QChar unitLetter = c.at(1);
                const double amount = unitLetter == QLatin1Char('h') ? std::floor(elapsedSeconds / 3600)
                    : unitLetter == QLatin1Char('m')                 ? std::floor(elapsedSeconds / 60)
                                                                     : elapsedSeconds;
                out += QStringLiteral("%1").arg(qint64(amount), int(c.size() - 2), 10, QLatin1Char('0'));
            } else if (c.startsWith(QLatin1Char('y'))) {
                // "y" and "yy" show the year modulo 100 as two digits; longer codes show the full
                // year.
                out += c.size() <= 2 ? twoDigits(day->year % 100) : QString::number(day->year);
            } else if (c.startsWith(QLatin1Char('m'))) {
                // m and mm are numbers, mmm the short name, mmmmm the first letter of the long
                // name, and other lengths the long name.
                if (c.size() == 1)
                    out += QString::number(day->month);
                else if (c.size() == 2)
                    out += twoDigits(day->month);
                else if (c.size() == 3)
                    out += locale.monthName(day->month, QLocale::ShortFormat);
                else if (c.size() == 5)
                    out += locale.monthName(day->month, QLocale::LongFormat).left(1);
                else
                    out += locale.monthName(day->month, QLocale::LongFormat);
            } else if (c.startsWith(QLatin1Char('d'))) {
                // QLocale::dayName numbers days from 1 (Monday) to 7 (Sunday), so weekday 0 is
                // passed as 7.
                const int qtDay = day->weekday == 0 ? 7 : day->weekday;
                if (c.size() == 1)
                    out += QString::number(day->day);
                else if (c.size() == 2)
                    out += twoDigits(day->day);
                else if (c.size() == 3)
                    out += locale.dayName(qtDay, QLocale::ShortFormat);
                else
                    out += locale.dayName(qtDay, QLocale::LongFormat);
            } else if (c.startsWith(QLatin1Char('h'))) {
                // Any AM/PM token in the section switches to the 12-hour clock: hour 0 shows 12
                // and hour 13 shows 1.
                const int shown = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
                out += c.size() == 1 ? QString::number(shown) : twoDigits(shown);
            } else if (c.startsWith(QLatin1Char('n'))) {
                out += c.size() == 1 ? QString::number(minute) : twoDigits(minute);
            } else if (c.startsWith(QLatin1Char('s'))) {
                const qsizetype point = c.indexOf(QLatin1Char('.'));
                const qsizetype letters = point < 0 ? c.size() : point;
                out += letters == 1 ? QString::number(second) : twoDigits(second);
                if (point >= 0) {
                    const int digits = int(c.size() - point - 1);
                    const auto fractionValue = qint64(std::floor(subsecond * std::pow(10.0, digits) + 0.5));
                    out += locale.decimalPoint() + QStringLiteral("%1").arg(fractionValue, digits, 10, QLatin1Char('0'));
                }
            }
            break;
        }
        default:
            break;
        }
    }
    return out;
}

// Picks the section for a number: conditions where given, else positive; negative; zero.
const FormatSection* chooseSection(double value, const FormatCode& code, bool& showMinus)
{
    // At least one section is expected, since sections[0] is read unchecked.
    const auto& sections = code.sections;
    showMinus = true;
    // Conditional mode applies when either of the first two sections has a bracketed condition. A
    // section without one then defaults to > 0 for the first and < 0 for the second.
    const bool conditional = sections[0].condition.has_value()
        || (sections.size() > 1 && sections[1].condition.has_value());
    if (conditional) {
        for (std::size_t i = 0; i < std::min<std::size_t>(sections.size(), 2); ++i) {
            const FormatCondition condition = sections[i].condition.value_or(
                FormatCondition{i == 0 ? FormatCondition::Op::GT : FormatCondition::Op::LT, 0});
            if (condition.holds(value))
                return &sections[i];
        }
        // The third section takes values that neither condition takes, unless it is the text
        // section. With two sections and no condition on the second, the second takes the rest: 50
        // under "[>=100]0;0.00" fails both tests and uses "0.00". Otherwise null comes back, which
        // shows as overflow.
        if (sections.size() > 2 && !sections[2].isText)
            return &sections[2];
        return sections.size() == 2 && !sections[1].condition ? &sections[1] : nullptr;
    }
    // Without conditions the first three sections mean positive, negative and zero; a fourth
    // section is never picked here.
    const std::size_t numeric = std::min<std::size_t>(sections.size(), 3);
    if (value > 0 || numeric == 1)
        return &sections[0];
    if (value < 0) {
        if (numeric >= 2) {
            showMinus = false;
            return &sections[1];
        }
        return &sections[0];
    }
    // Zero uses the third section when there is one, and otherwise the first.
    return numeric >= 3 ? &sections[2] : &sections[0];
}

QString textSection(const QString& text, const FormatSection& section)
{
    QString out;
    // Only @, literals and fill write output; other token kinds in a text section are skipped.
    for (const FormatToken& t : section.tokens) {
        if (t.kind == FormatToken::Kind::TextValue)
            out += text;
        else if (t.kind == FormatToken::Kind::Literal)
            out += t.text;
        else if (t.kind == FormatToken::Kind::Fill)
            out += QLatin1Char(' ');
    }
    return out;
}

} // namespace

FormattedText FormatNumber(double value, const QString& formatCode, const QLocale& locale, bool date1904)
{
    // NaN and infinities show as the #NUM! error text.
    if (!std::isfinite(value))
        return {ErrorText(error_code::kNum), std::nullopt};
    // A blank or all-space code means General; other codes keep their outer spaces, which are part
    // of the cache key.
    const QString code = formatCode.trimmed().isEmpty() ? QStringLiteral("General") : formatCode;
    const FormatCode& format = parsed(code);
    bool showMinus = true;
    const FormatSection* section = chooseSection(value, format, showMinus);
    if (!section)
        return {kOverflow, std::nullopt};
    // A section with no tokens hides the value but keeps the section's color.
    if (section->tokens.empty())
        return {QString(), section->color};
    // A text section ("@", "\"Note \"@") is not for numbers: they show as General.
    if (section->isText)
        return {localized(generalText(value), locale), std::nullopt};
    if (section->isDate)
        return {dateSection(value, *section, locale, date1904), section->color};
    return {numberSection(value, *section, showMinus, locale), section->color};
}

FormattedText FormatCellValue(const CellValue& value, const QString& formatCode, const QLocale& locale, bool date1904)
{
    switch (value.kind) {
    case CellValue::Kind::Number:
        return FormatNumber(value.number, formatCode, locale, date1904);
    case CellValue::Kind::Text: {
        // Text uses the fourth section if there is one, or else the last section when it holds @
        // (as in "@" or "0;@"). With neither, the text shows unchanged and without a color.
        const FormatCode& format = parsed(formatCode.trimmed().isEmpty() ? QStringLiteral("General") : formatCode);
        const FormatSection* section = nullptr;
        if (format.sections.size() >= 4)
            section = &format.sections[3];
        else if (format.sections.back().isText)
            section = &format.sections.back();
        if (!section)
            return {value.text, std::nullopt};
        return {textSection(value.text, *section), section->color};
    }
    case CellValue::Kind::Boolean:
        return {value.boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), std::nullopt};
    case CellValue::Kind::Error:
        return {ErrorText(value.error), std::nullopt};
    case CellValue::Kind::Empty:
        // Empty cells give empty text and no color.
        return {};
    }
    // Reached only for a kind outside those handled above.
    return {};
}

bool IsDateFormat(const QString& formatCode)
{
    // Only the first section decides; unlike FormatNumber, a blank code is parsed as given.
    const FormatCode& format = parsed(formatCode);
    return !format.sections.empty() && format.sections[0].isDate;
}

} // namespace quorvel::workbook
