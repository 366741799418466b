#include "WorkbookExport.h"

#include "SheetPicture.h"

namespace quorvel {

QStringList SpreadsheetExporter::exportWorkbook(const QString& source, const QString& target, WorkbookFormat format)
{
    std::unique_ptr<SpreadsheetApp> app = OpenWorkbookInNewInstance(mSpreadsheets, source);
    QStringList losses;
    try {
        losses = app->workbook(app->workbookCount()).exportAs(target, format);
    } catch (...) {
        try {
            app->quit();
        } catch (...) {
        }
        throw;
    }
    app->quit();
    return losses;
}

QString LossesWarning(const QString& path, const QStringList& losses)
{
    return QStringLiteral("%1 was saved without what this format cannot hold:\n- %2")
        .arg(path, losses.join(QStringLiteral("\n- ")));
}

} // namespace quorvel
