#include "CalcDocument.h"

#include "ActiveSheetPdf.h"
#include "SavedWrapFlags.h"

#include "platform/FileCopy.h"
#include "platform/Files.h"
#include "platform/NumberText.h"
#include "biff/CompoundFile.h"
#include "cells/formula/FormulaCompiler.h"
#include "cells/formula/FormulaEvaluator.h"
#include "cells/input/CurrencyFollowing.h"
#include "cells/input/TypedInput.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyAttribute.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/XViewDataSupplier.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/AddressConvention.hpp>
#include <com/sun/star/sheet/FormulaLanguage.hpp>
#include <com/sun/star/sheet/FormulaMapGroup.hpp>
#include <com/sun/star/sheet/XFormulaOpCodeMapper.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellAddressable.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XFormulaTokens.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XMergeable.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QUrl>

#include <cmath>

namespace quorvel::libreoffice {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

QString fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

css::table::CellRangeAddress addressOf(const Reference<css::table::XCellRange>& range)
{
    return Reference<css::sheet::XCellRangeAddressable>(range, UNO_QUERY_THROW)->getRangeAddress();
}

// Paper sizes by the spreadsheet's numbers, portrait, in 1/100 mm.
bool paperSize(int value, css::awt::Size& size)
{
    switch (value) {
    case 1: size = css::awt::Size(21590, 27940); return true; // Letter
    case 5: size = css::awt::Size(21590, 35560); return true; // Legal
    case 8: size = css::awt::Size(29700, 42000); return true; // A3
    case 9: size = css::awt::Size(21000, 29700); return true; // A4
    case 11: size = css::awt::Size(14800, 21000); return true; // A5
    default: return false;
    }
}

css::awt::Size oriented(css::awt::Size size, bool landscape)
{
    const bool isLandscape = size.Width > size.Height;
    if (isLandscape != landscape)
        std::swap(size.Width, size.Height);
    return size;
}

// The sheet named "ActiveTable" in the document's stored view settings, if it has any.
Reference<css::sheet::XSpreadsheet> activeSheetInViewData(const Reference<css::sheet::XSpreadsheetDocument>& document)
{
    const Reference<css::document::XViewDataSupplier> supplier(document, UNO_QUERY);
    const Reference<css::container::XIndexAccess> viewData = supplier.is() ? supplier->getViewData() : nullptr;
    Sequence<css::beans::PropertyValue> settings;
    if (!viewData.is() || viewData->getCount() == 0 || !(viewData->getByIndex(0) >>= settings))
        return {};
    for (const css::beans::PropertyValue& setting : settings) {
        ::rtl::OUString name;
        if (setting.Name == "ActiveTable" && (setting.Value >>= name) && document->getSheets()->hasByName(name))
            return Reference<css::sheet::XSpreadsheet>(document->getSheets()->getByName(name), UNO_QUERY);
    }
    return {};
}

} // namespace

// ---- page setup ----

Reference<css::beans::XPropertySet> CalcPageSetup::ownStyle()
{
    const Reference<css::beans::XPropertySet> sheetProperties(mSheet.uno(), UNO_QUERY_THROW);
    const ::rtl::OUString styleName = sheetProperties->getPropertyValue("PageStyle").get<::rtl::OUString>();
    const Reference<css::style::XStyleFamiliesSupplier> families(mSheet.workbook().document(), UNO_QUERY_THROW);
    const Reference<css::container::XNameContainer> pageStyles(
        families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
    const Reference<css::beans::XPropertySet> style(pageStyles->getByName(styleName), UNO_QUERY_THROW);

    int users = 0;
    const int count = mSheet.workbook().sheetCount();
    for (int n = 1; n <= count; ++n) {
        const Reference<css::beans::XPropertySet> other(mSheet.workbook().calcSheet(n).uno(), UNO_QUERY_THROW);
        if (other->getPropertyValue("PageStyle").get<::rtl::OUString>() == styleName)
            ++users;
    }
    if (users <= 1)
        return style;

    // Shared: copy it into a style of this sheet's own, so the change stays on this sheet.
    const Reference<css::lang::XMultiServiceFactory> factory(mSheet.workbook().document(), UNO_QUERY_THROW);
    const Reference<css::beans::XPropertySet> copy(
        factory->createInstance("com.sun.star.style.PageStyle"), UNO_QUERY_THROW);
    ::rtl::OUString copyName = ToOUString(QStringLiteral("Quorvel ") + mSheet.name());
    for (int suffix = 2; pageStyles->hasByName(copyName); ++suffix)
        copyName = ToOUString(QStringLiteral("Quorvel %1 %2").arg(mSheet.name()).arg(suffix));
    pageStyles->insertByName(copyName, Any(copy));
    const Sequence<css::beans::Property> properties = style->getPropertySetInfo()->getProperties();
    for (const css::beans::Property& property : properties) {
        if (property.Attributes & css::beans::PropertyAttribute::READONLY)
            continue;
        try {
            copy->setPropertyValue(property.Name, style->getPropertyValue(property.Name));
        } catch (const css::uno::Exception&) {
            // Properties that only make sense together with others; the defaults stand.
        }
    }
    sheetProperties->setPropertyValue("PageStyle", Any(copyName));
    return copy;
}

void CalcPageSetup::set(const char* property, const Any& value, const QString& what)
{
    UnoCall(what, [&] { ownStyle()->setPropertyValue(::rtl::OUString::createFromAscii(property), value); });
}

void CalcPageSetup::setMargin(const char* property, double points, const QString& what)
{
    if (!std::isfinite(points) || points < 0)
        throw SpreadsheetError(what + QStringLiteral(": a margin must be a number of points from 0 up."));
    set(property, Any(sal_Int32(std::lround(points * 2540.0 / 72.0))), what);
}

// Calc places a header inside the top margin and has no distance of its own for it; a header
// margin of 0 (or a footer margin of 0) means none is printed.
void CalcPageSetup::setHeaderOrFooter(const char* property, double points, const QString& what)
{
    if (!std::isfinite(points) || points < 0)
        throw SpreadsheetError(what + QStringLiteral(": a margin must be a number of points from 0 up."));
    set(property, Any(points > 0), what);
}

void CalcPageSetup::setPrintArea(const QString& a1Range)
{
    const QString what = QStringLiteral("Setting the print area to \"%1\"").arg(a1Range);
    Sequence<css::table::CellRangeAddress> areas;
    if (!a1Range.isEmpty())
    {
        const css::table::CellRangeAddress area = UnoCall(what, [&] { return addressOf(mSheet.range(a1Range)); });
        areas = Sequence<css::table::CellRangeAddress>(&area, 1);
    }
    UnoCall(what, [&] { Reference<css::sheet::XPrintAreas>(mSheet.uno(), UNO_QUERY_THROW)->setPrintAreas(areas); });
}

void CalcPageSetup::setLeftMargin(double points) { setMargin("LeftMargin", points, QStringLiteral("Setting the left margin")); }
void CalcPageSetup::setRightMargin(double points) { setMargin("RightMargin", points, QStringLiteral("Setting the right margin")); }
void CalcPageSetup::setTopMargin(double points) { setMargin("TopMargin", points, QStringLiteral("Setting the top margin")); }
void CalcPageSetup::setBottomMargin(double points) { setMargin("BottomMargin", points, QStringLiteral("Setting the bottom margin")); }
void CalcPageSetup::setHeaderMargin(double points) { setHeaderOrFooter("HeaderIsOn", points, QStringLiteral("Setting the header margin")); }
void CalcPageSetup::setFooterMargin(double points) { setHeaderOrFooter("FooterIsOn", points, QStringLiteral("Setting the footer margin")); }

void CalcPageSetup::setPrintComments(int value)
{
    // -4142: none; 1: at the end of the sheet; 16: as displayed, which Calc can only print at the end.
    if (value != -4142 && value != 1 && value != 16)
        throw SpreadsheetError(QStringLiteral("Setting the printing of comments: %1 is not a valid choice.").arg(value));
    set("PrintAnnotations", Any(value != -4142), QStringLiteral("Setting the printing of comments"));
}

void CalcPageSetup::setOrientation(int value)
{
    const QString what = QStringLiteral("Setting the page orientation");
    if (value != 1 && value != 2)
        throw SpreadsheetError(what + QStringLiteral(": %1 is neither portrait (1) nor landscape (2).").arg(value));
    const bool landscape = value == 2;
    UnoCall(what, [&] {
        const Reference<css::beans::XPropertySet> style = ownStyle();
        const css::awt::Size size = style->getPropertyValue("Size").get<css::awt::Size>();
        style->setPropertyValue("IsLandscape", Any(landscape));
        style->setPropertyValue("Size", Any(oriented(size, landscape)));
    });
}

void CalcPageSetup::setPaperSize(int value)
{
    const QString what = QStringLiteral("Setting the paper size");
    css::awt::Size size;
    if (!paperSize(value, size))
        throw SpreadsheetError(what + QStringLiteral(": paper size %1 is not supported.").arg(value));
    UnoCall(what, [&] {
        const Reference<css::beans::XPropertySet> style = ownStyle();
        const bool landscape = style->getPropertyValue("IsLandscape").get<bool>();
        style->setPropertyValue("Size", Any(oriented(size, landscape)));
    });
}

void CalcPageSetup::setZoom(bool zoom)
{
    mZoomOff = !zoom;
    if (zoom) {
        // No percentage is given: print at full size.
        UnoCall(QStringLiteral("Setting the zoom"), [&] {
            const Reference<css::beans::XPropertySet> style = ownStyle();
            style->setPropertyValue("PageScale", Any(sal_Int16(100)));
        });
        return;
    }
    applyFitToPages();
}

void CalcPageSetup::setFitToPagesWide(int pages)
{
    if (pages < 0 || pages > 1000)
        throw SpreadsheetError(QStringLiteral("Setting the pages wide: %1 is not a page count.").arg(pages));
    mPagesWide = pages;
    applyFitToPages();
}

void CalcPageSetup::setFitToPagesTall(int pages)
{
    if (pages < 0 || pages > 1000)
        throw SpreadsheetError(QStringLiteral("Setting the pages tall: %1 is not a page count.").arg(pages));
    mPagesTall = pages;
    applyFitToPages();
}

// The page counts decide the scale only once zoom is off, as in the spreadsheet's own model.
void CalcPageSetup::applyFitToPages()
{
    if (!mZoomOff || (mPagesWide == 0 && mPagesTall == 0))
        return;
    UnoCall(QStringLiteral("Fitting the print area to pages"), [&] {
        const Reference<css::beans::XPropertySet> style = ownStyle();
        style->setPropertyValue("ScaleToPagesX", Any(sal_Int16(mPagesWide)));
        style->setPropertyValue("ScaleToPagesY", Any(sal_Int16(mPagesTall)));
    });
}

// ---- sheet ----

CalcSheet::CalcSheet(CalcWorkbook& workbook, Reference<css::sheet::XSpreadsheet> sheet)
    : mWorkbook(workbook), mSheet(std::move(sheet)), mPageSetup(*this)
{
}

QString CalcSheet::name() const
{
    mWorkbook.document();
    return UnoCall(QStringLiteral("Reading the sheet name"), [&] {
        return ToQString(Reference<css::container::XNamed>(mSheet, UNO_QUERY_THROW)->getName());
    });
}

void CalcSheet::setName(const QString& name)
{
    mWorkbook.document();
    const QString what = QStringLiteral("Naming the sheet \"%1\"").arg(name);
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
        throw;
    } catch (const css::uno::Exception&) {
    }
    throw SpreadsheetError(QStringLiteral("\"%1\" is not a cell or range address.").arg(a1Address));
}

void CalcSheet::selectRange(const QString& a1Address)
{
    mWorkbook.document();
    mActiveCell.clear();
    mSelectedRange.clear();
    mSelectedCell = SingleCellOf(a1Address);
    if (!mSelectedCell)
        mSelectedRange = UnoCall(QStringLiteral("Selecting the range \"%1\"").arg(a1Address), [&] { return range(a1Address); });
}

Reference<css::table::XCell> CalcSheet::activeCell()
{
    mWorkbook.document();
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
        used->gotoStartOfUsedArea(false);
        used->gotoEndOfUsedArea(true);
        return Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
    });
}

int CalcSheet::usedRangeRowCount()
{
    const css::table::CellRangeAddress area = usedArea();
    return area.EndRow - area.StartRow + 1;
}

int CalcSheet::usedRangeRow(int n)
{
    const css::table::CellRangeAddress area = usedArea();
    if (n < 1 || n > area.EndRow - area.StartRow + 1)
        throw SpreadsheetError(QStringLiteral("Row %1 of the used range does not exist.").arg(n));
    return area.StartRow + n;
}

// The used range goes out through Calc's PNG export of a selection, then onto white paper.
void CalcSheet::copyUsedRangePicture()
{
    const css::table::CellRangeAddress area = usedArea();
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
        selector->select(Any(used));
        Reference<css::frame::XStorable>(model, UNO_QUERY_THROW)
            ->storeToURL(ToOUString(fileUrl(file.fileName())),
                         Properties({Property("FilterName", Any(::rtl::OUString("calc_png_Export"))),
                                     Property("SelectionOnly", Any(true)), Property("Overwrite", Any(true))}));
    });
    const QImage exported(file.fileName());
    if (exported.isNull())
        throw SpreadsheetError(QStringLiteral("Copying the picture: LibreOffice wrote no picture of the used range."));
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
    : mDocument(std::move(document)), mClipboard(clipboard), mClock(clock)
{
    // A hidden document's view starts on the first sheet whatever the file says, so the sheet
    // active when the file was saved comes from the file's own view settings.
    try {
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
    if (!mDocument.is())
        throw SpreadsheetError(QStringLiteral("The workbook has been closed."));
    return mDocument;
}

CalcSheet& CalcWorkbook::wrap(const Reference<css::sheet::XSpreadsheet>& sheet)
{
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

const Reference<css::util::XNumberFormats>& CalcWorkbook::numberFormats()
{
    if (!mNumberFormats.is())
        mNumberFormats = Reference<css::util::XNumberFormatsSupplier>(document(), UNO_QUERY_THROW)->getNumberFormats();
    return mNumberFormats;
}

bool CalcWorkbook::isGeneralFormat(sal_Int32 key)
{
    const auto known = mGeneralFormats.constFind(key);
    if (known != mGeneralFormats.constEnd())
        return *known;
    const bool general = generalFormatBeside(key) == key;
    mGeneralFormats.insert(key, general);
    return general;
}

// The General format of the language the format with this key is in.
sal_Int32 CalcWorkbook::generalFormatBeside(sal_Int32 key)
{
    const Reference<css::util::XNumberFormats>& formats = numberFormats();
    const css::lang::Locale locale = formats->getByKey(key)->getPropertyValue("Locale").get<css::lang::Locale>();
    return Reference<css::util::XNumberFormatTypes>(formats, UNO_QUERY_THROW)->getStandardIndex(locale);
}

// The .xls export writes the result of a formula in a cell with a number format other than
// General as a number, so a text result would arrive as 0 (recalculating does not change that).
// Such cells take the General format, which shows a text the same.
void CalcWorkbook::settleFormulas()
{
    // Formula results (texts among them) are brought up to date, sums in their currency.
    Reference<css::sheet::XCalculatable>(document(), UNO_QUERY_THROW)->calculateAll();
    keepTextResultsOfFormulas();
    const QLocale locale = UserLocale();
    for (int n = 1; n <= sheetCount(); ++n)
        GiveSumsTheirCurrency(calcSheet(n).uno(), r1c1Parser(), locale, currencyFormats());
}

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
            if (isGeneralFormat(key))
                continue;
            cell->setPropertyValue("NumberFormat", Any(generalFormatBeside(key)));
            // The kind of result is settled when the formula is set, so it is set again.
            const Reference<css::sheet::XFormulaTokens> formula(cell, UNO_QUERY_THROW);
            formula->setTokens(formula->getTokens());
        }
    }
}

sal_Int32 CalcWorkbook::numberFormatKey(const QString& code)
{
    const auto known = mFormatKeys.constFind(code);
    if (known != mFormatKeys.constEnd())
        return *known;
    const sal_Int32 key = UnoCall(QStringLiteral("Adding the number format \"%1\"").arg(code), [&] {
        const Reference<css::util::XNumberFormats>& formats = numberFormats();
        // Written in en-US syntax; converted to the office's own language so the file carries
        // no language tag in the format.
        const css::lang::Locale english("en", "US", "");
        const ::rtl::OUString text = ToOUString(code);
        try {
            return formats->addNewConverted(text, english, css::lang::Locale());
        } catch (const css::uno::Exception&) {
            const sal_Int32 found = formats->queryKey(text, english, false);
            return found >= 0 ? found : formats->addNew(text, english);
        }
    });
    mFormatKeys.insert(code, key);
    return key;
}

QString CalcWorkbook::englishFormatCode(sal_Int32 key)
{
    const auto known = mEnglishCodes.constFind(key);
    if (known != mEnglishCodes.constEnd())
        return *known;
    const Reference<css::util::XNumberFormats>& formats = numberFormats();
    const Reference<css::beans::XPropertySet> format = formats->getByKey(key);
    const ::rtl::OUString code = format->getPropertyValue("FormatString").get<::rtl::OUString>();
    const css::lang::Locale locale = format->getPropertyValue("Locale").get<css::lang::Locale>();
    QString english = ToQString(code);
    if (locale.Language != "en" || locale.Country != "US") {
        try {
            const sal_Int32 converted = formats->addNewConverted(code, locale, css::lang::Locale("en", "US", ""));
            english = ToQString(formats->getByKey(converted)->getPropertyValue("FormatString").get<::rtl::OUString>());
        } catch (const css::uno::Exception&) {
            // As the office writes it: the currency symbols it shows read the same in every language.
        }
    }
    mEnglishCodes.insert(key, english);
    return english;
}

CalcNumberFormats CalcWorkbook::currencyFormats()
{
    return {[this](sal_Int32 key) { return englishFormatCode(key); },
            [this](const QString& code) { return numberFormatKey(code); }};
}

namespace {

// As the embedded engine decides it: a text that cannot be read as a formula at all stays text.
bool readsAsFormula(const Reference<css::table::XCell>& cell, const QString& formula)
{
    const css::table::CellAddress at = Reference<css::sheet::XCellAddressable>(cell, UNO_QUERY_THROW)->getCellAddress();
    try {
        std::vector<std::uint8_t> arrayValues;
        workbook::CompileTypedFormulaR1C1(formula, int(at.Row), int(at.Column), nullptr, &arrayValues);
    } catch (const workbook::FormulaError& error) {
        return error.kind() != workbook::FormulaError::Kind::Syntax;
    }
    return true;
}

} // namespace

// Formulas come in R1C1 notation with the function names and the "," between arguments of the
// English spreadsheet.
const Reference<css::sheet::XFormulaParser>& CalcWorkbook::r1c1Parser()
{
    if (!mR1C1Parser.is()) {
        const Reference<css::lang::XMultiServiceFactory> factory(document(), UNO_QUERY_THROW);
        Reference<css::sheet::XFormulaParser> parser(factory->createInstance("com.sun.star.sheet.FormulaParser"), UNO_QUERY_THROW);
        const Reference<css::sheet::XFormulaOpCodeMapper> mapper(
            factory->createInstance("com.sun.star.sheet.FormulaOpCodeMapper"), UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySet> options(parser, UNO_QUERY_THROW);
        options->setPropertyValue("FormulaConvention", Any(css::sheet::AddressConvention::XL_R1C1));
        // English first: the parser builds its symbol map for the language set before the map.
        options->setPropertyValue("CompileEnglish", Any(true));
        options->setPropertyValue("OpCodeMap", Any(mapper->getAvailableMappings(css::sheet::FormulaLanguage::XL_ENGLISH,
                                                                                 css::sheet::FormulaMapGroup::ALL_EXCEPT_SPECIAL)));
        mR1C1Parser = parser;
    }
    return mR1C1Parser;
}

void CalcWorkbook::writeFormula(const Reference<css::table::XCell>& cell, const QString& formula)
{
    const css::table::CellAddress at = Reference<css::sheet::XCellAddressable>(cell, UNO_QUERY_THROW)->getCellAddress();
    const Sequence<css::sheet::FormulaToken> tokens = r1c1Parser()->parseFormula(ToOUString(formula), at);
    Reference<css::sheet::XFormulaTokens>(cell, UNO_QUERY_THROW)->setTokens(tokens);
}

void CalcWorkbook::writeTyped(const Reference<css::table::XCell>& cell, const QString& text)
{
    // The embedded engine's reading of typed text, so both engines make the same of it.
    const QLocale locale = UserLocale();
    workbook::TypedInput input;
    try {
        input = workbook::ParseTypedInput(text, locale, mClock.localNow().date());
    } catch (const UserFacingError& error) {
        throw SpreadsheetError(error.description());
    }
    using Kind = workbook::TypedInput::Kind;
    QString formatCode = input.formatCode;
    if (input.kind == Kind::Boolean)
        formatCode = QStringLiteral("BOOLEAN");
    sal_Int32 formatKey = -1;
    if (!formatCode.isEmpty())
        formatKey = numberFormatKey(formatCode);
    UnoCall(QStringLiteral("Writing \"%1\" into the cell").arg(text), [&] {
        switch (input.kind) {
        case Kind::Empty:
            cell->setFormula(::rtl::OUString());
            break;
        case Kind::Formula:
            if (readsAsFormula(cell, input.text))
                writeFormula(cell, QLatin1Char('=') + input.text);
            else
                Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(ToOUString(text));
            break;
        case Kind::Error:
            // The R1C1 parser with the Excel map reads "#N/A" as a name; the API grammar knows it.
            cell->setFormula(ToOUString(QLatin1Char('=') + workbook::ErrorText(input.error)));
            break;
        case Kind::Number:
        case Kind::Boolean:
            cell->setValue(input.kind == Kind::Boolean ? double(input.boolean) : input.number);
            break;
        case Kind::Text:
            Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(ToOUString(input.text));
            break;
        }
        const bool mayFollowCurrency = input.kind == Kind::Number && workbook::DollarsFollowCurrency(locale);
        if (formatKey >= 0 || mayFollowCurrency) {
            // Typing formats a cell only while it has the General format; a cell formatted in
            // dollars follows the currency typed.
            const Reference<css::beans::XPropertySet> properties(cell, UNO_QUERY_THROW);
            const sal_Int32 current = properties->getPropertyValue("NumberFormat").get<sal_Int32>();
            if (isGeneralFormat(current)) {
                if (formatKey >= 0)
                    properties->setPropertyValue("NumberFormat", Any(formatKey));
            } else if (mayFollowCurrency) {
                FollowTypedCurrency(properties, current, input, locale, currencyFormats());
            }
        }
    });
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
        settleFormulas();
        std::vector<css::beans::PropertyValue> properties{
            Property("FilterName", Any(::rtl::OUString::createFromAscii(filter))), Property("Overwrite", Any(true))};
        properties.insert(properties.end(), settings.begin(), settings.end());
        Reference<css::frame::XStorable>(document(), UNO_QUERY_THROW)
            ->storeToURL(ToOUString(fileUrl(temporary.fileName())),
                         Sequence<css::beans::PropertyValue>(properties.data(), sal_Int32(properties.size())));
    });
    // Only the .xls export turns wrap on by itself.
    if (suffix == QStringLiteral("xls")) {
        try {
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
    if (const FileWriteResult written = CopyFileAtomically(temporary.fileName(), path); !written)
        throw SpreadsheetError(written.error);
}

void CalcWorkbook::close()
{
    const Reference<css::sheet::XSpreadsheetDocument> document = this->document();
    mDocument.clear();
    mActive = nullptr;
    mR1C1Parser.clear();
    mNumberFormats.clear();
    mEnglishCodes.clear();
    UnoCall(QStringLiteral("Closing the workbook"), [&] {
        const Reference<css::util::XCloseable> closeable(document, UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        else
            Reference<css::lang::XComponent>(document, UNO_QUERY_THROW)->dispose();
    });
}

} // namespace quorvel::libreoffice
