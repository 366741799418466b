#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace quorvel {

QLocale UserLocale()
{
    // The default locale: the system's unless the program set one.
    const QLocale chosen;
    if (chosen.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return chosen;
}

QString TrimmedSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

namespace {

// Invisible direction marks that right-to-left locales put into their signs and symbols.
bool isDirectionMark(QChar c)
{
    return c == QChar(0x200E) || c == QChar(0x200F) || c == QChar(0x061C);
}

QString withoutDirectionMarks(QString text)
{
    text.removeIf(isDirectionMark);
    return text;
}

// A space as typed, a no-break space or a narrow no-break space.
bool isGap(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

QString trimmedGaps(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isGap(text.at(first)))
        ++first;
    while (last > first && isGap(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

bool takePrefix(QString& text, const QString& prefix)
{
    if (prefix.isEmpty() || !text.startsWith(prefix))
        return false;
    text = trimmedGaps(text.mid(prefix.size()));
    return true;
}

bool takeSuffix(QString& text, const QString& suffix)
{
    if (suffix.isEmpty() || !text.endsWith(suffix))
        return false;
    text = trimmedGaps(text.left(text.size() - suffix.size()));
    return true;
}

// The separators that go with the digits written: the locale's own with its own digits; with
// ASCII digits where the locale has others (Arabic), those that go with ASCII digits there.
struct Separators {
    QChar zero;
    QString group;
    QString decimal;
};

std::optional<Separators> separatorsFor(const QString& core, const QLocale& locale)
{
    const QString localeZero = locale.zeroDigit();
    const QChar ownZero = localeZero.size() == 1 ? localeZero.at(0) : QLatin1Char('0');
    Separators chosen{ownZero, withoutDirectionMarks(locale.groupSeparator()), withoutDirectionMarks(locale.decimalPoint())};
    for (QChar c : core) {
        if (!c.isDigit())
            continue;
        const QChar zero(c.unicode() - c.digitValue());
        if (zero == ownZero)
            return chosen;
        if (zero == QLatin1Char('0'))
            return Separators{zero, QStringLiteral(","), QStringLiteral(".")};
        return std::nullopt; // digits of another script
    }
    return chosen;
}

bool isGroupSeparator(QChar c, const QString& group)
{
    if (group.size() != 1)
        return false;
    // Locales that group with a (narrow) no-break space take any of the spaces as typed.
    return c == group.at(0) || (isGap(group.at(0)) && isGap(c));
}

// Digit grouping as the locales write it: the first group one to three digits, the last three, and
// any between two or three (lakh groups). Anything else ("19.50" where "." groups) is no number.
bool wellGrouped(const std::vector<int>& groups)
{
    if (groups.size() < 2)
        return true;
    if (groups.front() < 1 || groups.front() > 3 || groups.back() != 3)
        return false;
    for (size_t g = 1; g + 1 < groups.size(); ++g)
        if (groups[g] != 2 && groups[g] != 3)
            return false;
    return true;
}

// The digits, grouping, decimal separator and exponent; the rest has been taken off.
std::optional<NumberText> parseUnsigned(const QString& core, const QLocale& locale)
{
    const std::optional<Separators> separators = separatorsFor(core, locale);
    if (!separators)
        return std::nullopt;
    const QString& group = separators->group;
    const QString& decimal = separators->decimal;
    const QString exponential = locale.exponential();
    const auto isDigit = [&](QChar c) { return c.isDigit() && c.unicode() - c.digitValue() == separators->zero.unicode(); };
    const auto digitAt = [&](qsizetype at) { return char('0' + core.at(at).digitValue()); };
    std::string plain;
    NumberText result;
    qsizetype i = 0;
    const qsizetype n = core.size();
    std::vector<int> groups{0};
    while (i < n) {
        const QChar c = core.at(i);
        if (isDigit(c)) {
            plain.push_back(digitAt(i));
            ++groups.back();
            ++i;
        } else if (groups.back() > 0 && i + 1 < n && isDigit(core.at(i + 1)) && isGroupSeparator(c, group)) {
            result.grouped = true;
            groups.push_back(0);
            ++i;
        } else {
            break;
        }
    }
    if (!wellGrouped(groups))
        return std::nullopt;
    int fractionDigits = 0;
    if (i < n && core.mid(i, decimal.size()) == decimal) {
        i += decimal.size();
        plain.push_back('.');
        while (i < n && isDigit(core.at(i))) {
            plain.push_back(digitAt(i));
            ++fractionDigits;
            ++i;
        }
    }
    if (plain.empty() || plain == ".")
        return std::nullopt;
    qsizetype exponentLength = 0;
    if (i < n && core.at(i).toLower() == QLatin1Char('e'))
        exponentLength = 1;
    else if (!exponential.isEmpty() && core.mid(i, exponential.size()).compare(exponential, Qt::CaseInsensitive) == 0)
        exponentLength = exponential.size();
    if (exponentLength > 0) {
        i += exponentLength;
        plain.push_back('e');
        if (i < n && (core.at(i) == QLatin1Char('+') || core.at(i) == QLatin1Char('-'))) {
            plain.push_back(char(core.at(i).toLatin1()));
            ++i;
        }
        int exponentDigits = 0;
        while (i < n && isDigit(core.at(i))) {
            plain.push_back(digitAt(i));
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    // Whatever the C library's numeric locale: from_chars reads C notation only.
    const char* first = plain.data();
    const char* last = first + plain.size();
    const std::from_chars_result read = std::from_chars(first, last, result.value);
    if (read.ec != std::errc() || read.ptr != last || !std::isfinite(result.value))
        return std::nullopt;
    result.decimals = fractionDigits;
    result.decimalText = std::move(plain);
    return result;
}

} // namespace

std::optional<NumberText> ParseNumberText(const QString& text, const QLocale& locale, bool allowPercent)
{
    QString rest = trimmedGaps(withoutDirectionMarks(TrimmedSpaces(text)));
    if (rest.isEmpty())
        return std::nullopt;

    bool negative = false;
    bool currency = false;
    bool percent = false;
    if (rest.startsWith(QLatin1Char('(')) && rest.endsWith(QLatin1Char(')'))) {
        negative = true;
        rest = trimmedGaps(rest.mid(1, rest.size() - 2));
    }
    const QString symbol = withoutDirectionMarks(locale.currencySymbol(QLocale::CurrencySymbol));
    const QString minus = withoutDirectionMarks(locale.negativeSign());
    const QString plus = withoutDirectionMarks(locale.positiveSign());
    auto takeSign = [&](auto take) {
        if (negative)
            return;
        if (take(rest, minus) || take(rest, QStringLiteral("-")))
            negative = true;
        else
            take(rest, plus) || take(rest, QStringLiteral("+"));
    };
    // An amount in dollars is a number in every locale, besides one in the locale's own currency.
    const QString dollar = QStringLiteral("$");
    QString written;
    const auto takeCurrency = [&](auto take) {
        if (take(rest, symbol))
            written = symbol;
        else if (take(rest, dollar))
            written = dollar;
        return !written.isEmpty();
    };
    takeSign(takePrefix);
    currency = takeCurrency(takePrefix);
    if (currency)
        takeSign(takePrefix);
    if (!currency)
        currency = takeCurrency(takeSuffix);
    if (!currency && allowPercent)
        percent = takeSuffix(rest, withoutDirectionMarks(locale.percent())) || takeSuffix(rest, QStringLiteral("%"));
    if (!negative)
        takeSign(takeSuffix);

    std::optional<NumberText> result = parseUnsigned(rest, locale);
    if (!result)
        return std::nullopt;
    if (negative)
        result->value = -result->value;
    if (percent)
        result->value /= 100.0;
    result->currency = currency;
    result->currencySymbol = written;
    result->percent = percent;
    return result;
}

} // namespace quorvel
