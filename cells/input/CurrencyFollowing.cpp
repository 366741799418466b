/*
 * Decides when a cell formatted in dollars switches to the locale's own currency.
 * FormatShowsCurrency looks for a symbol in the literal text of a format's first section.
 * FollowsCurrency combines that check with the locale test, and both CurrencyFollowingTyping and
 * CurrencyOfSum pass through FollowsCurrency first. Only then do they build a new format with
 * CurrencyFormat, keeping whether the dollar format had decimals.
 */
#include "CurrencyFollowing.h"

#include "cells/numfmt/FormatCode.h"

#include <algorithm>

namespace quorvel::workbook {

namespace {

const QString kDollar = QStringLiteral("$");

QString localeSymbol(const QLocale& locale)
{
    return locale.currencySymbol(QLocale::CurrencySymbol);
}

// The locale's currency with decimals where the dollar format had them.
QString localeCurrencyFor(const QString& dollarCode, const QLocale& locale)
{
    const FormatCode parsed = ParseFormatCode(dollarCode);
    // Only the first section is inspected; a decimal point token there gives the new format two
    // decimals.
    const std::vector<FormatToken>& shown = parsed.sections.front().tokens;
    const bool decimals = std::any_of(shown.begin(), shown.end(),
                                      [](const FormatToken& token) { return token.kind == FormatToken::Kind::DecimalPoint; });
    return CurrencyFormat(locale, decimals);
}

} // namespace

bool FormatShowsCurrency(const QString& formatCode, const QString& symbol)
{
    if (symbol.isEmpty())
        return false;
    const FormatCode parsed = ParseFormatCode(formatCode);
    QString shown;
    // Literal tokens are joined before searching, so a symbol spread over adjacent literal tokens
    // is still found.
    for (const FormatToken& token : parsed.sections.front().tokens)
        if (token.kind == FormatToken::Kind::Literal)
            shown += token.text;
    return shown.contains(symbol);
}

bool DollarsFollowCurrency(const QLocale& locale)
{
    const QString symbol = localeSymbol(locale);
    return !symbol.isEmpty() && symbol != kDollar;
}

bool FollowsCurrency(const QString& formatCode, const QLocale& locale)
{
    // "R$" and the like are other currencies than the dollar.
    return DollarsFollowCurrency(locale) && FormatShowsCurrency(formatCode, kDollar)
        && !FormatShowsCurrency(formatCode, localeSymbol(locale));
}

QString CurrencyFollowingTyping(const QString& cellCode, const TypedInput& input, const QLocale& locale)
{
    if (!FollowsCurrency(cellCode, locale))
        return {};
    const QString symbol = localeSymbol(locale);
    // A plain amount takes the locale's currency, and an amount typed with the locale's symbol
    // keeps its typed format. Anything else, dollars included, leaves the cell's format as it is.
    if (input.formatCode.isEmpty())
        return localeCurrencyFor(cellCode, locale);
    if (input.formatCode.contains(symbol))
        return input.formatCode;
    return {};
}

QString CurrencyOfSum(const QString& sumCode, const QStringList& addedCodes, const QLocale& locale)
{
    // An empty list keeps the sum's format, and so does any added code that lacks the locale's
    // symbol.
    if (addedCodes.isEmpty() || !FollowsCurrency(sumCode, locale))
        return {};
    const QString symbol = localeSymbol(locale);
    const bool allLocal = std::all_of(addedCodes.begin(), addedCodes.end(),
                                      [&](const QString& code) { return FormatShowsCurrency(code, symbol); });
    return allLocal ? localeCurrencyFor(sumCode, locale) : QString();
}

} // namespace quorvel::workbook
