#include "SheetPicture.h"

#include "platform/ErrorReport.h"

#include <QPainter>

namespace quorvel::workbook {

QImage RenderSheetPicture(const SheetDrawing& drawing)
{
    const QSize size = drawing.size();
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        throw UserFacingError(QStringLiteral("The used range is too large for a picture (%1 x %2 pixels).")
                                  .arg(size.width())
                                  .arg(size.height()));

    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw UserFacingError(QStringLiteral("There is not enough memory for the picture of the used range."));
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
