#pragma once

#include "cells/CellValue.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace quorvel::workbook {

// A value as a spreadsheet application shows it.
struct FormattedText {
    QString text;
    std::optional<std::uint32_t> color; // 0xRRGGBB from a [Red], [Color10] ... section, if any
};

// Shows a number through an Excel number-format code ("General", "#,##0.00", "$#,##0_);($#,##0)",
// "m/d/yyyy", "0%" ...), with the locale's decimal and group separators. Dates use the 1900
// date system (with its leap-year bug) unless date1904.
FormattedText FormatNumber(double value, const QString& formatCode, const QLocale& locale, bool date1904 = false);

// Shows any cell value: numbers through the format, text through its text section ("@"),
// booleans as TRUE/FALSE, errors as "#DIV/0!" and the like, empty as "".
FormattedText FormatCellValue(const CellValue& value, const QString& formatCode, const QLocale& locale,
                              bool date1904 = false);

// True when the format shows dates or times.
bool IsDateFormat(const QString& formatCode);

} // namespace quorvel::workbook
