#pragma once

#include "biff/Model.h"
#include "cells/formula/WorkbookCells.h"

namespace quorvel::workbook {

// Recomputes the formulas of every worksheet, so their stored values match the cells: references
// to other sheets and defined names included. The volatile functions (NOW, TODAY, RAND) are
// computed from volatiles; without them they keep their stored values. Each RAND call draws once
// per recalculation.
void RecalculateWorkbook(Workbook& book, const VolatileInputs* volatiles = nullptr);

} // namespace quorvel::workbook
