#pragma once

#include "drawing/SheetPage.h"

#include <QString>

class QPagedPaintDevice;

namespace quorvel::workbook {

// Which paper the pages are drawn on.
enum class PagePaper {
    FromSheet, // each page's paper and orientation from its sheet (a PDF file)
    FromDevice // the device's, as its dialog left it (a printer)
};

// Draws the pages, one sheet a page, onto a paged device whose painter starts at the paper's
// top-left corner (a QPdfWriter without margins, a QPrinter printing the full page).
void PaintWorkbookPages(QPagedPaintDevice& device, const std::vector<SheetPage>& pages, PagePaper paper);

// The workbook as a PDF file: vector text in embedded fonts, one page a printed sheet, checked
// whole. Throws UserFacingError when there is nothing to print or the file cannot be made.
QByteArray WorkbookPdfBytes(const Workbook& book, const QLocale& locale = UserLocale());

} // namespace quorvel::workbook
