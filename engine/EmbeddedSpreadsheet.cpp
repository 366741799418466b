/*
 * Implements the embedded spreadsheet application that scripting calls drive. The app owns its
 * workbooks. Each workbook owns its in-memory model, the compound file's other streams and one
 * sheet object per sheet, and each sheet owns a page-setup object. Sheet and page-setup objects
 * keep only an index and look the sheet up again through the workbook's model() on each call, so
 * they refuse to work once the workbook is closed. Operations call checkRunning first, so they
 * throw after quit. Saving and exporting recalculate with fresh volatile inputs, build the whole
 * file in memory and then replace the target in one atomic write.
 */
#include "EmbeddedSpreadsheet.h"

#include "platform/AtomicFile.h"
#include "platform/NumberText.h"
#include "biff/BiffReader.h"
#include "biff/BiffWriter.h"
#include "biff/CellAddress.h"
#include "biff/PageSettings.h"
#include "engine/SheetEditing.h"
#include "drawing/SheetPage.h"
#include "drawing/SheetPdf.h"
#include "engine/SumCurrency.h"
#include "biff/WorkbookFile.h"
#include "xlsx/XlsxWriter.h"
#include "cells/numfmt/DateSerial.h"
#include "engine/NumberColumnFit.h"
#include "drawing/SheetPicture.h"
#include "drawing/UsedRangePicture.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace quorvel::workbook {

namespace {

// The longest sheet name setName accepts; its refusal text quotes the same 1 to 31.
constexpr int kMaxSheetName = 31;
// 3528 points, that is 49 inches at the 72 points per inch that margin() divides by.
constexpr double kMaxMarginPoints = 72.0 * 49;
// SETUP's flag for printer data not valid: paper, orientation and scale then do not count.
constexpr std::uint16_t kNoPrinterData = 0x0004;

// what() is read as UTF-8 by QString::fromStdString.
QString reasonText(const std::exception& e)
{
    return QString::fromStdString(e.what());
}

// Numbers are counted from 1. With count 3, the numbers 1 to 3 pass, while 0 and 4 throw, e.g.
// "There is no sheet number 4."
void checkIndex(int n, int count, const QString& what)
{
    if (n < 1 || n > count)
        throw SpreadsheetError(QStringLiteral("There is no %1 number %2.").arg(what).arg(n));
}

} // namespace

// ---- page setup ----

Sheet& EmbeddedPageSetup::sheet()
{
    mBook.app().checkRunning();
    // mSheetIndex counts from 0 and embeddedSheet counts from 1, hence the +1. embeddedSheet also
    // reaches the workbook's model(), which throws once the workbook is closed.
    return mBook.embeddedSheet(mSheetIndex + 1).model();
}

void EmbeddedPageSetup::setPrintArea(const QString& a1Range)
{
    sheet(); // refuses once the application has quit
    // No text removes the print area.
    const auto range = ParseA1Range(a1Range);
    // Blank or all-space text passes on an empty range and so removes the area. Any other text
    // that does not parse is refused before anything changes.
    if (!range && !a1Range.trimmed().isEmpty())
        throw SpreadsheetError(QStringLiteral("The print area \"%1\" is not a range of cells.").arg(a1Range));
    SetPrintArea(mBook.model(), mSheetIndex, range);
}

PageSetup& EmbeddedPageSetup::change(std::uint16_t record)
{
    Sheet& target = sheet();
    // The record is placed before the page setup is returned, so every setter must go through
    // change() rather than write to sheet().page directly.
    PlaceSheetRecord(target, record);
    return target.page;
}

void EmbeddedPageSetup::check(bool valid, const QString& refusal)
{
    // The running check comes first, so after quit the quit error is thrown even for an invalid
    // value.
    mBook.app().checkRunning();
    if (!valid)
        throw SpreadsheetError(refusal);
}

void EmbeddedPageSetup::margin(std::uint16_t id, double points, const char* member)
{
    // isfinite refuses NaN and infinities, which the comparisons alone would let through or
    // mis-handle. For example, 36 points passes and is stored as 0.5 inch.
    check(std::isfinite(points) && points >= 0 && points <= kMaxMarginPoints,
          QStringLiteral("The %1 of the page setup cannot be %2 points.").arg(QLatin1String(member)).arg(points));
    const double inches = points / 72.0;
    // Header and footer margins are fields of the SETUP record, while the other four each have a
    // record of their own. setTopMargin(54) therefore stores 0.75 through
    // change(TopMargin).margin(TopMargin).
    if (id == rec::Header)
        change(rec::Setup).setup.headerMargin = inches;
    else if (id == rec::Footer)
        change(rec::Setup).setup.footerMargin = inches;
    else
        change(id).margin(id) = inches;
}

void EmbeddedPageSetup::setLeftMargin(double points) { margin(rec::LeftMargin, points, "left margin"); }
void EmbeddedPageSetup::setRightMargin(double points) { margin(rec::RightMargin, points, "right margin"); }
void EmbeddedPageSetup::setTopMargin(double points) { margin(rec::TopMargin, points, "top margin"); }
void EmbeddedPageSetup::setBottomMargin(double points) { margin(rec::BottomMargin, points, "bottom margin"); }
void EmbeddedPageSetup::setHeaderMargin(double points) { margin(rec::Header, points, "header margin"); }
void EmbeddedPageSetup::setFooterMargin(double points) { margin(rec::Footer, points, "footer margin"); }

void EmbeddedPageSetup::setPrintComments(int value)
{
    // Only three values are accepted, and they map onto two flag bits. For example, flags 0x0220
    // with value 16 become 0x0020, and with -4142 they become 0x0000.
    check(value == -4142 || value == 16 || value == 1,
          QStringLiteral("%1 is not a setting for printing comments.").arg(value));
    std::uint16_t& flags = change(rec::Setup).setup.flags;
    constexpr std::uint16_t notes = 0x0020, atEnd = 0x0200;
    switch (value) {
    case -4142: flags &= std::uint16_t(~(notes | atEnd)); break; // none
    case 16: flags = std::uint16_t((flags | notes) & ~atEnd); break; // as displayed
    default: flags |= std::uint16_t(notes | atEnd); break;          // at the end
    }
}

void EmbeddedPageSetup::setOrientation(int value)
{
    check(value == 1 || value == 2, QStringLiteral("%1 is not a page orientation.").arg(value));
    std::uint16_t& flags = change(rec::Setup).setup.flags;
    // The orientation counts only with printer data valid and orientation set.
    flags &= std::uint16_t(~(kNoPrinterData | 0x0040));
    // Value 1 sets bit 0x0002 and value 2 clears it. Traced from flags 0x0046, the line above
    // leaves 0x0002, and value 2 then gives 0x0000.
    flags = value == 1 ? std::uint16_t(flags | 0x0002) : std::uint16_t(flags & ~0x0002);
}

void EmbeddedPageSetup::setPaperSize(int value)
{
    check(value >= 1 && value <= 255, QStringLiteral("%1 is not a paper size.").arg(value));
    PrintSetup& setup = change(rec::Setup).setup;
    // The value is stored as given. Clearing kNoPrinterData is what makes the paper count.
    setup.paper = std::uint16_t(value);
    setup.flags &= std::uint16_t(~kNoPrinterData);
}

void EmbeddedPageSetup::setZoom(bool zoom)
{
    // WsBool is always placed. SETUP is placed and its scale reset to 100 only when zooming;
    // turning zoom off leaves the stored scale as it was.
    change(rec::WsBool).fitToPage = !zoom;
    if (zoom)
        change(rec::Setup).setup.scale = 100;
}

void EmbeddedPageSetup::fitToPages(int pages, std::uint16_t PrintSetup::*count)
{
    // Zero is accepted. The pointer to member lets this one routine write either fitWidth or
    // fitHeight.
    check(pages >= 0 && pages <= 32767, QStringLiteral("%1 is not a number of pages.").arg(pages));
    PrintSetup& setup = change(rec::Setup).setup;
    setup.*count = std::uint16_t(pages);
    setup.flags &= std::uint16_t(~kNoPrinterData);
}

void EmbeddedPageSetup::setFitToPagesWide(int pages) { fitToPages(pages, &PrintSetup::fitWidth); }
void EmbeddedPageSetup::setFitToPagesTall(int pages) { fitToPages(pages, &PrintSetup::fitHeight); }

// ---- sheet ----

Sheet& EmbeddedSheet::model()
{
    // mIndex counts from 0 and is not checked here; the workbook's model() throws once the
    // workbook is closed.
    return *mBook.model().sheets[std::size_t(mIndex)];
}

const Sheet& EmbeddedSheet::model() const
{
    // The const overload forwards to the non-const one, so both reach the same sheet and the same
    // closed-workbook check.
    return const_cast<EmbeddedSheet*>(this)->model();
}

QString EmbeddedSheet::name() const
{
    mBook.app().checkRunning();
    return model().name;
}

void EmbeddedSheet::setName(const QString& name)
{
    mBook.app().checkRunning();
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    // The validity check builds up through the loop below, which also refuses characters below
    // U+0020. "Data[1]" and "Q1'" are both refused.
    bool valid = !name.isEmpty() && name.size() <= kMaxSheetName && !name.startsWith(QLatin1Char('\''))
        && !name.endsWith(QLatin1Char('\''));
    for (QChar c : name)
        valid = valid && !forbidden.contains(c) && c.unicode() >= 0x20;
    if (!valid)
        throw SpreadsheetError(QStringLiteral("\"%1\" cannot be a sheet name: a sheet name has 1 to 31 characters, "
                                              "none of : \\ / ? * [ ], and does not begin or end with an apostrophe.")
                                   .arg(name));
    const auto& sheets = mBook.model().sheets;
    // The comparison ignores case and skips the sheet itself, so renaming "Sales" to "SALES"
    // succeeds while taking another sheet's "sales" fails.
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (int(i) != mIndex && sheets[i]->name.compare(name, Qt::CaseInsensitive) == 0)
            throw SpreadsheetError(QStringLiteral("The sheet name \"%1\" is already taken.").arg(name));
    model().name = name;
}

void EmbeddedSheet::select()
{
    mBook.app().checkRunning();
    // activeSheet holds the zero-based index, the same one activeEmbeddedSheet adds 1 to.
    mBook.model().activeSheet = mIndex;
}

SpreadsheetPageSetup& EmbeddedSheet::pageSetup()
{
    mBook.app().checkRunning();
    return mPageSetup;
}

SheetRange EmbeddedSheet::usedRange() const
{
    // A sheet without a used range gives a default SheetRange, so usedRangeRowCount reports 1 for
    // it.
    return model().usedRange().value_or(SheetRange{});
}

int EmbeddedSheet::usedRangeRowCount()
{
    mBook.app().checkRunning();
    const SheetRange used = usedRange();
    // The count includes both ends: a first row of 2 and a last row of 6 give 5.
    return used.lastRow - used.firstRow + 1;
}

int EmbeddedSheet::usedRangeRow(int n)
{
    mBook.app().checkRunning();
    const SheetRange used = usedRange();
    checkIndex(n, used.lastRow - used.firstRow + 1, QStringLiteral("row of the used range"));
    // The result is firstRow plus n, so with firstRow 2, n = 1 returns 3.
    return used.firstRow + n;
}

void EmbeddedSheet::copyUsedRangePicture()
{
    mBook.app().checkRunning();
    // The picture shows what the cells hold now, formulas included; volatile ones as saved.
    mBook.app().recalculate(mBook.model(), false);
    // Beside the image, the drawing itself, as a spreadsheet's metafile: it draws sharp at any scale.
    const std::shared_ptr<const SheetDrawing> drawing = DrawUsedRange(mBook.model(), model(), mBook.app().locale());
    // The image is rendered from the same drawing that goes on the clipboard, so the two forms
    // show the same cells.
    const QImage image = RenderSheetPicture(*drawing);
    mBook.app().clipboard().setImage(image);
    mBook.app().clipboard().setDrawing(drawing);
}

// ---- workbook ----

EmbeddedWorkbook::EmbeddedWorkbook(EmbeddedSpreadsheetApp& app, const QString& path) : mApp(app), mPath(path)
{
    WorkbookFile read = ReadWorkbookFile(path);
    // The model and the compound file are moved out of the read result. Then one EmbeddedSheet is
    // made per sheet, with its zero-based index.
    mFile = std::move(read.file);
    mModel = std::move(read.model);
    for (std::size_t i = 0; i < mModel->sheets.size(); ++i)
        mSheets.push_back(std::make_unique<EmbeddedSheet>(*this, int(i)));
}

Workbook& EmbeddedWorkbook::model()
{
    // close() resets mModel, so this guard is what stops a closed workbook's model from being
    // dereferenced through any sheet or page setup.
    if (!mOpen)
        throw SpreadsheetError(QStringLiteral("The workbook \"%1\" has been closed.").arg(QFileInfo(mPath).fileName()));
    return *mModel;
}

int EmbeddedWorkbook::sheetCount()
{
    mApp.checkRunning();
    return int(model().sheets.size());
}

EmbeddedSheet& EmbeddedWorkbook::embeddedSheet(int n)
{
    // The count comes from model(), so a closed workbook throws here before any index is checked.
    // n - 1 turns the 1-based number into a vector index.
    checkIndex(n, int(model().sheets.size()), QStringLiteral("sheet"));
    return *mSheets[std::size_t(n - 1)];
}

SpreadsheetSheet& EmbeddedWorkbook::sheet(int n)
{
    mApp.checkRunning();
    return embeddedSheet(n);
}

EmbeddedSheet& EmbeddedWorkbook::activeEmbeddedSheet()
{
    return embeddedSheet(model().activeSheet + 1);
}

SpreadsheetSheet& EmbeddedWorkbook::activeSheet()
{
    mApp.checkRunning();
    return activeEmbeddedSheet();
}

SpreadsheetError EmbeddedWorkbook::saveRefusal(const QString& path, const QString& reason)
{
    return SpreadsheetError(QStringLiteral("The workbook cannot be saved as \"%1\": %2.").arg(path, reason));
}

void EmbeddedWorkbook::checkSaveTarget(const QString& path)
{
    const QFileInfo target(path);
    // A path ending in a separator has an empty QFileInfo::fileName(), so "C:/out/" is refused as
    // having no file name.
    if (path.isEmpty() || target.fileName().isEmpty())
        throw saveRefusal(path, QStringLiteral("no file name was given"));
    if (!target.absoluteDir().exists())
        throw saveRefusal(path, QStringLiteral("the folder does not exist"));
    if (target.isDir())
        throw saveRefusal(path, QStringLiteral("a folder has that name"));
}

void EmbeddedWorkbook::saveAs(const QString& path)
{
    mApp.checkRunning();
    Workbook& book = model();
    checkSaveTarget(path);
    // Volatile formulas get fresh values from the clock and the random generator before the file
    // is written.
    mApp.recalculate(book, true);
    CompoundFile file;
    // The streams other than the workbook stream, and the class id, are copied from the opened
    // file, so they are written back unchanged.
    file.others = mFile.others;
    file.classId = mFile.classId;
    QByteArray bytes;
    // Failures while building the bytes become refusals naming the path; nothing has touched the
    // disk at that point.
    try {
        file.workbook = WriteWorkbookStream(book);
        bytes = CompoundFileBytes(file);
    } catch (const CompoundFileError& e) {
        throw saveRefusal(path, reasonText(e));
    } catch (const std::bad_alloc&) {
        throw saveRefusal(path, QStringLiteral("there is not enough memory"));
    }
    // Whole or not at all: a failure leaves an old file as it was and no debris beside it.
    if (const FileWriteResult written = WriteFileAtomically(path, bytes, mApp.files()); !written)
        throw SpreadsheetError(written.error);
    // mPath changes only after a successful write, and it is made absolute. A failed save keeps
    // the old path.
    mPath = QFileInfo(path).absoluteFilePath();
}

QStringList EmbeddedWorkbook::exportAs(const QString& path, WorkbookFormat format)
{
    // Only the Xls format goes through saveAs and moves mPath. PDF and xlsx exports leave the
    // workbook's path as it was.
    if (format == WorkbookFormat::Xls) {
        saveAs(path);
        return {};
    }
    mApp.checkRunning();
    Workbook& book = model();
    checkSaveTarget(path);
    mApp.recalculate(book, true);
    QStringList losses;
    QByteArray bytes;
    try {
        // The xlsx writer is told whether a macro project exists and fills losses with what that
        // format cannot keep; the caller receives that list.
        bytes = format == WorkbookFormat::Pdf ? WorkbookPdfBytes(book, mApp.locale())
                                              : WorkbookXlsxBytes(book, hasMacroProject(), losses);
    } catch (const UserFacingError& e) {
        throw saveRefusal(path, e.description());
    } catch (const std::bad_alloc&) {
        throw saveRefusal(path, QStringLiteral("there is not enough memory"));
    }
    // The bytes are whole; they take the target's place in one checked step.
    if (const FileWriteResult written = WriteFileAtomically(path, bytes, mApp.files()); !written)
        throw SpreadsheetError(written.error);
    return losses;
}

bool EmbeddedWorkbook::printOut(PrintDialogs& dialogs)
{
    mApp.checkRunning();
    const Workbook& book = model();
    const std::vector<SheetPage> pages = ActiveSheetPages(book, mApp.locale());
    // An empty sheet throws, whereas false is kept for the user declining the print dialog.
    if (pages.empty())
        throw SpreadsheetError(QStringLiteral("The sheet has nothing to print."));

    QPrinter printer(QPrinter::HighResolution);
    // The sheet's own margins are drawn inside the whole paper.
    printer.setFullPage(true);
    // The paper layout and the document name come from the first page and its sheet.
    printer.setPageLayout(pages.front().paperLayout());
    printer.setDocName(book.sheets[std::size_t(pages.front().sheetIndex)]->name);
    printer.setCreator(kProgramTitle);
    if (!dialogs.askPrint(printer))
        return false;
    PaintWorkbookPages(printer, pages, PagePaper::FromDevice);
    return true;
}

bool EmbeddedWorkbook::hasMacroProject() const
{
    // A macro project is recognised only by one of these two stream names among the file's other
    // streams.
    return std::any_of(mFile.others.begin(), mFile.others.end(), [](const CompoundEntry& entry) {
        return entry.name == "_VBA_PROJECT_CUR" || entry.name == "_VBA_PROJECT";
    });
}

void EmbeddedWorkbook::close()
{
    mApp.checkRunning();
    // A second close does nothing.
    if (!mOpen)
        return;
    mOpen = false;
    // The model and the streams are released. The object itself stays in the app's mAll, so
    // references callers still hold throw "has been closed" through model() rather than dangle.
    mModel.reset();
    mFile = CompoundFile{};
    mApp.workbookClosed(*this);
}

// ---- application ----

EmbeddedSpreadsheetApp::EmbeddedSpreadsheetApp(Clipboard& clipboard, Clock& clock, RandomSource& random,
                                               FileService& files)
    : mClipboard(clipboard), mClock(clock), mRandom(random), mFiles(files), mLocale(UserLocale())
{
}

void EmbeddedSpreadsheetApp::recalculate(Workbook& book, bool volatileToo)
{
    if (!volatileToo) {
        // Without volatiles the recalculation is passed no inputs for NOW, TODAY or RAND.
        RecalculateWorkbook(book);
    } else {
        const QDateTime now = mClock.localNow();
        // The generator is seeded from the clock on each volatile recalculation.
        mRandom.seed(mClock.secondsSinceMidnight());
        VolatileInputs volatiles;
        // The day's serial plus the elapsed fraction of the day: 18:00 adds 64800000 / 86400000 =
        // 0.75. A date with no serial counts as 0, leaving only the fraction.
        volatiles.now = DateToSerial(now.date(), book.dateMode1904).value_or(0) + now.time().msecsSinceStartOfDay() / 86400000.0;
        volatiles.random = [this] { return mRandom.next(); };
        RecalculateWorkbook(book, &volatiles);
    }
    // Sums know their results now, so they can tell which numbers they add.
    GiveSumsTheirCurrency(book, mLocale);
}

void EmbeddedSpreadsheetApp::checkRunning() const
{
    if (mQuit)
        throw SpreadsheetError(QStringLiteral("The spreadsheet application is no longer running."));
}

QString EmbeddedSpreadsheetApp::name()
{
    checkRunning();
    return kSpreadsheetAppName;
}

// Nothing is drawn, prompted or interrupted in this engine: these settings have nothing to change.
void EmbeddedSpreadsheetApp::setScreenUpdating(bool) { checkRunning(); }
void EmbeddedSpreadsheetApp::setDisplayAlerts(bool) { checkRunning(); }
void EmbeddedSpreadsheetApp::setEnableEvents(bool) { checkRunning(); }
void EmbeddedSpreadsheetApp::setEnableCancelKey(int) { checkRunning(); }
void EmbeddedSpreadsheetApp::setCursor(int) { checkRunning(); }
void EmbeddedSpreadsheetApp::setVisible(bool) { checkRunning(); }

SpreadsheetWorkbook& EmbeddedSpreadsheetApp::openWorkbook(const QString& path)
{
    checkRunning();
    // The workbook is built before push_back runs, so a file that cannot be opened throws and
    // leaves both lists unchanged.
    mAll.push_back(std::make_unique<EmbeddedWorkbook>(*this, path));
    // mOpen keeps the opening order; activeWorkbook takes its last entry.
    mOpen.push_back(mAll.back().get());
    return *mAll.back();
}

int EmbeddedSpreadsheetApp::workbookCount()
{
    checkRunning();
    return int(mOpen.size());
}

SpreadsheetWorkbook& EmbeddedSpreadsheetApp::workbook(int n)
{
    checkRunning();
    checkIndex(n, int(mOpen.size()), QStringLiteral("workbook"));
    return *mOpen[std::size_t(n - 1)];
}

void EmbeddedSpreadsheetApp::workbookClosed(EmbeddedWorkbook& book)
{
    // Only the pointer in mOpen is removed; mAll still owns the workbook.
    std::erase(mOpen, &book);
}

EmbeddedWorkbook& EmbeddedSpreadsheetApp::activeWorkbook()
{
    checkRunning();
    if (mOpen.empty())
        throw SpreadsheetError(QStringLiteral("No workbook is open."));
    // The most recently opened workbook that is still open is the active one. Closing it makes the
    // one opened before it active.
    return *mOpen.back();
}

EmbeddedSheet& EmbeddedSpreadsheetApp::activeEmbeddedSheet()
{
    return activeWorkbook().activeEmbeddedSheet();
}

int EmbeddedSpreadsheetApp::sheetCount()
{
    return activeWorkbook().sheetCount();
}

SpreadsheetSheet& EmbeddedSpreadsheetApp::sheet(int n)
{
    return activeWorkbook().sheet(n);
}

SpreadsheetSheet& EmbeddedSpreadsheetApp::activeSheet()
{
    return activeEmbeddedSheet();
}

void EmbeddedSpreadsheetApp::selectRange(const QString& a1Address)
{
    EmbeddedSheet& sheet = activeEmbeddedSheet();
    const auto range = ParseA1Range(a1Address);
    if (!range)
        throw SpreadsheetError(QStringLiteral("\"%1\" is not the address of a cell or range.").arg(a1Address));
    // The top-left cell of the stored selection is the cell that setActiveCellFormulaR1C1 types
    // into.
    sheet.model().selection = *range;
}

void EmbeddedSpreadsheetApp::setActiveCellFormulaR1C1(const QString& text)
{
    EmbeddedWorkbook& book = activeWorkbook();
    EmbeddedSheet& sheet = book.activeEmbeddedSheet();
    if (sheet.model().kind != Sheet::Kind::Worksheet)
        throw SpreadsheetError(QStringLiteral("The active sheet has no cells."));
    const SheetRange selection = sheet.selection();
    // The text goes into the selection's top-left cell. The user's locale and today's date from
    // the clock are passed along with it.
    TypeIntoCell(book.model(), sheet.model(), selection.firstRow, selection.firstColumn, text, mLocale,
                 mClock.localNow().date());
}

void EmbeddedSpreadsheetApp::mergeSelection()
{
    EmbeddedSheet& sheet = activeEmbeddedSheet();
    if (sheet.model().kind != Sheet::Kind::Worksheet)
        throw SpreadsheetError(QStringLiteral("The active sheet has no cells."));
    // The whole selection is handed to MergeCells as it stands.
    MergeCells(sheet.model(), sheet.selection());
}

void EmbeddedSpreadsheetApp::setSelectionWrapText(bool wrap)
{
    EmbeddedWorkbook& book = activeWorkbook();
    EmbeddedSheet& sheet = book.activeEmbeddedSheet();
    if (sheet.model().kind != Sheet::Kind::Worksheet)
        throw SpreadsheetError(QStringLiteral("The active sheet has no cells."));
    SetWrapText(book.model(), sheet.model(), sheet.selection(), wrap);
}

void EmbeddedSpreadsheetApp::widenColumnsToShowNumbers(const QString& a1Range)
{
    EmbeddedWorkbook& book = activeWorkbook();
    EmbeddedSheet& sheet = book.activeEmbeddedSheet();
    if (sheet.model().kind != Sheet::Kind::Worksheet)
        throw SpreadsheetError(QStringLiteral("The active sheet has no cells."));
    const auto range = ParseA1Range(a1Range);
    if (!range)
        throw SpreadsheetError(QStringLiteral("\"%1\" is not the address of a cell or range.").arg(a1Range));
    // Formulas (totals) are measured with their results, in the currency they are saved in.
    recalculate(book.model(), false);
    // Columns are widened for the numbers of the parsed range on the active sheet, measured with
    // the same locale as recalculation.
    WidenColumnsForNumbers(book.model(), sheet.model(), *range, mLocale);
}

void EmbeddedSpreadsheetApp::quit()
{
    if (mQuit)
        return;
    // The loop runs over a copy, because close() calls workbookClosed, which erases from mOpen
    // during the loop. mQuit is set only afterwards, since close() calls checkRunning and would
    // throw otherwise.
    for (EmbeddedWorkbook* book : std::vector<EmbeddedWorkbook*>(mOpen))
        book->close();
    mQuit = true;
}

std::unique_ptr<SpreadsheetApp> EmbeddedSpreadsheetProvider::createInstance()
{
    // Each instance shares the provider's clipboard, clock, random source and file service by
    // reference, so the provider must outlive the instances it creates.
    return std::make_unique<EmbeddedSpreadsheetApp>(mClipboard, mClock, mRandom, mFiles);
}

std::unique_ptr<SpreadsheetApp> EmbeddedSpreadsheetProvider::attachToRunning()
{
    // No running instance can be attached to, so this always throws.
    throw SpreadsheetError(QStringLiteral("No spreadsheet application is running."));
}

} // namespace quorvel::workbook
