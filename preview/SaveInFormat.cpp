#include "SaveInFormat.h"

#include "ReplacingCopy.h"
#include "platform/ErrorReport.h"
#include "platform/PrivateFolder.h"

namespace quorvel {

QStringList SaveInFormat(const QString& excelFile, const QString& target, WorkbookFormat format,
                         WorkbookExporter* exporter, FileService& files)
{
    if (format == WorkbookFormat::Xls) {
        CopyFileReplacing(excelFile, target, files);
        return {};
    }
    if (!exporter)
        throw UserFacingError(QStringLiteral("No spreadsheet application is there to write %1 files.").arg(FormatName(format)));
    const PrivateFolder scratch(QStringLiteral("export"));
    if (!scratch.isValid())
        throw UserFacingError(QStringLiteral("Cannot write in the temporary folder: %1.").arg(scratch.problem()));
    const QString exported = scratch.filePath(QStringLiteral("workbook.") + FormatName(format));
    const QStringList losses = exporter->exportWorkbook(excelFile, exported, format);
    CopyFileReplacing(exported, target, files);
    return losses;
}

} // namespace quorvel
