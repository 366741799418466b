#pragma once

#include "generate/SpreadsheetApp.h"
#include "platform/Clipboard.h"

#include <QImage>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <memory>
#include <vector>

namespace quorvel::test {

// A spreadsheet application that records every call as a line of text ("selectRange $A3:$A3")
// and fails the operations it is told to. Workbooks are saved as small files so the run finds them.
class RecordingSpreadsheet final : public SpreadsheetProvider {
public:
    explicit RecordingSpreadsheet(Clipboard& clipboard) : mClipboard(clipboard) {}

    std::unique_ptr<SpreadsheetApp> createInstance() override;
    std::unique_ptr<SpreadsheetApp> attachToRunning() override;

    // Throws SpreadsheetError("<operation> failed") from these operations (by their recorded name).
    QSet<QString> failing;
    // Fails the nth call (from 1) of an operation only.
    QString failOnceOperation;
    int failOnceAt = 0;
    bool running = false;     // attachToRunning finds an instance
    bool installed = true;    // createInstance works
    int lastUsedRow = 25;     // UsedRange ends here
    QImage picture = QImage(40, 20, QImage::Format_RGB32);
    // Put on the clipboard beside the picture when set, as a metafile would be.
    std::shared_ptr<const ScalablePicture> drawing;

    QStringList calls;
    // The page setup the calls have left, by property ("PaperSize" -> "9").
    QMap<QString, QString> page;
    int instancesCreated = 0;
    int instancesAlive = 0;

    void record(const QString& call);
    Clipboard& clipboard() { return mClipboard; }

private:
    Clipboard& mClipboard;
    QHash<QString, int> mCounts;
};

} // namespace quorvel::test
