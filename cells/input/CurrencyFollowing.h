#pragma once

#include "cells/input/TypedInput.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace quorvel::workbook {

// Whether a number format shows the currency symbol with positive numbers: as quoted, escaped or
// plain text, or as a bracketed currency ("[$€-407]").
bool FormatShowsCurrency(const QString& formatCode, const QString& symbol);

// Whether cells formatted in dollars follow the currency of what is typed or added at all: where
// the locale's currency is another.
bool DollarsFollowCurrency(const QLocale& locale);

// Whether a cell with this number format follows the currency of what is typed into it or what
// it adds: formatted in dollars where the locale's currency is another.
bool FollowsCurrency(const QString& formatCode, const QLocale& locale);

// The number format a cell formatted in dollars (as the template's costs are) takes when a number
// is typed into it where the locale's currency is not the dollar: the currency the amount was
// typed in, or the locale's own for a plain amount. Empty: the cell keeps its format (always so
// where the locale's currency is the dollar).
QString CurrencyFollowingTyping(const QString& cellCode, const TypedInput& input, const QLocale& locale);

// The number format a sum formatted in dollars takes when every number it adds is formatted as
// addedCodes says: the locale's currency when all of them show it, as a spreadsheet application
// gives a formula the format of what it refers to. Empty: the sum keeps its format (always so
// where the locale's currency is the dollar, for dollars among the numbers, or none at all).
QString CurrencyOfSum(const QString& sumCode, const QStringList& addedCodes, const QLocale& locale);

} // namespace quorvel::workbook
