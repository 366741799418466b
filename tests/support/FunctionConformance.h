#pragma once

#include "generate/SpreadsheetApp.h"

#include <QJsonObject>

#include <vector>

namespace quorvel::test {

// What a worksheet function typed into a cell gives, as xlrd reads the saved workbook: the one
// table both spreadsheet engines are held to. Formulas in R1C1; they read the sample cells
// AA1:AB4 (10 "ten"; 20 "twenty"; 30 "thirty"; "Mom" and an empty cell).
struct FunctionConformance {
    const char* formula;
    const char* type;  // "number", "text", "boolean", "error"
    double value;      // number, boolean 0/1, error code
    const char* text;  // for "text"
    // Why LibreOffice gives something else; null where it gives the same.
    const char* officeDiffers = nullptr;
};

const std::vector<FunctionConformance>& FunctionConformanceTable();

// Types the sample cells, then every formula of the table into column Y, one a row from row 1.
inline constexpr char kFunctionColumn = 'Y';
void TypeFunctionTable(SpreadsheetApp& app);

// Compares the saved cells (xlrd's "cells" of the sheet) with the table. office: LibreOffice
// typed them; a row whose reason says it differs must differ, every other row must match.
void ExpectFunctionConformance(const QJsonObject& cells, bool office);

} // namespace quorvel::test
