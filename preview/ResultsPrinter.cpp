#include "ResultsPrinter.h"

#include "engine/EmbeddedSpreadsheet.h"
#include "platform/ErrorReport.h"

namespace quorvel {

void ResultsPrinter::PrintResults(const QString& excelFile)
{
    try {
        // The embedded engine draws the pages, whichever application filled the workbook. Printing
        // copies nothing, so it gets a clipboard of its own rather than the user's.
        PrivateClipboard clipboard;
        workbook::EmbeddedSpreadsheetApp app(clipboard, mPlatform.clock, mPlatform.random);
        app.openWorkbook(excelFile).printOut(mPlatform.printing);
    } catch (...) {
        mPlatform.messages.warn(QStringLiteral("The sheet could not be printed: %1").arg(DescribeFailure(std::current_exception())));
    }
}

} // namespace quorvel
