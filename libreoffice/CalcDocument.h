#pragma once

#include "CalcCellInput.h"
#include "CalcPageSetup.h"
#include "CellAddress.h"
#include "UnoSupport.h"

#include "generate/SpreadsheetApp.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quorvel::libreoffice {

class CalcWorkbook;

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
    void writeTyped(const css::uno::Reference<css::table::XCell>& cell, const QString& text)
    {
        mInput.writeTyped(cell, text);
    }
    const css::uno::Reference<css::sheet::XSpreadsheetDocument>& document() const;
    // Every formula's result up to date and sums in the currency of what they add.
    void settleFormulas();
    Clipboard& clipboard() { return mClipboard; }

private:
    // storeToURL with the filter into a file beside path, renamed over it once written.
    void store(const QString& path, const char* filter, const QString& suffix,
               const css::uno::Sequence<css::beans::PropertyValue>& settings = {});
    CalcSheet& wrap(const css::uno::Reference<css::sheet::XSpreadsheet>& sheet);
    void keepTextResultsOfFormulas();

    css::uno::Reference<css::sheet::XSpreadsheetDocument> mDocument;
    Clipboard& mClipboard;
    CalcCellInput mInput;
    std::vector<std::unique_ptr<CalcSheet>> mSheets;
    CalcSheet* mActive = nullptr;
};

} // namespace quorvel::libreoffice
