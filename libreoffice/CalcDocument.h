#pragma once

#include "CalcCurrency.h"
#include "CellAddress.h"
#include "UnoSupport.h"

#include "generate/SpreadsheetApp.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XFormulaParser.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quorvel::libreoffice {

class CalcWorkbook;
class CalcSheet;

// The page style of one sheet. Calc keeps page settings in page styles that sheets share, so a
// sheet gets a style of its own before the first change.
class CalcPageSetup final : public SpreadsheetPageSetup {
public:
    explicit CalcPageSetup(CalcSheet& sheet) : mSheet(sheet) {}

    void setPrintArea(const QString& a1Range) override;
    void setLeftMargin(double points) override;
    void setRightMargin(double points) override;
    void setTopMargin(double points) override;
    void setBottomMargin(double points) override;
    void setHeaderMargin(double points) override;
    void setFooterMargin(double points) override;
    void setPrintComments(int value) override;
    void setOrientation(int value) override;
    void setPaperSize(int value) override;
    void setZoom(bool zoom) override;
    void setFitToPagesWide(int pages) override;
    void setFitToPagesTall(int pages) override;

private:
    css::uno::Reference<css::beans::XPropertySet> ownStyle();
    void set(const char* property, const css::uno::Any& value, const QString& what);
    void setMargin(const char* property, double points, const QString& what);
    void setHeaderOrFooter(const char* property, double points, const QString& what);
    void applyFitToPages();

    CalcSheet& mSheet;
    bool mZoomOff = false;
    int mPagesWide = 0;
    int mPagesTall = 0;
};

class CalcSheet final : public SpreadsheetSheet {
public:
    CalcSheet(CalcWorkbook& workbook, css::uno::Reference<css::sheet::XSpreadsheet> sheet);

    QString name() const override;
    void setName(const QString& name) override;
    void select() override;
    SpreadsheetPageSetup& pageSetup() override;
    int usedRangeRowCount() override;
    int usedRangeRow(int n) override;
    void copyUsedRangePicture() override;

    const css::uno::Reference<css::sheet::XSpreadsheet>& uno() const { return mSheet; }
    CalcWorkbook& workbook() { return mWorkbook; }

    // The range an A1 address names on this sheet; throws SpreadsheetError for a bad address.
    css::uno::Reference<css::table::XCellRange> range(const QString& a1Address) const;
    // Range(address).Select on this sheet (A1 at first); its top-left cell is the active cell.
    void selectRange(const QString& a1Address);
    css::uno::Reference<css::table::XCell> activeCell();
    void mergeSelection();
    void setSelectionWrapText(bool wrap);

private:
    css::table::CellRangeAddress usedArea() const;

    CalcWorkbook& mWorkbook;
    css::uno::Reference<css::sheet::XSpreadsheet> mSheet;
    CalcPageSetup mPageSetup;
    // A one-cell selection is kept as its position and reached as a cell: each cell written
    // costs the fewest calls into the office that way.
    std::optional<CellPosition> mSelectedCell = CellPosition{};
    css::uno::Reference<css::table::XCellRange> mSelectedRange;
    css::uno::Reference<css::table::XCell> mActiveCell;
};

// One open spreadsheet document. The office runs headless, so the active sheet and the
// selection are kept here rather than read from a view.
class CalcWorkbook final : public SpreadsheetWorkbook {
public:
    // savedActiveSheet: the sheet (from 0) the file says was active, where the document cannot tell.
    // The clock gives the year of dates typed without one.
    CalcWorkbook(css::uno::Reference<css::sheet::XSpreadsheetDocument> document, Clipboard& clipboard, Clock& clock,
                 std::optional<int> savedActiveSheet = std::nullopt);
    ~CalcWorkbook() override;

    int sheetCount() override;
    SpreadsheetSheet& sheet(int n) override;
    SpreadsheetSheet& activeSheet() override;
    void saveAs(const QString& path) override;
    QStringList exportAs(const QString& path, WorkbookFormat format) override;
    void close() override;

    bool isOpen() const { return mDocument.is(); }
    CalcSheet& calcSheet(int n);
    CalcSheet& activeCalcSheet();
    void activate(CalcSheet& sheet);
    // The text goes into the cell as if typed.
    void writeTyped(const css::uno::Reference<css::table::XCell>& cell, const QString& text);
    const css::uno::Reference<css::sheet::XSpreadsheetDocument>& document() const;
    // Every formula's result up to date and sums in the currency of what they add.
    void settleFormulas();
    Clipboard& clipboard() { return mClipboard; }

private:
    // storeToURL with the filter into a file beside path, renamed over it once written.
    void store(const QString& path, const char* filter, const QString& suffix,
               const css::uno::Sequence<css::beans::PropertyValue>& settings = {});
    CalcSheet& wrap(const css::uno::Reference<css::sheet::XSpreadsheet>& sheet);
    const css::uno::Reference<css::util::XNumberFormats>& numberFormats();
    bool isGeneralFormat(sal_Int32 key);
    sal_Int32 generalFormatBeside(sal_Int32 key);
    void keepTextResultsOfFormulas();
    sal_Int32 numberFormatKey(const QString& code);
    // A format's code in en-US syntax (the office writes codes in its own language).
    QString englishFormatCode(sal_Int32 key);
    CalcNumberFormats currencyFormats();
    const css::uno::Reference<css::sheet::XFormulaParser>& r1c1Parser();
    void writeFormula(const css::uno::Reference<css::table::XCell>& cell, const QString& formula);

    css::uno::Reference<css::sheet::XSpreadsheetDocument> mDocument;
    Clipboard& mClipboard;
    Clock& mClock;
    std::vector<std::unique_ptr<CalcSheet>> mSheets;
    CalcSheet* mActive = nullptr;
    css::uno::Reference<css::sheet::XFormulaParser> mR1C1Parser;
    css::uno::Reference<css::util::XNumberFormats> mNumberFormats;
    QHash<QString, sal_Int32> mFormatKeys;
    QHash<sal_Int32, bool> mGeneralFormats;
    QHash<sal_Int32, QString> mEnglishCodes;
};

} // namespace quorvel::libreoffice
