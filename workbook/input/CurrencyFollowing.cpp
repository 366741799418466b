#include "CurrencyFollowing.h"

#include "workbook/numfmt/FormatCode.h"

#include <algorithm>

namespace quorvel::workbook {

namespace {

const QString kDollar = QStringLiteral("$");

QString localeSymbol(const QLocale& locale)
{
    return locale.currencySymbol(QLocale::CurrencySymbol);
}

// Formatted in dollars: "R$" and the like are other currencies.
bool showsDollars(const QString& formatCode, const QString& localeSymbol)
{
    return FormatShowsCurrency(formatCode, kDollar) && !FormatShowsCurrency(formatCode, localeSymbol);
}

// The locale's currency with as many decimals as the dollar format had.
QString localeCurrencyFor(const QString& dollarCode, const QLocale& locale)
{
    return CurrencyFormat(locale, dollarCode.contains(QLatin1Char('.')));
}

} // namespace

bool FormatShowsCurrency(const QString& formatCode, const QString& symbol)
{
    if (symbol.isEmpty())
        return false;
    const FormatCode parsed = ParseFormatCode(formatCode);
    QString shown;
    for (const FormatToken& token : parsed.sections.front().tokens)
        if (token.kind == FormatToken::Kind::Literal)
            shown += token.text;
    return shown.contains(symbol);
}

QString CurrencyFollowingTyping(const QString& cellCode, const TypedInput& input, const QLocale& locale)
{
    const QString symbol = localeSymbol(locale);
    if (symbol.isEmpty() || symbol == kDollar || !showsDollars(cellCode, symbol))
        return {};
    if (input.formatCode.isEmpty())
        return localeCurrencyFor(cellCode, locale);
    if (input.formatCode.contains(symbol))
        return input.formatCode;
    return {};
}

QString CurrencyOfSum(const QString& sumCode, const QStringList& addedCodes, const QLocale& locale)
{
    const QString symbol = localeSymbol(locale);
    if (symbol.isEmpty() || symbol == kDollar || addedCodes.isEmpty() || !showsDollars(sumCode, symbol))
        return {};
    const bool allLocal = std::all_of(addedCodes.begin(), addedCodes.end(),
                                      [&](const QString& code) { return FormatShowsCurrency(code, symbol); });
    return allLocal ? localeCurrencyFor(sumCode, locale) : QString();
}

} // namespace quorvel::workbook
