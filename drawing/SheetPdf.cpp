/*
 * Draws laid-out sheet pages onto a paged Qt device and builds a whole PDF in memory from them.
 * WorkbookPdfBytes takes the active sheet's pages, points a QPdfWriter at a QBuffer over a byte
 * array and hands the writer to PaintWorkbookPages. PaintWorkbookPages opens one painter for all
 * pages and calls PaintSheetPage once per page. The writer lives in its own block and is gone
 * before PdfFileProblem checks the bytes.
 */
#include "SheetPdf.h"

#include "platform/ErrorReport.h"

#include "drawing/WholePdf.h"

#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace quorvel::workbook {

namespace {

// The resolution of the PDF's coordinates: fine enough that the 96 dpi sheet scales smoothly.
constexpr int kPdfResolution = 1200;

// fullRectPixels includes the margins, so this is the whole sheet of paper in device pixels.
QSizeF PaperPixels(const QPagedPaintDevice& device, int resolution)
{
    return device.pageLayout().fullRectPixels(resolution).size();
}

} // namespace

void PaintWorkbookPages(QPagedPaintDevice& device, const std::vector<SheetPage>& pages, PagePaper paper)
{
    if (pages.empty())
        throw UserFacingError(QStringLiteral("The workbook has nothing to print."));
    // The first page's paper is set before the painter begins, since the painter opens on that
    // page; later pages set theirs just before newPage.
    if (paper == PagePaper::FromSheet)
        device.setPageLayout(pages.front().paperLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw UserFacingError(QStringLiteral("The pages cannot be drawn (the printer or file refused them)."));
    // Read after begin; for the PDF writer this is kPdfResolution, so pages are painted in 1200
    // units per inch.
    const int resolution = device.logicalDpiX();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            if (paper == PagePaper::FromSheet)
                device.setPageLayout(pages[i].paperLayout());
            device.newPage();
        }
        PaintSheetPage(painter, pages[i], PaperPixels(device, resolution), resolution);
    }
    if (!painter.end())
        throw UserFacingError(QStringLiteral("The pages could not be finished."));
}

QByteArray WorkbookPdfBytes(const Workbook& book, const QLocale& locale)
{
    const std::vector<SheetPage> pages = ActiveSheetPages(book, locale);
    // Drawn in memory: a PDF of a sheet is small, and no half-written file can stand anywhere.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Quorvel"));
        if (!pages.empty())
            writer.setTitle(book.sheets[std::size_t(pages.front().sheetIndex)]->name);
        PaintWorkbookPages(writer, pages, PagePaper::FromSheet);
    }
    if (const QString problem = PdfFileProblem(bytes); !problem.isEmpty())
        throw UserFacingError(QStringLiteral("The PDF came out incomplete: %1.").arg(problem));
    return bytes;
}

} // namespace quorvel::workbook
