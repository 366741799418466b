#pragma once

#include "generate/SpreadsheetApp.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"

#include <QString>

#include <memory>

namespace quorvel {

inline const QString kEmbeddedSpreadsheet = QStringLiteral("embedded");
inline const QString kLibreOfficeSpreadsheet = QStringLiteral("libreoffice");

// The spreadsheet application the user chose; throws UserFacingError for an unknown or unavailable one.
// The clock and the random generator serve the volatile functions (NOW, TODAY, RAND).
std::unique_ptr<SpreadsheetProvider> CreateSpreadsheetProvider(const QString& choice, Clipboard& clipboard, Clock& clock,
                                                               RandomSource& random);

} // namespace quorvel
