#include "SheetPdf.h"

#include "platform/ErrorReport.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace quorvel::workbook {

namespace {

// The resolution of the PDF's coordinates: fine enough that the 96 dpi sheet scales smoothly.
constexpr int kPdfResolution = 1200;

QSizeF PaperPixels(const QPagedPaintDevice& device, int resolution)
{
    return device.pageLayout().fullRectPixels(resolution).size();
}

} // namespace

void PaintWorkbookPages(QPagedPaintDevice& device, const std::vector<SheetPage>& pages, PagePaper paper)
{
    if (pages.empty())
        throw UserFacingError(QStringLiteral("The workbook has nothing to print."));
    if (paper == PagePaper::FromSheet)
        device.setPageLayout(pages.front().paperLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw UserFacingError(QStringLiteral("The pages cannot be drawn (the printer or file refused them)."));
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

void WriteWorkbookPdf(const Workbook& book, const QString& path, const QLocale& locale)
{
    const std::vector<SheetPage> pages = ActiveSheetPages(book, locale);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UserFacingError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Quorvel"));
        if (!pages.empty())
            writer.setTitle(book.sheets[std::size_t(pages.front().sheetIndex)]->name);
        try {
            PaintWorkbookPages(writer, pages, PagePaper::FromSheet);
        } catch (...) {
            file.close();
            file.remove();
            throw;
        }
    }
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        file.close();
        file.remove();
        throw UserFacingError(QStringLiteral("Cannot write %1: %2").arg(path, reason));
    }
}

} // namespace quorvel::workbook
