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
    // Why LibreOffice gives something else; null where it gives the same.
    const char* officeDiffers = nullptr;
};

const std::vector<TypedConformance>& TypedConformanceTable();

// Types every text of the table into column Z of the active sheet, one a row from row 1.
void TypeConformanceTable(SpreadsheetApp& app);

// Compares the saved cells (xlrd's "cells" of the sheet) with the table; today gives the year of
// dates typed without one. With office true, the rows LibreOffice differs in are left out.
void ExpectConformance(const QJsonObject& cells, const QDate& today, bool office);

} // namespace quorvel::test
