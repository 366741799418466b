/*
 * Builds the PDF export's filter data with a Selection entry. The selection is the sheet's first
 * print area as a cell range, or the sheet itself when it exposes no print areas or has none.
 */
#include "ActiveSheetPdf.h"

#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCellRange.hpp>

namespace quorvel::libreoffice {

css::uno::Sequence<css::beans::PropertyValue> SheetOnlyPdfSettings(const Reference<css::sheet::XSpreadsheet>& sheet)
{
    Any selection(sheet);
    const Reference<css::sheet::XPrintAreas> printAreas(sheet, UNO_QUERY);
    if (printAreas.is()) {
        const css::uno::Sequence<css::table::CellRangeAddress> areas = printAreas->getPrintAreas();
        if (areas.getLength() > 0) {
            // Only the first print area is used; any further areas are left out of the selection.
            const css::table::CellRangeAddress& area = areas[0];
            selection <<= Reference<css::table::XCellRange>(
                sheet->getCellRangeByPosition(area.StartColumn, area.StartRow, area.EndColumn, area.EndRow));
        }
    }
    return Properties({Property("FilterData", Any(Properties({Property("Selection", selection)})))});
}

} // namespace quorvel::libreoffice
