#pragma once

#include <QString>

#include <optional>

namespace quorvel::libreoffice {

// The sheet (counted from 0) that was active when the Excel 97-2003 workbook or template at path
// was saved, as its window settings record it; none for other files or when they do not say.
std::optional<int> SavedActiveSheetIndex(const QString& path);

} // namespace quorvel::libreoffice
