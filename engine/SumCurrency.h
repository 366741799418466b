#pragma once

#include "biff/Model.h"

#include <QLocale>

namespace quorvel::workbook {

// Formulas formatted in dollars that add up cells of their sheet show the locale's currency
// once every number they add shows it (costs typed where the dollar is not the currency), as a
// spreadsheet application gives a formula the format of the cells it refers to. Sums of dollars,
// of mixed currencies or of nothing keep their format, and so does everything where the
// locale's currency is the dollar.
void GiveSumsTheirCurrency(Workbook& book, const QLocale& locale);

} // namespace quorvel::workbook
