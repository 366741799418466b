#pragma once

#include "biff/Model.h"

#include <optional>

namespace quorvel::workbook {

// The built-in print area name of sheet sheetIndex (from 0): set to a range, or removed with nullopt.
void SetPrintArea(Workbook& book, int sheetIndex, std::optional<SheetRange> area);
// The sheet's print area when it is one rectangle of the sheet itself.
std::optional<SheetRange> PrintArea(const Workbook& book, int sheetIndex);

// Gives a record decoded into the sheet's fields its place among the sheet's records, where
// such records usually stand in their usual order, so a changed field is written. Call it when
// changing the field.
void PlaceSheetRecord(Sheet& sheet, std::uint16_t id);

} // namespace quorvel::workbook
