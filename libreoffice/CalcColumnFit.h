#pragma once

#include "UnoSupport.h"

#include <com/sun/star/table/XCellRange.hpp>

namespace quorvel::libreoffice {

// Widens each column of the range in which a number of the range is wider than the column
// shows, to the width its whole text needs (measured with the sheet picture's screen fonts,
// with room to spare for Calc's own); a column whose numbers all fit keeps its width exactly.
// The formulas' results and formats must be up to date.
void WidenColumnsForNumbers(const css::uno::Reference<css::table::XCellRange>& range);

} // namespace quorvel::libreoffice
