#pragma once

#include "generate/SpreadsheetApp.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "biff/CompoundFile.h"
#include "biff/Model.h"

#include <QLocale>

#include <functional>

#include <memory>
#include <vector>

namespace quorvel::workbook {

class EmbeddedSpreadsheetApp;
class EmbeddedWorkbook;

class EmbeddedPageSetup final : public SpreadsheetPageSetup {
public:
    EmbeddedPageSetup(EmbeddedWorkbook& book, int sheetIndex) : mBook(book), mSheetIndex(sheetIndex) {}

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
    Sheet& sheet();
    // The page setup, for a change to what `record` stores: the record gets its place so the
    // change is saved.
    PageSetup& change(std::uint16_t record);
    // Throws SpreadsheetError once the application has quit, and the refusal when not valid.
    void check(bool valid, const QString& refusal);
    void margin(std::uint16_t id, double points, const char* member);
    void fitToPages(int pages, std::uint16_t PrintSetup::*count);
    EmbeddedWorkbook& mBook;
    int mSheetIndex;
};

class EmbeddedSheet final : public SpreadsheetSheet {
public:
    EmbeddedSheet(EmbeddedWorkbook& book, int index) : mBook(book), mIndex(index), mPageSetup(book, index) {}

    QString name() const override;
    void setName(const QString& name) override;
    void select() override;
    SpreadsheetPageSetup& pageSetup() override;
    int usedRangeRowCount() override;
    int usedRangeRow(int n) override;
    void copyUsedRangePicture() override;

    // The selection and its active cell (its top-left cell); A1 until something is selected.
    SheetRange selection() const { return model().selection.value_or(SheetRange{}); }
    Sheet& model();
    const Sheet& model() const;

private:
    SheetRange usedRange() const;
    EmbeddedWorkbook& mBook;
    int mIndex;
    EmbeddedPageSetup mPageSetup;
};

class EmbeddedWorkbook final : public SpreadsheetWorkbook {
public:
    // Opens the workbook at path; throws SpreadsheetError naming the file when it cannot.
    EmbeddedWorkbook(EmbeddedSpreadsheetApp& app, const QString& path);

    int sheetCount() override;
    SpreadsheetSheet& sheet(int n) override;
    SpreadsheetSheet& activeSheet() override;
    void saveAs(const QString& path) override;
    QStringList exportAs(const QString& path, WorkbookFormat format) override;
    bool printOut(PrintDialogs& dialogs) override;
    void close() override;

    bool isOpen() const { return mOpen; }
    Workbook& model();
    EmbeddedSheet& embeddedSheet(int n); // from 1
    EmbeddedSheet& activeEmbeddedSheet();
    EmbeddedSpreadsheetApp& app() { return mApp; }
    const QString& path() const { return mPath; }

private:
    static SpreadsheetError saveRefusal(const QString& path, const QString& reason);
    // Refuses, before anything is written, a target that cannot be a file: no name, a folder
    // that does not exist, or a folder of that name.
    static void checkSaveTarget(const QString& path);
    bool hasMacroProject() const;

    EmbeddedSpreadsheetApp& mApp;
    QString mPath;
    CompoundFile mFile; // the other streams of the file, written back on saving
    std::unique_ptr<Workbook> mModel;
    std::vector<std::unique_ptr<EmbeddedSheet>> mSheets;
    bool mOpen = true;
};

// The embedded spreadsheet application: it keeps workbooks in memory, applies the operations
// to them and writes genuine Excel 97-2003 files.
class EmbeddedSpreadsheetApp final : public SpreadsheetApp {
public:
    // Workbooks are saved through files (where tests make disks fill up).
    EmbeddedSpreadsheetApp(Clipboard& clipboard, Clock& clock, RandomSource& random, FileService& files = SystemFiles());

    QString name() override;
    void setScreenUpdating(bool on) override;
    void setDisplayAlerts(bool on) override;
    void setEnableEvents(bool on) override;
    void setEnableCancelKey(int value) override;
    void setCursor(int value) override;
    void setVisible(bool visible) override;

    SpreadsheetWorkbook& openWorkbook(const QString& path) override;
    int workbookCount() override;
    SpreadsheetWorkbook& workbook(int n) override;

    int sheetCount() override;
    SpreadsheetSheet& sheet(int n) override;
    SpreadsheetSheet& activeSheet() override;

    void selectRange(const QString& a1Address) override;
    void setActiveCellFormulaR1C1(const QString& text) override;
    void mergeSelection() override;
    void setSelectionWrapText(bool wrap) override;
    void widenColumnsToShowNumbers(const QString& a1Range) override;

    void quit() override;

    Clipboard& clipboard() { return mClipboard; }
    FileService& files() { return mFiles; }
    const QLocale& locale() const { return mLocale; }
    // Brings every formula up to date, the volatile ones (NOW, TODAY, RAND) from the clock and
    // the random generator; with volatile false they keep the values they were saved with.
    // Sums in dollars of costs in the locale's currency then show that currency.
    void recalculate(Workbook& book, bool volatileToo);
    // Throws SpreadsheetError once the application has quit.
    void checkRunning() const;
    void workbookClosed(EmbeddedWorkbook& book);

private:
    EmbeddedWorkbook& activeWorkbook();
    EmbeddedSheet& activeEmbeddedSheet();

    Clipboard& mClipboard;
    Clock& mClock;
    RandomSource& mRandom;
    FileService& mFiles;
    QLocale mLocale; // the user's regional settings, read once when the instance starts
    std::vector<std::unique_ptr<EmbeddedWorkbook>> mAll; // kept alive for references callers hold
    std::vector<EmbeddedWorkbook*> mOpen;                 // Workbooks, in the order opened
    bool mQuit = false;
};

// Hands out embedded applications: always "installed", never already running.
class EmbeddedSpreadsheetProvider final : public SpreadsheetProvider {
public:
    // With the system's clock and a generator of its own.
    explicit EmbeddedSpreadsheetProvider(Clipboard& clipboard, FileService& files = SystemFiles())
        : mClipboard(clipboard), mClock(mSystemClock), mRandom(mOwnRandom), mFiles(files)
    {
    }
    EmbeddedSpreadsheetProvider(Clipboard& clipboard, Clock& clock, RandomSource& random,
                                FileService& files = SystemFiles())
        : mClipboard(clipboard), mClock(clock), mRandom(random), mFiles(files)
    {
    }
    std::unique_ptr<SpreadsheetApp> createInstance() override;
    std::unique_ptr<SpreadsheetApp> attachToRunning() override;

private:
    SystemClock mSystemClock;
    StdRandomSource mOwnRandom;
    Clipboard& mClipboard;
    Clock& mClock;
    RandomSource& mRandom;
    FileService& mFiles;
};

} // namespace quorvel::workbook
