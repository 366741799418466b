#include "SheetPicture.h"

#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace quorvel {

std::unique_ptr<SpreadsheetApp> OpenWorkbookInNewInstance(SpreadsheetProvider& spreadsheets, const QString& path)
{
    std::unique_ptr<SpreadsheetApp> app = spreadsheets.createInstance();
    if (!app)
        throw SpreadsheetError(QStringLiteral("The spreadsheet application could not be started."));
    app->openWorkbook(path);
    return app;
}

std::optional<QByteArray> SheetPictureBytes(SpreadsheetWorkbook& workbook, Clipboard& clipboard, const QString& path)
{
    SpreadsheetSheet& sheet = workbook.activeSheet();
    const int lastRow = sheet.usedRangeRow(sheet.usedRangeRowCount());
    if (lastRow <= 1)
        return std::nullopt;
    sheet.copyUsedRangePicture();
    const QImage picture = clipboard.image();
    if (picture.isNull())
        throw SpreadsheetError(QStringLiteral("The clipboard holds no picture of the sheet."));
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.isEmpty() ? QByteArray("bmp") : format);
    if (!writer.write(picture))
        throw SpreadsheetError(QStringLiteral("The sheet picture could not be written to %1: %2")
                                   .arg(path, writer.errorString()));
    return encoded;
}

bool SaveSheetPicture(SpreadsheetWorkbook& workbook, Clipboard& clipboard, const QString& path, FileService& files)
{
    const std::optional<QByteArray> encoded = SheetPictureBytes(workbook, clipboard, path);
    if (!encoded)
        return false;
    // Beside the target and renamed into place: a failure leaves no torn picture.
    if (const FileWriteResult written = WriteFileAtomically(path, *encoded, files); !written)
        throw SpreadsheetError(written.error);
    return true;
}

} // namespace quorvel
