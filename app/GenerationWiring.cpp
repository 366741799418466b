/*
 * Builds the spreadsheet report generation for the windows: a spreadsheet provider for the named
 * application, then a generation run and an exporter over it. When any of these throws a
 * UserFacingError, a replacement run keeps the error's description, so start-up and each report
 * attempt report the same reason. GenerationRelay forwards the three generation calls to a target
 * set later, and does nothing while none is set.
 */
#include "GenerationWiring.h"

#include "SpreadsheetChoice.h"

namespace quorvel {

namespace {

// Stands in when no spreadsheet application can be had: start-up says why, and so does every
// attempt to make a workbook.
class GenerationUnavailable final : public ReportGeneration {
public:
    GenerationUnavailable(QString reason, MessageBoxes& messages) : mReason(std::move(reason)), mMessages(messages) {}
    void CheckSpreadsheetInstalled() override { mMessages.notify(mReason); }
    bool CancelForOpenSpreadsheet() override { return false; }
    // Throwing, not notifying, lets the caller handle this the same way as any other failed
    // generation.
    void GenerateReport0() override { throw UserFacingError(mReason); }

private:
    QString mReason;
    MessageBoxes& mMessages;
};

} // namespace

void GenerationRelay::CheckSpreadsheetInstalled()
{
    if (mTarget)
        mTarget->CheckSpreadsheetInstalled();
}

bool GenerationRelay::CancelForOpenSpreadsheet()
{
    // With no target yet, false means the open spreadsheet does not cancel anything.
    return mTarget ? mTarget->CancelForOpenSpreadsheet() : false;
}

void GenerationRelay::GenerateReport0()
{
    if (mTarget)
        mTarget->GenerateReport0();
}

WindowsGeneration::WindowsGeneration(const QString& spreadsheet, Platform& platform, const GiftList& lists,
                                     MainWindowPort& mainWindow, PreviewPort& preview)
{
    try {
        mSpreadsheets = CreateSpreadsheetProvider(spreadsheet, platform.clipboard, platform.clock, platform.random);
        mRun = std::make_unique<GenerationRun>(*mSpreadsheets, platform, lists, mainWindow, preview);
        mExporter = std::make_unique<SpreadsheetExporter>(*mSpreadsheets);
    } catch (const UserFacingError& error) {
        // Only UserFacingError is caught. The exporter is made last, so mExporter stays null in
        // every caught case and exporter() gives null.
        mRun = std::make_unique<GenerationUnavailable>(error.description(), platform.messages);
    }
}

WindowsGeneration::~WindowsGeneration() = default;

} // namespace quorvel
