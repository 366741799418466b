#include "CalcColumnFit.h"

#include "drawing/ScreenFonts.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XText.hpp>

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace quorvel::libreoffice {

namespace {

// Calc's widths are in 1/100 mm; the picture's pixels are at 96 dpi.
constexpr double kHundredthsPerPixel = 2540.0 / 96.0;
// Calc's cell margins and grid line, and some of what its text layout may measure beyond ours.
constexpr int kSparePixels = 8;
constexpr int kMaxColumnWidth = 255 * 7 * 2540 / 96; // 255 characters of Arial 10

bool HoldsNumber(const Reference<css::table::XCell>& cell)
{
    switch (cell->getType()) {
    case css::table::CellContentType_VALUE:
        return true;
    case css::table::CellContentType_FORMULA: {
        const Reference<css::beans::XPropertySet> properties(cell, UNO_QUERY_THROW);
        return properties->getPropertyValue("FormulaResultType2").get<sal_Int32>() == css::sheet::FormulaResult::VALUE;
    }
    default:
        return false;
    }
}

// The pixels the cell's text as Calc shows it takes in the cell's font.
int ShownWidth(const Reference<css::table::XCell>& cell)
{
    const Reference<css::beans::XPropertySet> properties(cell, UNO_QUERY_THROW);
    workbook::CellFont font;
    font.family = ToQString(properties->getPropertyValue("CharFontName").get<::rtl::OUString>());
    font.pointSize = properties->getPropertyValue("CharHeight").get<float>();
    font.bold = properties->getPropertyValue("CharWeight").get<float>() > 100.0f;
    font.italic = properties->getPropertyValue("CharPosture").get<css::awt::FontSlant>() != css::awt::FontSlant_NONE;
    const QString shown = ToQString(Reference<css::text::XText>(cell, UNO_QUERY_THROW)->getString());
    return QFontMetrics(workbook::ScreenFont(font)).horizontalAdvance(shown);
}

} // namespace

void WidenColumnsForNumbers(const Reference<css::table::XCellRange>& range)
{
    const Reference<css::table::XTableColumns> columns = Reference<css::table::XColumnRowRange>(range, UNO_QUERY_THROW)->getColumns();
    const Reference<css::table::XCellRange> rows(range, UNO_QUERY_THROW);
    const sal_Int32 rowCount = Reference<css::table::XColumnRowRange>(range, UNO_QUERY_THROW)->getRows()->getCount();
    for (sal_Int32 c = 0; c < columns->getCount(); ++c) {
        int needed = 0;
        for (sal_Int32 r = 0; r < rowCount; ++r) {
            const Reference<css::table::XCell> cell = rows->getCellByPosition(c, r);
            if (HoldsNumber(cell))
                needed = std::max(needed, ShownWidth(cell) + kSparePixels);
        }
        const Reference<css::beans::XPropertySet> column(columns->getByIndex(c), UNO_QUERY_THROW);
        const sal_Int32 width = column->getPropertyValue("Width").get<sal_Int32>();
        const sal_Int32 wanted = std::min(sal_Int32(std::ceil(needed * kHundredthsPerPixel)), sal_Int32(kMaxColumnWidth));
        if (wanted <= width)
            continue;
        // Calc's own measure of what the column holds, where it asks for more than ours.
        column->setPropertyValue("OptimalWidth", Any(true));
        const sal_Int32 optimal = column->getPropertyValue("Width").get<sal_Int32>();
        column->setPropertyValue("Width", Any(std::max(wanted, optimal)));
    }
}

} // namespace quorvel::libreoffice
