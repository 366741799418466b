/*
 * Renders a sheet drawing into a white RGB32 image at the drawing's own pixel size. Sizes over
 * kMaxPictureSide along a side or kMaxPictureArea in all are refused with a message from
 * PictureTooLarge. The layout overload wraps the layout in a SheetDrawing first.
 */
#include "SheetPicture.h"

#include "platform/ErrorReport.h"

#include <QPainter>

namespace quorvel::workbook {

QString PictureTooLarge(const QString& sheetName, long long width, long long height)
{
    // RenderSheetPicture passes an empty name, so its refusal uses the general wording.
    const QString range = sheetName.isEmpty() ? QStringLiteral("The used range")
                                              : QStringLiteral("The used range of sheet \"%1\"").arg(sheetName);
    return QStringLiteral("%1 is too large for a picture (%2 x %3 pixels; at most %4 pixels along a side and "
                          "%5 million in all are drawn).")
        .arg(range)
        .arg(width)
        .arg(height)
        .arg(kMaxPictureSide)
        .arg(kMaxPictureArea / 1'000'000);
}

QImage RenderSheetPicture(const SheetDrawing& drawing)
{
    const QSize size = drawing.size();
    // The area is multiplied in long long, since 32767 x 32767 overflows int; both checks run
    // before any pixels are allocated.
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
        || (long long)size.width() * size.height() > kMaxPictureArea)
        throw UserFacingError(PictureTooLarge(QString(), size.width(), size.height()));

    QImage image(size, QImage::Format_RGB32);
    // A null image means the pixel buffer could not be allocated.
    if (image.isNull())
        throw UserFacingError(QStringLiteral("There is not enough memory for the picture of the used range."));
    // 96 dpi is 96 / 0.0254 = 3779.5 dots per metre, rounded to 3780.
    constexpr int kDotsPerMeterAt96Dpi = 3780;
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawing.paint(painter);
    return image;
}

QImage RenderSheetPicture(const SheetLayout& layout)
{
    return RenderSheetPicture(SheetDrawing(layout));
}

} // namespace quorvel::workbook
