#pragma once

#include "generate/WorkbookFormat.h"
#include "platform/ErrorReport.h"
#include "platform/PrintDialogs.h"

#include <QString>

#include <memory>

namespace quorvel {

// Every failure of a spreadsheet operation; its description is fit to show a user.
class SpreadsheetError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};

// The page setup of one sheet. Margins are in points.
class SpreadsheetPageSetup {
public:
    virtual ~SpreadsheetPageSetup() = default;
    virtual void setPrintArea(const QString& a1Range) = 0;
    virtual void setLeftMargin(double points) = 0;
    virtual void setRightMargin(double points) = 0;
    virtual void setTopMargin(double points) = 0;
    virtual void setBottomMargin(double points) = 0;
    virtual void setHeaderMargin(double points) = 0;
    virtual void setFooterMargin(double points) = 0;
    virtual void setPrintComments(int value) = 0; // -4142: none
    virtual void setOrientation(int value) = 0;   // 1 portrait, 2 landscape
    virtual void setPaperSize(int value) = 0;     // 9: A4
    // Zoom false: the fit-to-pages values decide the scale.
    virtual void setZoom(bool zoom) = 0;
    virtual void setFitToPagesWide(int pages) = 0;
    virtual void setFitToPagesTall(int pages) = 0;
};

class SpreadsheetSheet {
public:
    virtual ~SpreadsheetSheet() = default;
    virtual QString name() const = 0;
    virtual void setName(const QString& name) = 0;
    virtual void select() = 0;
    virtual SpreadsheetPageSetup& pageSetup() = 0;
    // UsedRange.Rows.count and UsedRange.Rows(n).Row (n from 1).
    virtual int usedRangeRowCount() = 0;
    virtual int usedRangeRow(int n) = 0;
    // UsedRange.CopyPicture: the picture of the used range goes to the clipboard.
    virtual void copyUsedRangePicture() = 0;
};

class SpreadsheetWorkbook {
public:
    virtual ~SpreadsheetWorkbook() = default;
    virtual int sheetCount() = 0;
    virtual SpreadsheetSheet& sheet(int n) = 0; // from 1
    virtual SpreadsheetSheet& activeSheet() = 0;
    virtual void saveAs(const QString& path) = 0;
    // SaveAs in another file format (.xlsx) or ExportAsFixedFormat (PDF). Returns what the file
    // cannot carry over, one line each, for a warning; empty when all of it was kept.
    virtual QStringList exportAs(const QString& path, WorkbookFormat format)
    {
        if (format != WorkbookFormat::Xls)
            throw SpreadsheetError(QStringLiteral("This spreadsheet application cannot write %1 files.")
                                       .arg(FormatName(format)));
        saveAs(path);
        return {};
    }
    // PrintOut of the active sheet on the printer the user picks in the print dialog, which opens
    // on the sheet's own paper and orientation; the page is drawn in vector form. False when the
    // user chose not to print.
    virtual bool printOut(PrintDialogs&)
    {
        throw SpreadsheetError(QStringLiteral("This spreadsheet application cannot print."));
    }
    virtual void close() = 0;
};

// One instance of the spreadsheet application. Operations on ranges and cells act on the
// active sheet of the active workbook, as the application's own object model does.
class SpreadsheetApp {
public:
    virtual ~SpreadsheetApp() = default;

    // The default property: the application's name.
    virtual QString name() = 0;

    virtual void setScreenUpdating(bool on) = 0;
    virtual void setDisplayAlerts(bool on) = 0;
    virtual void setEnableEvents(bool on) = 0;
    virtual void setEnableCancelKey(int value) = 0;
    virtual void setCursor(int value) = 0; // 2 wait, -4143 default
    virtual void setVisible(bool visible) = 0;

    // Workbooks.Open: the opened workbook becomes the active one.
    virtual SpreadsheetWorkbook& openWorkbook(const QString& path) = 0;
    virtual int workbookCount() = 0;
    virtual SpreadsheetWorkbook& workbook(int n) = 0; // from 1; the last opened is last

    // Sheets of the active workbook.
    virtual int sheetCount() = 0;
    virtual SpreadsheetSheet& sheet(int n) = 0; // from 1
    virtual SpreadsheetSheet& activeSheet() = 0;

    // Range(address).Select: the top-left cell becomes the active cell.
    virtual void selectRange(const QString& a1Address) = 0;
    // ActiveCell.FormulaR1C1 = text, taken as if typed.
    virtual void setActiveCellFormulaR1C1(const QString& text) = 0;
    virtual void mergeSelection() = 0;
    virtual void setSelectionWrapText(bool wrap) = 0;
    // Widens the columns of the range where a number in the range would show as "###", so that
    // it shows whole; a column whose numbers all show keeps its width exactly.
    virtual void widenColumnsToShowNumbers(const QString& a1Range) = 0;

    virtual double inchesToPoints(double inches) { return inches * 72.0; }

    virtual void quit() = 0;
};

// Creates instances of one spreadsheet application.
class SpreadsheetProvider {
public:
    virtual ~SpreadsheetProvider() = default;
    // A new, hidden instance; throws SpreadsheetError when the application is not installed.
    virtual std::unique_ptr<SpreadsheetApp> createInstance() = 0;
    // An instance that is running already; throws SpreadsheetError when none runs.
    virtual std::unique_ptr<SpreadsheetApp> attachToRunning() = 0;
};

// The name a real instance's default property reads.
inline const QString kSpreadsheetAppName = QStringLiteral("Microsoft Excel");

} // namespace quorvel
