#pragma once

#include "generate/SpreadsheetApp.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"

#include <QString>

#include <memory>

namespace quorvel {

// Where our LibreOffice lives and how long it may take to answer.
struct LibreOfficeOptions {
    QString programDir; // LibreOffice's program folder; empty: the installation the build found
    QString profileDir; // our private user profile; empty: <user cache>/quorvel/lo-profile
    int startTimeoutMs = 30000;
};

// LibreOffice Calc as the spreadsheet application, driven through UNO. Every instance runs in a
// headless, hidden office on a profile of ours, so the user's own office is never touched;
// an instance ends its office on Quit and, at the latest, when it is destroyed.
class LibreOfficeSpreadsheetProvider final : public SpreadsheetProvider {
public:
    // The clock gives the year of dates typed without one.
    LibreOfficeSpreadsheetProvider(Clipboard& clipboard, Clock& clock, LibreOfficeOptions options = {});

    // Starts an office and connects to it; throws SpreadsheetError when LibreOffice is not
    // installed, cannot start or does not answer in time.
    std::unique_ptr<SpreadsheetApp> createInstance() override;
    // Connects to an office of ours that runs; throws SpreadsheetError when none does.
    std::unique_ptr<SpreadsheetApp> attachToRunning() override;

    bool isInstalled() const;
    QString programDir() const { return mOptions.programDir; }
    QString profileDir() const { return mOptions.profileDir; }

private:
    Clipboard& mClipboard;
    Clock& mClock;
    LibreOfficeOptions mOptions;
};

} // namespace quorvel
