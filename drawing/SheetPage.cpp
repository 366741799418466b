#include "SheetPage.h"

#include "biff/PageSettings.h"
#include "drawing/SheetDrawing.h"
#include "drawing/SheetGeometry.h"
#include "drawing/SheetPicture.h"
#include "drawing/UsedRangePicture.h"

#include <QPainter>

#include <algorithm>
#include <map>

namespace quorvel::workbook {

namespace {

// The sheet's pixels are those of a 96 dpi screen.
constexpr double kSheetPixelsPerInch = 96.0;

// The paper sizes of the SETUP record's codes that a printer takes by name; the others, and the
// printer's default (0), print on A4.
QPageSize PaperOf(int code)
{
    static const std::map<int, QPageSize::PageSizeId> kPapers{
        {1, QPageSize::Letter}, {3, QPageSize::Tabloid}, {5, QPageSize::Legal}, {7, QPageSize::Executive},
        {8, QPageSize::A3},     {9, QPageSize::A4},      {11, QPageSize::A5},   {12, QPageSize::B4},
        {13, QPageSize::B5}};
    const auto it = kPapers.find(code);
    return QPageSize(it == kPapers.end() ? QPageSize::A4 : it->second);
}

// The print area, else the used range; nullopt when the sheet prints nothing.
std::optional<SheetRange> PrintedRange(const Workbook& book, int sheetIndex)
{
    if (const auto area = PrintArea(book, sheetIndex))
        return area;
    return book.sheets[std::size_t(sheetIndex)]->usedRange();
}

} // namespace

QPageLayout SheetPage::paperLayout() const
{
    return QPageLayout(paper, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
}

std::vector<SheetPage> ActiveSheetPages(const Workbook& book, const QLocale& locale)
{
    if (book.activeSheet < 0 || std::size_t(book.activeSheet) >= book.sheets.size())
        return {};
    const int i = book.activeSheet;
    const Sheet& sheet = *book.sheets[std::size_t(i)];
    const auto range = PrintedRange(book, i);
    if (sheet.kind != Sheet::Kind::Worksheet || !range)
        return {};
    const PageSetup& stored = sheet.page;
    SheetPage page;
    page.sheetIndex = i;
    page.paper = PaperOf(stored.setup.paper);
    page.orientation = stored.setup.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    page.marginsInches = QMarginsF(std::max(0.0, stored.leftMargin), std::max(0.0, stored.topMargin),
                                   std::max(0.0, stored.rightMargin), std::max(0.0, stored.bottomMargin));
    page.fitToPage = stored.fitToPage;
    page.fitWidth = stored.setup.fitWidth;
    page.fitHeight = stored.setup.fitHeight;
    page.scale = std::clamp(stored.setup.scale, std::uint16_t(10), std::uint16_t(400)) / 100.0;
    page.centreHorizontally = stored.centreHorizontally;
    page.centreVertically = stored.centreVertically;
    page.cells = LayoutSheetRange(book, sheet, *range, locale);
    // Paper shows grid lines only when the sheet asks to print them.
    page.cells.showGridLines = stored.printGridLines;
    return {std::move(page)};
}

void PaintSheetPage(QPainter& painter, const SheetPage& page, const QSizeF& paper, int resolution)
{
    const SheetGeometry geometry(page.cells);
    const QMarginsF& m = page.marginsInches;
    const QRectF inside(m.left() * resolution, m.top() * resolution,
                        std::max(1.0, paper.width() - (m.left() + m.right()) * resolution),
                        std::max(1.0, paper.height() - (m.top() + m.bottom()) * resolution));
    const double toDevice = resolution / kSheetPixelsPerInch;
    const double width = geometry.pictureWidth() * toDevice;
    const double height = geometry.pictureHeight() * toDevice;

    // Fitting only ever shrinks; one page holds all of it, so a sheet scaled past the paper
    // is shrunk onto it rather than cut.
    double scale = page.fitToPage ? 1.0 : page.scale;
    if (page.fitToPage && page.fitWidth > 0)
        scale = std::min(scale, inside.width() / width);
    if (page.fitToPage && page.fitHeight > 0)
        scale = std::min(scale, inside.height() / height);
    scale = std::min({scale, inside.width() / width, inside.height() / height});

    const double left = inside.left() + (page.centreHorizontally ? (inside.width() - width * scale) / 2 : 0);
    const double top = inside.top() + (page.centreVertically ? (inside.height() - height * scale) / 2 : 0);
    painter.save();
    painter.translate(left, top);
    painter.scale(toDevice * scale, toDevice * scale);
    SheetDrawing(page.cells).paint(painter);
    painter.restore();
}

} // namespace quorvel::workbook
