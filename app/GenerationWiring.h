#pragma once

#include "generate/GenerationRun.h"
#include "generate/WorkbookExport.h"

#include <QString>

#include <memory>

namespace quorvel {

// Forwards to the generation run, which can only be made once the main window exists.
class GenerationRelay final : public ReportGeneration {
public:
    void setTarget(ReportGeneration* target) { mTarget = target; }
    void CheckSpreadsheetInstalled() override;
    bool CancelForOpenSpreadsheet() override;
    void GenerateReport0() override;

private:
    ReportGeneration* mTarget = nullptr;
};

// The generation run of the windows and what it works on.
class WindowsGeneration {
public:
    // spreadsheet: the spreadsheet application's name as the command line takes it.
    WindowsGeneration(const QString& spreadsheet, Platform& platform, const GiftList& lists,
                      MainWindowPort& mainWindow, PreviewPort& preview);
    ~WindowsGeneration();
    ReportGeneration& run() { return *mRun; }
    // Writes .xlsx and PDF copies through the same application; null when it is unavailable.
    WorkbookExporter* exporter() { return mExporter.get(); }

private:
    std::unique_ptr<SpreadsheetProvider> mSpreadsheets;
    std::unique_ptr<WorkbookExporter> mExporter;
    std::unique_ptr<ReportGeneration> mRun;
};

} // namespace quorvel
