#pragma once

#include "generate/SpreadsheetApp.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace quorvel::test {

// What typing a text into a General cell gives, as xlrd reads the saved workbook (en-US): the one
// table both spreadsheet engines are held to.
struct TypedConformance {
    const char* typed;
    const char* type;   // "number", "text", "boolean", "error"
    double value;       // number, boolean 0/1, error code; for a date without a year: its day in December
    const char* text;   // for "text"
    const char* format; // the number format the cell shows with
    bool thisYear = false; // value is that day of December in the current year
    // Why the LibreOffice backend gives something else; null where it gives the same.
    const char* officeDiffers = nullptr;
    // Why LibreOffice's own input detection (en-US, special numbers detected) gives something
    // else; null where it gives the same.
    const char* officeInputDiffers = nullptr;
};

// Who typed the texts: the embedded engine, the LibreOffice backend, or LibreOffice reading them
// as a CSV file with its own input detection.
enum class ConformanceColumn { EmbeddedEngine, LibreOfficeBackend, LibreOfficeInput };

const std::vector<TypedConformance>& TypedConformanceTable();

// Types every text of the table into column Z of the active sheet, one a row from row 1.
inline constexpr char kTypedColumn = 'Z';
void TypeConformanceTable(SpreadsheetApp& app);

// Compares the saved cells (xlrd's "cells" of the sheet, the table's texts one a row from row 1
// of the column) with the table; today gives the year of dates typed without one. A row whose
// reason for the given column says it differs must differ, every other row must match.
void ExpectConformance(const QJsonObject& cells, char column, const QDate& today, ConformanceColumn who);

} // namespace quorvel::test
