/*
 * Text worksheet functions. Arguments are read as text, numbers or whole-number counts through
 * textArg, numberArg and countArg, and the first failing argument's error is returned. The work
 * itself is then done on QString. LEFT, MID and RIGHT share substring, and FIND and SEARCH share
 * locate. DOLLAR and FIXED round through roundedForText, then format with a fixed en-US locale so
 * results do not depend on the user's locale. CHAR and CODE map codes 128-159 through a 32-entry
 * table.
 */
#include "FunctionSupport.h"
#include "Functions.h"

#include "cells/numfmt/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace quorvel::workbook::functions {

namespace {

using K = CellValue::Kind;

// Texts the functions make are written as the applications' en-US formula language writes them.
const QLocale& english()
{
    // Built once on first use and shared by every call.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Windows-1252 characters 0x80-0x9F, which CHAR and CODE use as both applications do on Western desktops.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
    0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178,
};

template <typename F>
Result onText(Args args, const EvaluationContext& context, F f)
{
    return unlessFailed(textArg(args, 0, context), f);
}

// A whole-number count argument; #VALUE! below min.
std::variant<qsizetype, std::uint8_t> countArg(Args args, std::size_t i, const EvaluationContext& context, double fallback, double min)
{
    // Truncates toward zero (2.9 to 2) and caps the count at 1e9 so the qsizetype cannot overflow.
    // With min 1, a count of 0 or below is #VALUE!.
    const Number n = numberArg(args, i, context, fallback);
    if (const auto* e = failed(n))
        return *e;
    const double v = std::trunc(std::get<double>(n));
    if (v < min)
        return error_code::kValue;
    return qsizetype(std::min(v, 1e9));
}

Result substring(Args args, const EvaluationContext& context, int which /* -1 left, 0 mid, 1 right */)
{
    const Text s = textArg(args, 0, context);
    if (const auto* e = failed(s))
        return error(*e);
    const QString& t = std::get<QString>(s);
    // Both counts are read before either error is checked, so a bad start is reported ahead of a
    // bad length. QString::mid with a start past the end gives an empty text, so MID("abc", 5, 2)
    // is empty.
    if (which == 0) {
        const auto from = countArg(args, 1, context, 1, 1);
        const auto length = countArg(args, 2, context, 0, 0);
        if (const auto* e = std::get_if<std::uint8_t>(&from))
            return error(*e);
        if (const auto* e = std::get_if<std::uint8_t>(&length))
            return error(*e);
        return text(t.mid(std::get<qsizetype>(from) - 1, std::get<qsizetype>(length)));
    }
    // LEFT and RIGHT take a count of 0 or more, and a count past the length returns the whole
    // text.
    const auto length = countArg(args, 1, context, 1, 0);
    if (const auto* e = std::get_if<std::uint8_t>(&length))
        return error(*e);
    const qsizetype n = std::get<qsizetype>(length);
    return text(which < 0 ? t.left(n) : t.right(n));
}

// FIND (exact, case-sensitive) and SEARCH (case-insensitive, with ? * and ~ wildcards).
Result locate(Args args, const EvaluationContext& context, bool search)
{
    const Text needle = textArg(args, 0, context);
    const Text haystack = textArg(args, 1, context);
    if (const auto* e = failed(needle))
        return error(*e);
    if (const auto* e = failed(haystack))
        return error(*e);
    const auto start = countArg(args, 2, context, 1, 1);
    if (const auto* e = std::get_if<std::uint8_t>(&start))
        return error(*e);
    const QString& what = std::get<QString>(needle);
    const QString& in = std::get<QString>(haystack);
    const qsizetype from = std::get<qsizetype>(start) - 1;
    // A start one past the last character is still searched; any later start is #VALUE!.
    if (from > in.size())
        return error(error_code::kValue);
    qsizetype at = -1;
    if (!search) {
        at = in.indexOf(what, from, Qt::CaseSensitive);
    } else {
        // The match is searched from the zero-based start, and its start offset becomes the
        // answer.
        const auto match = WildcardPattern(what, false).match(in, from);
        at = match.hasMatch() ? match.capturedStart() : -1;
    }
    if (at < 0)
        return error(error_code::kValue);
    // Positions are one-based: a match at index 0 returns 1.
    return number(double(at + 1));
}

// The number of argument 0 rounded to the decimals of argument 1 (default 2), and those decimals.
std::variant<std::pair<double, int>, std::uint8_t> roundedForText(Args args, const EvaluationContext& context)
{
    double nd[2];
    const double fallbacks[] = {0, 2};
    if (const auto e = numbersOf(args, context, nd, fallbacks))
        return *e;
    // Negative decimals round left of the point, and the decimals reported are never below 0. So
    // FIXED(1234.5, -2) computes 12.345, rounds it to 12 and gives 1200, with no decimal part.
    const int decimals = int(std::clamp(std::trunc(nd[1]), -127.0, 127.0));
    if (decimals > 127)
        return error_code::kValue;
    const double scale = std::pow(10.0, std::abs(decimals));
    double y = decimals >= 0 ? nd[0] * scale : nd[0] / scale;
    // Printing y to 15 significant digits before rounding absorbs binary error, so 1.005 with 2
    // decimals rounds to 1.01.
    y = std::round(QString::number(y, 'g', 15).toDouble());
    return std::pair{decimals >= 0 ? y / scale : y * scale, std::max(decimals, 0)};
}

QString decimalsCode(int decimals)
{
    // At most 30 zeros follow the point, whatever the decimals.
    return decimals > 0 ? QStringLiteral(".") + QString(std::min(decimals, 30), QLatin1Char('0')) : QString();
}

} // namespace

Result Rept(Args args, const EvaluationContext& context)
{
    const Text s = textArg(args, 0, context);
    if (const auto* e = failed(s))
        return error(*e);
    const Number times = numberArg(args, 1, context);
    if (const auto* e = failed(times))
        return error(*e);
    const QString& piece = std::get<QString>(s);
    const double n = std::trunc(std::get<double>(times));
    // The result may hold at most 32767 characters, so REPT("ab", 20000) is #VALUE!. A negative
    // count is #VALUE! too. An empty text repeats to empty for any count.
    if (n < 0 || double(piece.size()) * n > 32767)
        return error(error_code::kValue);
    return text(piece.isEmpty() ? QString() : piece.repeated(qsizetype(n)));
}

Result Mid(Args args, const EvaluationContext& context) { return substring(args, context, 0); }
Result Left(Args args, const EvaluationContext& context) { return substring(args, context, -1); }
Result Right(Args args, const EvaluationContext& context) { return substring(args, context, 1); }

Result Len(Args args, const EvaluationContext& context)
{
    return onText(args, context, [](const QString& t) { return number(double(t.size())); });
}

Result Value(Args args, const EvaluationContext& context)
{
    // A Boolean is #VALUE! here even where ToNumber would convert it. Other values go through
    // ToNumber, and its error is passed on.
    const CellValue v = context.scalar(args[0]);
    if (v.kind == K::Boolean)
        return error(error_code::kValue);
    const Number n = ToNumber(v);
    if (const auto* e = failed(n))
        return error(*e);
    return number(std::get<double>(n));
}

Result Lower(Args args, const EvaluationContext& context)
{
    return onText(args, context, [](const QString& t) { return text(t.toLower()); });
}

Result Upper(Args args, const EvaluationContext& context)
{
    return onText(args, context, [](const QString& t) { return text(t.toUpper()); });
}

Result Proper(Args args, const EvaluationContext& context)
{
    // A letter after a letter is small, every other letter capital.
    return onText(args, context, [](QString t) {
        // Digits and punctuation are no letters, so the letter after them is capitalised:
        // PROPER("o'neil 2nd") gives O'Neil 2Nd.
        bool afterLetter = false;
        for (QChar& c : t) {
            c = afterLetter ? c.toLower() : c.toUpper();
            afterLetter = c.isLetter();
        }
        return text(t);
    });
}

Result Trim(Args args, const EvaluationContext& context)
{
    // Leading and trailing spaces go; single spaces stay between words.
    return onText(args, context, [](const QString& t) { return text(t.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '))); });
}

Result Clean(Args args, const EvaluationContext& context)
{
    return onText(args, context, [](QString t) {
        // Removes every code unit below 32 and keeps all others.
        t.removeIf([](QChar c) { return c.unicode() < 32; });
        return text(t);
    });
}

Result Exact(Args args, const EvaluationContext& context)
{
    const Text a = textArg(args, 0, context);
    const Text b = textArg(args, 1, context);
    if (const auto* e = failed(a))
        return error(*e);
    if (const auto* e = failed(b))
        return error(*e);
    // Compares code unit by code unit, so case matters.
    return boolean(std::get<QString>(a) == std::get<QString>(b));
}

Result Concatenate(Args args, const EvaluationContext& context)
{
    QString joined;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Text s = textArg(args, i, context);
        if (const auto* e = failed(s))
            return error(*e);
        joined += std::get<QString>(s);
        // Stops as soon as the joined text passes 32767 characters. An error in any argument ends
        // the join at that argument.
        if (joined.size() > 32767)
            return error(error_code::kValue);
    }
    return text(joined);
}

Result Replace(Args args, const EvaluationContext& context)
{
    const Text old = textArg(args, 0, context);
    const Text with = textArg(args, 3, context);
    if (const auto* e = failed(old))
        return error(*e);
    if (const auto* e = failed(with))
        return error(*e);
    const auto start = countArg(args, 1, context, 1, 1);
    const auto length = countArg(args, 2, context, 0, 0);
    if (const auto* e = std::get_if<std::uint8_t>(&start))
        return error(*e);
    if (const auto* e = std::get_if<std::uint8_t>(&length))
        return error(*e);
    QString t = std::get<QString>(old);
    // A start past the end is clamped to the end, so the new text is appended: REPLACE("abc", 10,
    // 1, "x") gives abcx.
    const qsizetype from = std::min(std::get<qsizetype>(start) - 1, t.size());
    return text(t.replace(from, std::get<qsizetype>(length), std::get<QString>(with)));
}

Result Substitute(Args args, const EvaluationContext& context)
{
    const Text source = textArg(args, 0, context);
    const Text old = textArg(args, 1, context);
    const Text with = textArg(args, 2, context);
    for (const Text* t : {&source, &old, &with})
        if (const auto* e = failed(*t))
            return error(*e);
    const QString& s = std::get<QString>(source);
    const QString& o = std::get<QString>(old);
    const QString& w = std::get<QString>(with);
    // An empty old text never matches, so the source comes back unchanged.
    if (o.isEmpty())
        return text(s);
    // Without an instance argument every occurrence is replaced; with one, only the nth occurrence
    // is.
    if (!given(args, 3))
        return text(QString(s).replace(o, w));
    const auto instance = countArg(args, 3, context, 1, 1);
    if (const auto* e = std::get_if<std::uint8_t>(&instance))
        return error(*e);
    qsizetype at = -1;
    // Each search starts one past the previous match, so occurrences may overlap: in "aaa" the
    // second "aa" starts at index 1. With fewer occurrences than asked, the text is returned
    // unchanged.
    for (qsizetype n = 0; n < std::get<qsizetype>(instance); ++n) {
        at = s.indexOf(o, at + 1);
        if (at < 0)
            return text(s);
    }
    return text(QString(s).replace(at, o.size(), w));
}

Result Code(Args args, const EvaluationContext& context)
{
    return onText(args, context, [](const QString& t) {
        if (t.isEmpty())
            return error(error_code::kValue);
        // Only the first UTF-16 code unit is examined. A unit found in the table maps back to 0x80
        // plus its index; any other unit returns its own value.
        const char16_t c = t.at(0).unicode();
        const auto* found = std::find(std::begin(kWindows1252), std::end(kWindows1252), c);
        if (found != std::end(kWindows1252))
            return number(double(0x80 + (found - std::begin(kWindows1252))));
        return number(c);
    });
}

Result Char(Args args, const EvaluationContext& context)
{
    const Number n = numberArg(args, 0, context);
    if (const auto* e = failed(n))
        return error(*e);
    const double code = std::trunc(std::get<double>(n));
    // The code is truncated and must then lie in 1 to 255. Codes 128-159 go through the table, and
    // all others become the character with that code point.
    if (code < 1 || code > 255)
        return error(error_code::kValue);
    const int c = int(code);
    return text(QString(QChar(c >= 0x80 && c <= 0x9F ? kWindows1252[c - 0x80] : char16_t(c))));
}

Result Find(Args args, const EvaluationContext& context) { return locate(args, context, false); }
Result Search(Args args, const EvaluationContext& context) { return locate(args, context, true); }

Result TextOf(Args args, const EvaluationContext& context)
{
    CellValue v = context.scalar(args[0]);
    // An error value is returned before the format argument is even read.
    if (v.kind == K::Error)
        return error(v.error);
    const Text code = textArg(args, 1, context);
    if (const auto* e = failed(code))
        return error(*e);
    // A text that reads as a number is shown as that number.
    if (v.kind == K::Text) {
        if (const Number n = ToNumber(v); !failed(n))
            v = CellValue::Number(std::get<double>(n));
    } else if (v.kind == K::Empty || v.kind == K::Boolean) {
        // A Boolean is formatted as the number 1 or 0.
        v = CellValue::Number(v.boolean ? 1 : 0);
    }
    return text(FormatCellValue(v, std::get<QString>(code), english()).text);
}

Result Dollar(Args args, const EvaluationContext& context)
{
    const auto rounded = roundedForText(args, context);
    if (const auto* e = std::get_if<std::uint8_t>(&rounded))
        return error(*e);
    const auto [value, decimals] = std::get<std::pair<double, int>>(rounded);
    const QString positive = QStringLiteral("$#,##0") + decimalsCode(decimals);
    // The second section puts negatives in parentheses, so with the default 2 decimals
    // DOLLAR(-1234.5) gives ($1,234.50).
    return text(FormatNumber(value, positive + QStringLiteral(";(") + positive + QLatin1Char(')'), english()).text);
}

Result Fixed(Args args, const EvaluationContext& context)
{
    const auto rounded = roundedForText(args, context);
    if (const auto* e = std::get_if<std::uint8_t>(&rounded))
        return error(*e);
    const auto noCommas = booleanArg(args, 2, context, false);
    if (const auto* e = std::get_if<std::uint8_t>(&noCommas))
        return error(*e);
    const auto [value, decimals] = std::get<std::pair<double, int>>(rounded);
    // A true third argument drops the grouping: FIXED(1234.567, 1, TRUE) rounds 12345.67 to 12346,
    // divides by 10 and formats 1234.6 with code 0.0.
    const QString code = (std::get<bool>(noCommas) ? QStringLiteral("0") : QStringLiteral("#,##0")) + decimalsCode(decimals);
    return text(FormatNumber(value, code, english()).text);
}

} // namespace quorvel::workbook::functions
