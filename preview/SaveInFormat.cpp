#include "SaveInFormat.h"

#include "ReplacingCopy.h"
#include "platform/ErrorReport.h"
#include "platform/Files.h"

#include <QTemporaryFile>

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
    QTemporaryFile exported(JoinPath(TemporaryFolder(), QStringLiteral("quorvel-XXXXXX.") + FormatName(format)));
    if (!exported.open())
        throw UserFacingError(QStringLiteral("Cannot write in the temporary folder: %1").arg(exported.errorString()));
    exported.close();
    const QStringList losses = exporter->exportWorkbook(excelFile, exported.fileName(), format);
    CopyFileReplacing(exported.fileName(), target, files);
    return losses;
}

} // namespace quorvel
