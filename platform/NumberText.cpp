#include "NumberText.h"

#include <cmath>
#include <cstdlib>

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

bool takePrefix(QString& text, const QString& prefix)
{
    if (prefix.isEmpty() || !text.startsWith(prefix))
        return false;
    text = TrimmedSpaces(text.mid(prefix.size()));
    return true;
}

bool takeSuffix(QString& text, const QString& suffix)
{
    if (suffix.isEmpty() || !text.endsWith(suffix))
        return false;
    text = TrimmedSpaces(text.left(text.size() - suffix.size()));
    return true;
}

bool isGroupSeparator(QChar c, const QString& group)
{
    if (group.size() == 1 && c == group.at(0))
        return true;
    // Locales that group with a (narrow) no-break space also accept the plain space as typed.
    return group.size() == 1 && group.at(0).isSpace() && c == QLatin1Char(' ');
}

// The digits, grouping, decimal separator and exponent; the rest has been taken off.
std::optional<NumberText> parseUnsigned(const QString& core, const QLocale& locale)
{
    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    const QString exponential = locale.exponential();
    std::string plain;
    NumberText result;
    qsizetype i = 0;
    const qsizetype n = core.size();
    int integerDigits = 0;
    bool lastWasDigit = false;
    while (i < n) {
        const QChar c = core.at(i);
        if (c.isDigit()) {
            plain.push_back(char('0' + c.digitValue()));
            ++integerDigits;
            lastWasDigit = true;
            ++i;
        } else if (lastWasDigit && i + 1 < n && core.at(i + 1).isDigit() && isGroupSeparator(c, group)) {
            result.grouped = true;
            lastWasDigit = false;
            ++i;
        } else {
            break;
        }
    }
    int fractionDigits = 0;
    if (i < n && core.mid(i, decimal.size()) == decimal) {
        i += decimal.size();
        plain.push_back('.');
        while (i < n && core.at(i).isDigit()) {
            plain.push_back(char('0' + core.at(i).digitValue()));
            ++fractionDigits;
            ++i;
        }
    }
    if (integerDigits + fractionDigits == 0)
        return std::nullopt;
    if (i < n && (core.at(i).toLower() == QLatin1Char('e') || core.mid(i, exponential.size()).compare(exponential, Qt::CaseInsensitive) == 0)) {
        ++i;
        plain.push_back('e');
        if (i < n && (core.at(i) == QLatin1Char('+') || core.at(i) == QLatin1Char('-'))) {
            plain.push_back(char(core.at(i).toLatin1()));
            ++i;
        }
        int exponentDigits = 0;
        while (i < n && core.at(i).isDigit()) {
            plain.push_back(char('0' + core.at(i).digitValue()));
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    char* end = nullptr;
    result.value = std::strtod(plain.c_str(), &end);
    if (end != plain.c_str() + plain.size() || !std::isfinite(result.value))
        return std::nullopt;
    result.decimals = fractionDigits;
    result.decimalText = std::move(plain);
    return result;
}

} // namespace

std::optional<NumberText> ParseNumberText(const QString& text, const QLocale& locale, bool allowPercent)
{
    QString rest = TrimmedSpaces(text);
    if (rest.isEmpty())
        return std::nullopt;

    bool negative = false;
    bool currency = false;
    bool percent = false;
    if (rest.startsWith(QLatin1Char('(')) && rest.endsWith(QLatin1Char(')'))) {
        negative = true;
        rest = TrimmedSpaces(rest.mid(1, rest.size() - 2));
    }
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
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
        percent = takeSuffix(rest, locale.percent()) || takeSuffix(rest, QStringLiteral("%"));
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
