#pragma once

#include "cells/CellValue.h"
#include "cells/formula/WorkbookCells.h"

#include <cstdint>
#include <vector>

namespace quorvel::workbook {

// A sheet as recalculation sees it.
class FormulaSheet : public CellSource {
public:
    struct FormulaCell {
        int row = 0;
        int column = 0;
        std::vector<std::uint8_t> rgce; // shared formulas already resolved to their tokens
        std::vector<std::uint8_t> extra; // the data after the tokens: array constants
    };
    // Every formula cell of the sheet.
    virtual std::vector<FormulaCell> formulaCells() const = 0;
    // valueAt (from CellSource) answers plain cells' values and formula cells' stored results.
    // Called once per formula cell whose value was computed.
    virtual void storeResult(int row, int column, const CellValue& value) = 0;
};

// Recomputes every formula cell, each after the formula cells of the sheet it reads. Cells that
// the evaluator cannot compute keep their stored value. Cells on a reference cycle get #VALUE!.
// Other sheets and names are read through book, volatile functions from volatiles (both optional).
void RecalculateSheet(FormulaSheet& sheet, const WorkbookCells* book = nullptr, const VolatileInputs* volatiles = nullptr);

} // namespace quorvel::workbook
