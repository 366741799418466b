/*
 * Puts a LibreOffice spreadsheet document behind the program's SpreadsheetWorkbook and
 * SpreadsheetSheet interfaces. CalcWorkbook holds the document reference and one CalcSheet per UNO
 * sheet, made on first use. Because the office runs without a visible window, the workbook
 * remembers the active sheet and each sheet remembers its selection, either as a single cell
 * position or as a range. Almost every call starts with document(), which throws once close has
 * cleared the reference. Saving and exporting recalculate and adjust formulas, have an office
 * filter write a temporary file, clear unwanted wrap flags in .xls output, and copy the result
 * over the target in one step.
 */
#include "CalcDocument.h"

#include "ActiveSheetPdf.h"
#include "SavedWrapFlags.h"

#include "platform/FileCopy.h"
#include "platform/Files.h"
#include "platform/NumberText.h"
#include "biff/CompoundFile.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/XViewDataSupplier.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XFormulaTokens.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrl>

namespace quorvel::libreoffice {

namespace {

QString fileUrl(const QString& path)
{
    // The path is made absolute and the URL is fully percent-encoded, so spaces and other
    // non-ASCII characters survive into storeToURL.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// The sheet named "ActiveTable" in the document's stored view settings, if it has any.
Reference<css::sheet::XSpreadsheet> activeSheetInViewData(const Reference<css::sheet::XSpreadsheetDocument>& document)
{
    // UNO_QUERY leaves the reference empty for a document without view data, so this function
    // returns an empty reference and the caller tries the next source.
    const Reference<css::document::XViewDataSupplier> supplier(document, UNO_QUERY);
    const Reference<css::container::XIndexAccess> viewData = supplier.is() ? supplier->getViewData() : nullptr;
    Sequence<css::beans::PropertyValue> settings;
    // Only the first view's settings are read. Missing, empty or differently typed data gives an
    // empty reference.
    if (!viewData.is() || viewData->getCount() == 0 || !(viewData->getByIndex(0) >>= settings))
        return {};
    for (const css::beans::PropertyValue& setting : settings) {
        ::rtl::OUString name;
        // A name the sheets do not have is passed over rather than thrown on.
        if (setting.Name == "ActiveTable" && (setting.Value >>= name) && document->getSheets()->hasByName(name))
            return Reference<css::sheet::XSpreadsheet>(document->getSheets()->getByName(name), UNO_QUERY);
    }
    return {};
}

} // namespace

// ---- sheet ----

CalcSheet::CalcSheet(CalcWorkbook& workbook, Reference<css::sheet::XSpreadsheet> sheet)
    : mWorkbook(workbook), mSheet(std::move(sheet)), mPageSetup(*this)
{
}

QString CalcSheet::name() const
{
    // Called only for its side effect: it throws SpreadsheetError on a closed workbook before the
    // office is touched.
    mWorkbook.document();
    return UnoCall(QStringLiteral("Reading the sheet name"), [&] {
        return ToQString(Reference<css::container::XNamed>(mSheet, UNO_QUERY_THROW)->getName());
    });
}

void CalcSheet::setName(const QString& name)
{
    mWorkbook.document();
    const QString what = QStringLiteral("Naming the sheet \"%1\"").arg(name);
    // The rules are checked before the office is asked, so the error names them. For example,
    // "Q1/Q2" fails on '/', and a 32-character name fails on length, counted in UTF-16 units.
    if (name.isEmpty() || name.size() > 31 || name.contains(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]"))))
        throw SpreadsheetError(what + QStringLiteral(": a sheet name has 1 to 31 characters and none of : \\ / ? * [ ]"));
    UnoCall(what, [&] { Reference<css::container::XNamed>(mSheet, UNO_QUERY_THROW)->setName(ToOUString(name)); });
}

void CalcSheet::select()
{
    mWorkbook.activate(*this);
}

SpreadsheetPageSetup& CalcSheet::pageSetup()
{
    mWorkbook.document();
    return mPageSetup;
}

Reference<css::table::XCellRange> CalcSheet::range(const QString& a1Address) const
{
    mWorkbook.document();
    try {
        return mSheet->getCellRangeByName(ToOUString(a1Address));
    } catch (const css::uno::RuntimeException&) {
        // Runtime errors from the bridge pass on unchanged; any other UNO exception means the
        // address was refused and becomes the SpreadsheetError below.
        throw;
    } catch (const css::uno::Exception&) {
    }
    throw SpreadsheetError(QStringLiteral("\"%1\" is not a cell or range address.").arg(a1Address));
}

void CalcSheet::selectRange(const QString& a1Address)
{
    mWorkbook.document();
    // The cached active cell belongs to the old selection and is cleared, so activeCell reads it
    // afresh.
    mActiveCell.clear();
    mSelectedRange.clear();
    mSelectedCell = SingleCellOf(a1Address);
    if (!mSelectedCell)
        mSelectedRange = UnoCall(QStringLiteral("Selecting the range \"%1\"").arg(a1Address), [&] { return range(a1Address); });
}

Reference<css::table::XCell> CalcSheet::activeCell()
{
    mWorkbook.document();
    // The cell is fetched once per selection and reused until selectRange clears it. For a range,
    // it is the range's top-left cell, position (0, 0) within it.
    if (!mActiveCell.is()) {
        mActiveCell = UnoCall(QStringLiteral("Reading the active cell"), [&] {
            if (mSelectedCell)
                return mSheet->getCellByPosition(mSelectedCell->column, mSelectedCell->row);
            return mSelectedRange->getCellByPosition(0, 0);
        });
    }
    return mActiveCell;
}

void CalcSheet::mergeSelection()
{
    mWorkbook.document();
    // Merging one cell changes nothing, so the office is not asked.
    if (mSelectedCell)
        return;
    UnoCall(QStringLiteral("Merging the selection"),
            [&] { Reference<css::util::XMergeable>(mSelectedRange, UNO_QUERY_THROW)->merge(true); });
}

void CalcSheet::setSelectionWrapText(bool wrap)
{
    // A single-cell selection is set on its cell, which also makes activeCell check that the
    // workbook is open. Otherwise the property is set on the whole selected range.
    const Reference<css::table::XCell> cell = mSelectedCell ? activeCell() : Reference<css::table::XCell>();
    UnoCall(QStringLiteral("Setting the text wrapping of the selection"), [&] {
        Reference<css::beans::XPropertySet> properties;
        if (cell.is())
            properties.set(cell, UNO_QUERY_THROW);
        else
            properties.set(mSelectedRange, UNO_QUERY_THROW);
        properties->setPropertyValue("IsTextWrapped", Any(wrap));
    });
}

css::table::CellRangeAddress CalcSheet::usedArea() const
{
    mWorkbook.document();
    return UnoCall(QStringLiteral("Reading the used range"), [&] {
        const Reference<css::sheet::XSheetCellCursor> cursor = mSheet->createCursor();
        const Reference<css::sheet::XUsedAreaCursor> used(cursor, UNO_QUERY_THROW);
        // The cursor collapses onto the first used cell and is then extended to the last one, so
        // its address spans the used area with zero-based, inclusive ends.
        used->gotoStartOfUsedArea(false);
        used->gotoEndOfUsedArea(true);
        return Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
    });
}

int CalcSheet::usedRangeRowCount()
{
    const css::table::CellRangeAddress area = usedArea();
    // Both ends are inclusive: StartRow 2 and EndRow 5 give 4 rows.
    return area.EndRow - area.StartRow + 1;
}

int CalcSheet::usedRangeRow(int n)
{
    const css::table::CellRangeAddress area = usedArea();
    if (n < 1 || n > area.EndRow - area.StartRow + 1)
        throw SpreadsheetError(QStringLiteral("Row %1 of the used range does not exist.").arg(n));
    // n counts from 1 within the used range, and the result is a sheet row counted from 1. With
    // StartRow 2 (the sheet's row 3), n = 1 gives 3.
    return area.StartRow + n;
}

// The used range goes out through Calc's PNG export of a selection, then onto white paper.
void CalcSheet::copyUsedRangePicture()
{
    const css::table::CellRangeAddress area = usedArea();
    // The file is opened only to reserve a unique name, then closed so the office can overwrite
    // it. QTemporaryFile deletes it when this method returns.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("quorvel-picture-XXXXXX.png")));
    if (!file.open())
        throw SpreadsheetError(QStringLiteral("Copying the picture: no temporary file can be made: ") + file.errorString());
    file.close();
    UnoCall(QStringLiteral("Copying the picture of the used range"), [&] {
        const Reference<css::frame::XModel> model(mWorkbook.document(), UNO_QUERY_THROW);
        const Reference<css::frame::XController> controller = model->getCurrentController();
        const Reference<css::view::XSelectionSupplier> selector(controller, UNO_QUERY);
        if (!selector.is())
            throw SpreadsheetError(QStringLiteral("Copying the picture: the document has no view."));
        const Reference<css::table::XCellRange> used =
            mSheet->getCellRangeByPosition(area.StartColumn, area.StartRow, area.EndColumn, area.EndRow);
        // The PNG filter's SelectionOnly exports what the controller has selected, so the used
        // range is selected first.
        selector->select(Any(used));
        Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)
            ->storeToURL(ToOUString(fileUrl(file.fileName())),
                         Properties({Property("FilterName", Any(::rtl::OUString("calc_png_Export"))),
                                     Property("SelectionOnly", Any(true)), Property("Overwrite", Any(true))}));
    });
    const QImage exported(file.fileName());
    if (exported.isNull())
        throw SpreadsheetError(QStringLiteral("Copying the picture: LibreOffice wrote no picture of the used range."));
    // The export is drawn onto an opaque white RGB32 image, so any transparent parts of the PNG
    // reach the clipboard as white.
    QImage picture(exported.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, exported);
    painter.end();
    mWorkbook.clipboard().setImage(picture);
}

// ---- workbook ----

CalcWorkbook::CalcWorkbook(Reference<css::sheet::XSpreadsheetDocument> document, Clipboard& clipboard, Clock& clock,
                           std::optional<int> savedActiveSheet)
    : mDocument(std::move(document)), mClipboard(clipboard), mInput(*this, clock)
{
    // A hidden document's view starts on the first sheet whatever the file says, so the sheet
    // active when the file was saved comes from the file's own view settings.
    try {
        // Sources in order: the sheet named in the file's view settings, then savedActiveSheet
        // (counted from 0, hence the +1), then the view's own active sheet. Any failure is
        // swallowed and leaves mActive null, and activeCalcSheet then falls back to sheet 1.
        const Reference<css::frame::XModel> model(mDocument, UNO_QUERY_THROW);
        if (const Reference<css::sheet::XSpreadsheet> named = activeSheetInViewData(mDocument); named.is()) {
            mActive = &wrap(named);
        } else if (savedActiveSheet && *savedActiveSheet >= 0 && *savedActiveSheet < sheetCount()) {
            mActive = &calcSheet(*savedActiveSheet + 1);
        } else {
            const Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY);
            if (view.is())
                mActive = &wrap(view->getActiveSheet());
        }
    } catch (const css::uno::Exception&) {
    } catch (const SpreadsheetError&) {
    }
}

CalcWorkbook::~CalcWorkbook() = default;

const Reference<css::sheet::XSpreadsheetDocument>& CalcWorkbook::document() const
{
    // close clears mDocument, so every later call through here fails with this message instead of
    // reaching a disposed document.
    if (!mDocument.is())
        throw SpreadsheetError(QStringLiteral("The workbook has been closed."));
    return mDocument;
}

CalcSheet& CalcWorkbook::wrap(const Reference<css::sheet::XSpreadsheet>& sheet)
{
    // Sheets are matched by reference, so each UNO sheet has one wrapper and its selection and
    // mActive stay valid. The unique_ptrs keep addresses stable when the vector grows.
    for (const auto& known : mSheets) {
        if (known->uno() == sheet)
            return *known;
    }
    mSheets.push_back(std::make_unique<CalcSheet>(*this, sheet));
    return *mSheets.back();
}

int CalcWorkbook::sheetCount()
{
    return UnoCall(QStringLiteral("Counting the sheets"), [&] {
        return int(Reference<css::container::XIndexAccess>(document()->getSheets(), UNO_QUERY_THROW)->getCount());
    });
}

CalcSheet& CalcWorkbook::calcSheet(int n)
{
    const int count = sheetCount();
    // n counts from 1 and is checked against the live count, since sheets can be added or removed
    // in the office.
    if (n < 1 || n > count)
        throw SpreadsheetError(QStringLiteral("Sheet %1 does not exist; the workbook has %2.").arg(n).arg(count));
    return wrap(UnoCall(QStringLiteral("Reading sheet %1").arg(n), [&] {
        const Reference<css::container::XIndexAccess> sheets(document()->getSheets(), UNO_QUERY_THROW);
        return Reference<css::sheet::XSpreadsheet>(sheets->getByIndex(n - 1), UNO_QUERY_THROW);
    }));
}

SpreadsheetSheet& CalcWorkbook::sheet(int n)
{
    return calcSheet(n);
}

CalcSheet& CalcWorkbook::activeCalcSheet()
{
    document();
    // With no sheet known to be active, the first sheet becomes active on first use.
    if (mActive == nullptr)
        mActive = &calcSheet(1);
    return *mActive;
}

SpreadsheetSheet& CalcWorkbook::activeSheet()
{
    return activeCalcSheet();
}

void CalcWorkbook::activate(CalcSheet& sheet)
{
    document();
    // mActive is set before the view is told, so the workbook's own record holds even when telling
    // the view fails.
    mActive = &sheet;
    // Tell the hidden view too, so the file remembers the sheet; a document without one still works.
    try {
        const Reference<css::frame::XModel> model(mDocument, UNO_QUERY_THROW);
        const Reference<css::sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY);
        if (view.is())
            view->setActiveSheet(sheet.uno());
    } catch (const css::uno::Exception&) {
    }
}

void CalcWorkbook::settleFormulas()
{
    // Formula results (texts among them) are brought up to date, sums in their currency.
    Reference<css::sheet::XCalculatable>(document(), UNO_QUERY_THROW)->calculateAll();
    keepTextResultsOfFormulas();
    const QLocale locale = UserLocale();
    // sheetCount is asked on every turn of the loop, so a sheet added meanwhile is still covered.
    for (int n = 1; n <= sheetCount(); ++n)
        GiveSumsTheirCurrency(calcSheet(n).uno(), mInput.r1c1Parser(), locale, mInput.currencyFormats());
}

// The .xls export writes the result of a formula in a cell with a number format other than
// General as a number, so a text result would arrive as 0 (recalculating does not change that).
// Such cells take the General format, which shows a text the same.
void CalcWorkbook::keepTextResultsOfFormulas()
{
    const int count = sheetCount();
    for (int n = 1; n <= count; ++n) {
        const Reference<css::sheet::XCellRangesQuery> query(calcSheet(n).uno(), UNO_QUERY_THROW);
        const Reference<css::container::XEnumeration> cells =
            query->queryFormulaCells(css::sheet::FormulaResult::STRING)->getCells()->createEnumeration();
        while (cells->hasMoreElements()) {
            const Reference<css::beans::XPropertySet> cell(cells->nextElement(), UNO_QUERY_THROW);
            const sal_Int32 key = cell->getPropertyValue("NumberFormat").get<sal_Int32>();
            // A cell already in General is left alone; only other formats are replaced by the
            // General key mInput gives for this key.
            if (mInput.isGeneralFormat(key))
                continue;
            cell->setPropertyValue("NumberFormat", Any(mInput.generalFormatBeside(key)));
            // The kind of result is settled when the formula is set, so it is set again.
            const Reference<css::sheet::XFormulaTokens> formula(cell, UNO_QUERY_THROW);
            // Setting the same tokens again makes Calc settle the result's kind anew under the
            // General format.
            formula->setTokens(formula->getTokens());
        }
    }
}

void CalcWorkbook::saveAs(const QString& path)
{
    store(path, "MS Excel 97", QStringLiteral("xls"));
}

QStringList CalcWorkbook::exportAs(const QString& path, WorkbookFormat format)
{
    switch (format) {
    case WorkbookFormat::Xls:
        saveAs(path);
        break;
    case WorkbookFormat::Xlsx:
        store(path, "Calc MS Excel 2007 XML", QStringLiteral("xlsx"));
        break;
    case WorkbookFormat::Pdf:
        // Only the active sheet goes into the PDF.
        store(path, "calc_pdf_Export", QStringLiteral("pdf"), SheetOnlyPdfSettings(activeCalcSheet().uno()));
        break;
    }
    // The office's own filters carry what they can without a list of what they leave out.
    return {};
}

void CalcWorkbook::store(const QString& path, const char* filter, const QString& suffix,
                         const Sequence<css::beans::PropertyValue>& settings)
{
    const QString what = QStringLiteral("Saving the workbook as \"%1\"").arg(path);
    const QFileInfo target(path);
    // An empty path, or a path whose folder does not exist, is refused before anything is written.
    if (path.isEmpty() || !target.absoluteDir().exists())
        throw SpreadsheetError(what + QStringLiteral(": the folder does not exist."));
    if (target.isDir())
        throw SpreadsheetError(what + QStringLiteral(": a folder has that name."));
    // LibreOffice writes a private copy in the temporary folder; ours replaces the target whole
    // or not at all, keeping the permissions of a file it replaces.
    QTemporaryFile temporary(JoinPath(TemporaryFolder(), QStringLiteral("quorvel-save-XXXXXX.") + suffix));
    if (!temporary.open())
        throw SpreadsheetError(what + QStringLiteral(": ") + temporary.errorString());
    temporary.close();
    UnoCall(what, [&] {
        // Every save and export recalculates and adjusts formulas inside the same UnoCall, so a
        // failure there is reported as a failed save.
        settleFormulas();
        std::vector<css::beans::PropertyValue> properties{
            Property("FilterName", Any(::rtl::OUString::createFromAscii(filter))), Property("Overwrite", Any(true))};
        // Caller settings follow FilterName and Overwrite in the property list.
        properties.insert(properties.end(), settings.begin(), settings.end());
        Reference<css::frame::XStorable>(document(), UNO_QUERY_THROW)
            ->storeToURL(ToOUString(fileUrl(temporary.fileName())),
                         Sequence<css::beans::PropertyValue>(properties.data(), sal_Int32(properties.size())));
    });
    // Only the .xls export turns wrap on by itself.
    if (suffix == QStringLiteral("xls")) {
        try {
            // The callback gets zero-based sheet, row and column from the written file and answers
            // with that cell's own IsTextWrapped value in the live document.
            ClearWrapTheDocumentDoesNotHave(temporary.fileName(), [&](int sheet, int row, int column) {
                return UnoCall(what, [&] {
                    const Reference<css::beans::XPropertySet> cell(
                        calcSheet(sheet + 1).uno()->getCellByPosition(column, row), UNO_QUERY_THROW);
                    return cell->getPropertyValue("IsTextWrapped").get<bool>();
                });
            });
        } catch (const workbook::CompoundFileError& failure) {
            throw SpreadsheetError(what + QStringLiteral(": the file LibreOffice wrote cannot be finished because ")
                                   + QString::fromStdString(failure.what()));
        }
    }
    // The target is replaced only after the file is complete and, for .xls, patched. Any earlier
    // failure leaves it untouched.
    if (const FileWriteResult written = CopyFileAtomically(temporary.fileName(), path); !written)
        throw SpreadsheetError(written.error);
}

void CalcWorkbook::close()
{
    // Fetching through document() makes closing twice throw "closed".
    const Reference<css::sheet::XSpreadsheetDocument> document = this->document();
    // The reference is cleared before the office is asked, so the workbook counts as closed even
    // if closing fails. The CalcSheet wrappers stay allocated, but each one's calls now throw.
    mDocument.clear();
    mActive = nullptr;
    mInput.clear();
    UnoCall(QStringLiteral("Closing the workbook"), [&] {
        const Reference<css::util::XCloseable> closeable(document, UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        else
            Reference<css::lang::XComponent>(document, UNO_QUERY_THROW)->dispose();
    });
}

} // namespace quorvel::libreoffice
