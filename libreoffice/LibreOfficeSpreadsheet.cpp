#include "LibreOfficeSpreadsheet.h"

#include "CalcApp.h"
#include "OfficeConnection.h"
#include "OfficeProcess.h"

#include <QDir>
#include <QStandardPaths>

#include <chrono>
#include <thread>

namespace quorvel {

using namespace std::chrono_literals;
using libreoffice::CalcApp;
using libreoffice::OfficeConnection;
using libreoffice::OfficeLocation;
using libreoffice::OfficeProcess;

namespace {

OfficeLocation locationOf(const LibreOfficeOptions& options)
{
    return OfficeLocation{options.programDir, options.profileDir};
}

SpreadsheetError notInstalled(const OfficeLocation& location)
{
    return SpreadsheetError(QStringLiteral("LibreOffice is not installed on this computer (%1 is missing).")
                                .arg(location.sofficePath()));
}

} // namespace

LibreOfficeSpreadsheetProvider::LibreOfficeSpreadsheetProvider(Clipboard& clipboard, Clock& clock, LibreOfficeOptions options)
    : mClipboard(clipboard), mClock(clock), mOptions(std::move(options))
{
    if (mOptions.programDir.isEmpty())
        mOptions.programDir = QStringLiteral(QUORVEL_LIBREOFFICE_PROGRAM_DIR);
    if (mOptions.profileDir.isEmpty()) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        mOptions.profileDir = QDir(cache.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache") : cache)
                                  .filePath(QStringLiteral("quorvel/lo-profile"));
    }
}

bool LibreOfficeSpreadsheetProvider::isInstalled() const
{
    return locationOf(mOptions).isInstalled();
}

std::unique_ptr<SpreadsheetApp> LibreOfficeSpreadsheetProvider::createInstance()
{
    const OfficeLocation location = locationOf(mOptions);
    if (!location.isInstalled())
        throw notInstalled(location);
    std::unique_ptr<OfficeProcess> process = OfficeProcess::start(location);
    // The office takes about a second to listen; a second start on our profile hands over to an
    // office of ours that runs already, and its launcher leaves at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(mOptions.startTimeoutMs);
    while (true) {
        if (auto connection = OfficeConnection::tryConnect(location.programDir, location.pipeName()))
            return std::make_unique<CalcApp>(location, std::move(process), std::move(connection), mClipboard, mClock, true);
        if (process->launcherEnded() && process->launcherExitCode() != 0) {
            const int code = process->launcherExitCode();
            process->end(0ms);
            throw SpreadsheetError(QStringLiteral("LibreOffice ended while starting (exit code %1).").arg(code));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            process->end(0ms);
            throw SpreadsheetError(QStringLiteral("LibreOffice did not answer within %1 seconds of its start.")
                                       .arg(mOptions.startTimeoutMs / 1000.0));
        }
        std::this_thread::sleep_for(50ms);
    }
}

std::unique_ptr<SpreadsheetApp> LibreOfficeSpreadsheetProvider::attachToRunning()
{
    const OfficeLocation location = locationOf(mOptions);
    if (!location.isInstalled())
        throw notInstalled(location);
    auto connection = OfficeConnection::tryConnect(location.programDir, location.pipeName());
    if (!connection)
        throw SpreadsheetError(QStringLiteral("No LibreOffice of this program is running."));
    return std::make_unique<CalcApp>(location, nullptr, std::move(connection), mClipboard, mClock, false);
}

} // namespace quorvel
