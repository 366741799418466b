/*
 * Implements the spreadsheet application interface over a UNO connection to a LibreOffice office.
 * Workbooks are opened hidden through the desktop's component loader, and every CalcWorkbook made
 * is kept. Sheet and cell calls go to the last opened workbook that is still open. Screen updating
 * is one flag applied to every open document, and to each one opened while it is off. Quit closes
 * the workbooks, terminates the connection and ends the office; after it, every method that calls
 * checkRunning throws.
 */
#include "CalcApp.h"

#include "CalcColumnFit.h"
#include "SavedActiveSheet.h"

#include "biff/WorkbookFile.h"

#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/XActionLockable.hpp>
#include <com/sun/star/document/UpdateDocMode.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QFileInfo>
#include <QUrl>

namespace quorvel::libreoffice {

using namespace std::chrono_literals;

// ownsOffice alone decides whether destruction without quit ends the office.
CalcApp::CalcApp(OfficeLocation location, std::unique_ptr<OfficeProcess> process,
                 std::unique_ptr<OfficeConnection> connection, Clipboard& clipboard, Clock& clock, bool ownsOffice)
    : mLocation(std::move(location)), mProcess(std::move(process)), mConnection(std::move(connection)),
      mClipboard(clipboard), mClock(clock), mOwnsOffice(ownsOffice)
{
}

CalcApp::~CalcApp()
{
    // Nothing to end if quit already ended the office or the office is not this instance's to end.
    if (mQuit || !mOwnsOffice)
        return;
    // Dropped without Quit (a run that failed midway): the office must not outlive us.
    mConnection->terminate();
    endOffice(2s);
}

// With a process handle, the process is ended within the grace period. Without one, it waits up to
// the grace period for the office using this profile to end, then ends any such process that is
// left, allowing 500 ms. The destructor passes 2 s and quit passes 10 s.
void CalcApp::endOffice(std::chrono::milliseconds grace)
{
    if (mProcess) {
        mProcess->end(grace);
    } else if (!WaitForOfficeEnd(mLocation.profileUrl(), grace)) {
        EndOfficeProcesses(mLocation.profileUrl(), 500ms);
    }
}

void CalcApp::checkRunning() const
{
    if (mQuit)
        throw SpreadsheetError(QStringLiteral("LibreOffice has been told to quit."));
}

QString CalcApp::name()
{
    checkRunning();
    return kSpreadsheetAppName;
}

// Locked controllers and an action lock spare the office its view and layout updates while the
// cells are written.
void CalcApp::setScreenUpdating(bool on)
{
    checkRunning();
    // Repeating the current value does nothing. This keeps each lockControllers and addActionLock
    // paired with exactly one release.
    if (on == mScreenUpdating)
        return;
    mScreenUpdating = on;
    for (CalcWorkbook* workbook : openWorkbooks()) {
        UnoCall(QStringLiteral("Switching screen updating"), [&] {
            const Reference<css::frame::XModel> model(workbook->document(), UNO_QUERY_THROW);
            const Reference<css::document::XActionLockable> locks(model, UNO_QUERY_THROW);
            // The locks are released in the reverse of the order they were taken.
            if (on) {
                locks->removeActionLock();
                model->unlockControllers();
            } else {
                model->lockControllers();
                locks->addActionLock();
            }
        });
    }
}

// The office runs headless: there is no window to show, and the documents stay hidden.
void CalcApp::setVisible(bool /*visible*/)
{
    checkRunning();
}

SpreadsheetWorkbook& CalcApp::openWorkbook(const QString& path)
{
    checkRunning();
    const QFileInfo file(path);
    // A missing path or a directory is refused before the office is asked.
    if (path.isEmpty() || !file.isFile())
        throw SpreadsheetError(QStringLiteral("\"%1\" cannot be found. Check the spelling of the file name and that the file is there.").arg(path));
    // LibreOffice's own spreadsheets open as such; everything else is an Excel 97-2003 workbook,
    // and what that filter cannot read is refused as the embedded engine refuses it: left to
    // itself the office would take a cut or empty file for text and open it.
    static const QStringList ownSuffixes{QStringLiteral("ods"), QStringLiteral("fods"), QStringLiteral("ots")};
    const bool excel = !ownSuffixes.contains(file.suffix().toLower());
    // The result is discarded, so only an exception from this call affects the opening.
    if (excel)
        workbook::ReadWorkbookFile(path);
    const QString what = QStringLiteral("Opening \"%1\"").arg(path);
    // A template opens as a new workbook based on it, as the spreadsheet does with a template.
    static const QStringList templateSuffixes{QStringLiteral("xlt"), QStringLiteral("xltx"), QStringLiteral("xltm"),
                                              QStringLiteral("ots")};
    // "ots" is in both lists, so it opens with the office's own filter and as a template.
    const bool asTemplate = templateSuffixes.contains(file.suffix().toLower());
    // The file URL is fully percent-encoded, so spaces and other non-ASCII characters in the path
    // survive.
    const QString url = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    const Reference<css::sheet::XSpreadsheetDocument> document = UnoCall(what, [&] {
        const Reference<css::frame::XComponentLoader> loader(mConnection->desktop(), UNO_QUERY_THROW);
        // The document stays hidden, its macros never run and its links are not updated while
        // loading.
        std::vector<css::beans::PropertyValue> settings{
            Property("Hidden", Any(true)), Property("AsTemplate", Any(asTemplate)),
            Property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE)),
            Property("UpdateDocMode", Any(css::document::UpdateDocMode::NO_UPDATE))};
        // Naming the filter stops the office from choosing a type on its own for these suffixes.
        if (excel)
            settings.push_back(Property("FilterName", Any(::rtl::OUString("MS Excel 97"))));
        const Reference<css::lang::XComponent> component = loader->loadComponentFromURL(
            ToOUString(url), "_blank", 0,
            css::uno::Sequence<css::beans::PropertyValue>(settings.data(), sal_Int32(settings.size())));
        // The loader returning no component is treated as a failure to read.
        if (!component.is())
            throw SpreadsheetError(what + QStringLiteral(": LibreOffice cannot read the file (damaged, not a document, or locked by another office)."));
        const Reference<css::sheet::XSpreadsheetDocument> spreadsheet(component, UNO_QUERY);
        // A document that loaded but is not a spreadsheet is closed before the error, so it does
        // not stay open in the office.
        if (!spreadsheet.is()) {
            const Reference<css::util::XCloseable> closeable(component, UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
            throw SpreadsheetError(what + QStringLiteral(": the file is not a workbook."));
        }
        // A document opened while updating is off takes the same locks, so that a later
        // setScreenUpdating(true) releases them with the others.
        if (!mScreenUpdating) {
            Reference<css::frame::XModel>(spreadsheet, UNO_QUERY_THROW)->lockControllers();
            Reference<css::document::XActionLockable>(spreadsheet, UNO_QUERY_THROW)->addActionLock();
        }
        return spreadsheet;
    });
    mWorkbooks.push_back(std::make_unique<CalcWorkbook>(document, mClipboard, mClock, SavedActiveSheetIndex(file.absoluteFilePath())));
    return *mWorkbooks.back();
}

// Closed workbooks stay in mWorkbooks, so only the open ones are counted and numbered here.
std::vector<CalcWorkbook*> CalcApp::openWorkbooks() const
{
    std::vector<CalcWorkbook*> open;
    for (const auto& workbook : mWorkbooks) {
        if (workbook->isOpen())
            open.push_back(workbook.get());
    }
    return open;
}

int CalcApp::workbookCount()
{
    checkRunning();
    return int(openWorkbooks().size());
}

SpreadsheetWorkbook& CalcApp::workbook(int n)
{
    checkRunning();
    const std::vector<CalcWorkbook*> open = openWorkbooks();
    // n is 1-based over the open workbooks in opening order. For example, with three opened and
    // the second closed, workbook(2) is the third one opened.
    if (n < 1 || n > int(open.size()))
        throw SpreadsheetError(QStringLiteral("Workbook %1 is not open; %2 are.").arg(n).arg(open.size()));
    return *open[size_t(n - 1)];
}

// The last opened workbook that is still open.
CalcWorkbook& CalcApp::activeWorkbook()
{
    checkRunning();
    const std::vector<CalcWorkbook*> open = openWorkbooks();
    if (open.empty())
        throw SpreadsheetError(QStringLiteral("No workbook is open."));
    return *open.back();
}

int CalcApp::sheetCount()
{
    return activeWorkbook().sheetCount();
}

SpreadsheetSheet& CalcApp::sheet(int n)
{
    return activeWorkbook().sheet(n);
}

SpreadsheetSheet& CalcApp::activeSheet()
{
    return activeWorkbook().activeSheet();
}

void CalcApp::selectRange(const QString& a1Address)
{
    activeWorkbook().activeCalcSheet().selectRange(a1Address);
}

// The text goes through the same reading as typed input, so it may become a formula, a number, an
// error or text.
void CalcApp::setActiveCellFormulaR1C1(const QString& text)
{
    CalcWorkbook& workbook = activeWorkbook();
    workbook.writeTyped(workbook.activeCalcSheet().activeCell(), text);
}

void CalcApp::mergeSelection()
{
    activeWorkbook().activeCalcSheet().mergeSelection();
}

void CalcApp::setSelectionWrapText(bool wrap)
{
    activeWorkbook().activeCalcSheet().setSelectionWrapText(wrap);
}

void CalcApp::widenColumnsToShowNumbers(const QString& a1Range)
{
    CalcWorkbook& workbook = activeWorkbook();
    // The range is resolved before UnoCall, so a bad address fails there with its own error.
    const Reference<css::table::XCellRange> range = workbook.activeCalcSheet().range(a1Range);
    UnoCall(QStringLiteral("Widening the columns of %1").arg(a1Range), [&] {
        // Formulas are settled first, so their results are present to measure.
        workbook.settleFormulas();
        WidenColumnsForNumbers(range);
    });
}

void CalcApp::quit()
{
    checkRunning();
    for (CalcWorkbook* workbook : openWorkbooks()) {
        // An error closing one workbook is swallowed, so the remaining ones are still closed.
        try {
            workbook->close();
        } catch (const SpreadsheetError&) {
            // The office is ending anyway.
        }
    }
    // Set before terminating, so the destructor does not try to end the office again even if the
    // steps below throw.
    mQuit = true;
    mConnection->terminate();
    endOffice(10s);
}

} // namespace quorvel::libreoffice
