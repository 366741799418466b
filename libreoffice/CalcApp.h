#pragma once

#include "CalcDocument.h"
#include "OfficeConnection.h"
#include "OfficeProcess.h"

#include "generate/SpreadsheetApp.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"

#include <chrono>
#include <memory>
#include <vector>

namespace quorvel::libreoffice {

// One connection to an office of ours, seen through the spreadsheet application's object model.
// An instance that owns its office ends it on quit and, at the latest, on destruction.
class CalcApp final : public SpreadsheetApp {
public:
    CalcApp(OfficeLocation location, std::unique_ptr<OfficeProcess> process,
            std::unique_ptr<OfficeConnection> connection, Clipboard& clipboard, Clock& clock, bool ownsOffice);
    ~CalcApp() override;

    QString name() override;

    void setScreenUpdating(bool on) override;
    void setDisplayAlerts(bool on) override { mDisplayAlerts = on; }
    void setEnableEvents(bool on) override { mEnableEvents = on; }
    void setEnableCancelKey(int value) override { mEnableCancelKey = value; }
    void setCursor(int value) override { mCursor = value; }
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

private:
    void checkRunning() const;
    std::vector<CalcWorkbook*> openWorkbooks() const;
    CalcWorkbook& activeWorkbook();
    void endOffice(std::chrono::milliseconds grace);

    OfficeLocation mLocation;
    std::unique_ptr<OfficeProcess> mProcess;
    std::unique_ptr<OfficeConnection> mConnection;
    Clipboard& mClipboard;
    Clock& mClock;
    bool mOwnsOffice;
    bool mQuit = false;
    // Closed workbooks stay here until the end, so references handed out never dangle.
    std::vector<std::unique_ptr<CalcWorkbook>> mWorkbooks;
    bool mScreenUpdating = true;
    bool mDisplayAlerts = true;
    bool mEnableEvents = true;
    int mEnableCancelKey = 1;
    int mCursor = -4143;
};

} // namespace quorvel::libreoffice
