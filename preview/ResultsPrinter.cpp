#include "ResultsPrinter.h"

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "engine/EmbeddedSpreadsheet.h"
#include "drawing/SheetPdf.h"

#include <QFileInfo>
#include <QPrinter>

namespace quorvel {

void ResultsPrinter::PrintResults(const QString& excelFile)
{
    try {
        PrivateClipboard clipboard;
        SystemClock clock;
        StdRandomSource random;
        workbook::EmbeddedSpreadsheetApp app(clipboard, clock, random);
        auto& book = static_cast<workbook::EmbeddedWorkbook&>(app.openWorkbook(excelFile));
        const std::vector<workbook::SheetPage> pages = workbook::ActiveSheetPages(book.model(), app.locale());
        if (pages.empty())
            throw UserFacingError(QStringLiteral("The sheet has nothing to print."));

        QPrinter printer(QPrinter::HighResolution);
        // The sheet's own margins are drawn inside the whole paper.
        printer.setFullPage(true);
        printer.setPageLayout(pages.front().paperLayout());
        printer.setDocName(book.model().sheets[std::size_t(pages.front().sheetIndex)]->name);
        printer.setCreator(kProgramTitle);
        if (!mDialogs.askPrint(printer))
            return;
        workbook::PaintWorkbookPages(printer, pages, workbook::PagePaper::FromDevice);
    } catch (...) {
        mMessages.warn(QStringLiteral("The sheet could not be printed: %1").arg(DescribeFailure(std::current_exception())));
    }
}

} // namespace quorvel
