#pragma once

#include "generate/WorkbookExport.h"
#include "generate/WorkbookFormat.h"
#include "platform/FileService.h"

#include <QString>
#include <QStringList>

namespace quorvel {

// Puts the generated workbook at target in the format chosen: the .xls byte for byte, the
// others written by the exporter first and then put in place the same way, so a failure leaves
// an existing target as it was. Returns what the target cannot carry over. Throws
// UserFacingError on failure (also when no exporter is there for another format).
QStringList SaveInFormat(const QString& excelFile, const QString& target, WorkbookFormat format,
                         WorkbookExporter* exporter, FileService& files = SystemFiles());

} // namespace quorvel
