#pragma once

#include "generate/SpreadsheetApp.h"
#include "platform/Clipboard.h"
#include "platform/FileService.h"

#include <QString>

namespace quorvel {

// A new instance with the workbook at path open in it.
std::unique_ptr<SpreadsheetApp> OpenWorkbookInNewInstance(SpreadsheetProvider& spreadsheets, const QString& path);

// Copies the picture of the active sheet's used range and writes it to path as an image file
// (the extension decides the format), whole or not at all. Writes nothing when the used range
// ends in row 1. Returns whether a picture was written.
bool SaveSheetPicture(SpreadsheetWorkbook& workbook, Clipboard& clipboard, const QString& path,
                      FileService& files = SystemFiles());

} // namespace quorvel
