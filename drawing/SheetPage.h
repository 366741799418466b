#pragma once

#include "biff/Model.h"
#include "drawing/SheetLayout.h"

#include "platform/NumberText.h"

#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>

#include <vector>

class QPainter;

namespace quorvel::workbook {

// One sheet as its page setup prints it: the paper, the margins and the cells of the print
// area (the used range without one), fitted or scaled as the setup says.
struct SheetPage {
    int sheetIndex = 0;
    QPageSize paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsInches;        // left, top, right, bottom
    bool fitToPage = false;         // true: fitWidth x fitHeight pages decide the scale
    int fitWidth = 1;               // pages across; 0: as many as the scale needs
    int fitHeight = 1;
    double scale = 1.0;             // without fitting
    bool centreHorizontally = false;
    bool centreVertically = false;
    SheetLayout cells;

    // The paper with no margins of its own: the sheet's margins are drawn by PaintSheetPage.
    QPageLayout paperLayout() const;
};

// The pages printed of the workbook: its active sheet, the one the preview shows (none when it
// is not a worksheet or holds neither cells nor a print area). Throws UserFacingError for a
// print area too large to draw.
std::vector<SheetPage> ActiveSheetPages(const Workbook& book, const QLocale& locale = UserLocale());

// Draws the page's cells on a painter whose device is the whole paper (origin at its top-left
// corner) at `resolution` dots per inch, inside the page's margins: fitted to one page, never
// cut. `paper` is the paper's size in device pixels, as the device (a printer may have been
// turned by its dialog) reports it.
void PaintSheetPage(QPainter& painter, const SheetPage& page, const QSizeF& paper, int resolution);

} // namespace quorvel::workbook
