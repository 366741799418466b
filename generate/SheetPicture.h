#pragma once

#include "generate/SpreadsheetApp.h"
#include "platform/Clipboard.h"
#include "platform/FileService.h"

#include <QString>

#include <optional>

namespace quorvel {

// A new instance with the workbook at path open in it.
std::unique_ptr<SpreadsheetApp> OpenWorkbookInNewInstance(SpreadsheetProvider& spreadsheets, const QString& path);

// Copies the picture of the active sheet's used range and writes it to path as an image file
// (the extension decides the format), whole or not at all. Writes nothing when the used range
// ends in row 1. Returns whether a picture was written.
bool SaveSheetPicture(SpreadsheetWorkbook& workbook, Clipboard& clipboard, const QString& path,
                      FileService& files = SystemFiles());

// The same picture as the bytes of an image file of path's format, not yet written; nullopt when
// the used range ends in row 1.
std::optional<QByteArray> SheetPictureBytes(SpreadsheetWorkbook& workbook, Clipboard& clipboard, const QString& path);

} // namespace quorvel
