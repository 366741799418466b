#pragma once

#include "cells/CellValue.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel::workbook {

// What a formula reaches beyond its own sheet: the other sheets' cells and the defined names.
class WorkbookCells {
public:
    virtual ~WorkbookCells() = default;
    // A cell of sheet (from 0) as it stands now.
    virtual CellValue valueAt(int sheet, int row, int column) const = 0;
    // The first and last sheet (from 0) an EXTERNSHEET index names in this workbook; nullopt for
    // another workbook or an index the file does not have.
    virtual std::optional<std::pair<int, int>> sheetsOf(int externIndex) const = 0;
    // The tokens of the defined name with the 1-based index, as ptgName counts; nullopt when none.
    virtual std::optional<std::vector<std::uint8_t>> nameTokens(int nameIndex) const = 0;
    // The add-in name (ptgNameX) with the EXTERNSHEET index and 1-based EXTERNNAME index; empty when none.
    virtual QString addInName(int externIndex, int nameIndex) const
    {
        (void)externIndex;
        (void)nameIndex;
        return QString();
    }
};

// The inputs of the volatile functions for one recalculation.
struct VolatileInputs {
    double now = 0;                // NOW() as a serial date and time, TODAY() its whole days
    std::function<double()> random; // RAND(): uniform in [0, 1)
};

} // namespace quorvel::workbook
