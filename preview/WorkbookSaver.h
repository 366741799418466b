#pragma once

#include "generate/WorkbookExport.h"
#include "platform/FileDialogs.h"
#include "platform/FileService.h"
#include "platform/MessageBoxes.h"

#include <QString>

namespace quorvel {

// "Save Results To Excel File": asks for a target, confirms an overwrite and copies the
// temporary workbook there, or writes it as .xlsx or PDF when the name or filter says so. A guarded procedure: every failing step is reported with its number
// and the run goes on; every run ends with "Done.".
class WorkbookSaver {
public:
    static inline const QString kDialogTitle = QStringLiteral("Save File");
    static inline const QString kDone = QStringLiteral("Done.");

    WorkbookSaver(FileDialogs& dialogs, MessageBoxes& messages, FileService& files = SystemFiles())
        : mDialogs(dialogs), mMessages(messages), mFiles(files)
    {
    }

    // PushButton6_Click for the temporary workbook at excelFile.
    void SaveResults(const QString& excelFile);
    // What writes the other formats; without it only .xls is saved.
    void setExporter(WorkbookExporter* exporter) { mExporter = exporter; }

    static QString OverwriteQuestion(const QString& path);
    static QString OwnPathRefusal(const QString& path);

private:
    FileDialogs& mDialogs;
    MessageBoxes& mMessages;
    FileService& mFiles;
    WorkbookExporter* mExporter = nullptr;
};

} // namespace quorvel
