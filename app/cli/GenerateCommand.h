#pragma once

#include "generate/SpreadsheetApp.h"
#include "platform/Clipboard.h"
#include "platform/FileService.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <QTextStream>

namespace quorvel {

struct GenerateOptions {
    QString listPath;     // JSON lists; empty: the stored lists
    QString outputPath;   // the workbook to write
    QString templatePath; // empty: xmas.xlt in the program folder
    QString picturePath;  // empty: no picture
    QString format;       // xls, xlsx or pdf; empty: the output's extension decides
    bool leftToBuy = false; // only the entries still to buy (Idea or Ordered)
};

// quorvel generate: the steps of a generation run without windows, writing the workbook as
// .xls, .xlsx or PDF. On any failure: a message, a non-zero exit, and no new output file (an
// existing one stays as it was). The picture is written through files; what an .xlsx cannot
// carry over is listed as a warning.
int GenerateCommand(const GenerateOptions& options, SpreadsheetProvider& spreadsheets, Clipboard& clipboard,
                    SettingsStore& store, QTextStream& err, FileService& files = SystemFiles());

} // namespace quorvel
