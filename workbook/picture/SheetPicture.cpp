#include "SheetPicture.h"

#include "BorderPainter.h"
#include "SheetGeometry.h"
#include "StyleFonts.h"
#include "TextPlacement.h"

#include "platform/ErrorReport.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace quorvel::workbook {

namespace {

Qt::BrushStyle PatternBrush(std::uint8_t pattern)
{
    switch (pattern) {
    case 1:
        return Qt::SolidPattern;
    case 2:
        return Qt::Dense4Pattern; // 50 % grey
    case 3:
        return Qt::Dense3Pattern; // 75 % grey
    case 4:
        return Qt::Dense5Pattern; // 25 % grey
    case 5:
    case 11:
        return Qt::HorPattern;
    case 6:
    case 12:
        return Qt::VerPattern;
    case 7:
    case 13:
        return Qt::FDiagPattern;
    case 8:
    case 14:
        return Qt::BDiagPattern;
    case 9:
    case 15:
        return Qt::CrossPattern;
    case 10:
    case 16:
        return Qt::DiagCrossPattern;
    case 17:
        return Qt::Dense6Pattern; // 12.5 % grey
    case 18:
        return Qt::Dense7Pattern; // 6.25 % grey
    default:
        return Qt::NoBrush;
    }
}

void PaintFill(QPainter& painter, const QRect& rect, const CellFill& fill)
{
    const Qt::BrushStyle brush = PatternBrush(fill.pattern);
    if (brush == Qt::NoBrush)
        return;
    if (brush != Qt::SolidPattern)
        painter.fillRect(rect, fill.background);
    painter.fillRect(rect, QBrush(fill.foreground, brush));
}

// Which grid line segments are hidden: inside merged areas and under text spilling over.
class GridMask {
public:
    GridMask(int rows, int columns)
        : mColumns(columns)
        , mVertical(std::size_t(rows) * (columns + 1), false)
        , mHorizontal(std::size_t(rows + 1) * columns, false)
    {
    }
    // The vertical line left of `column` in `row`.
    void hideVertical(int row, int column) { mVertical[std::size_t(row) * (mColumns + 1) + column] = true; }
    bool verticalHidden(int row, int column) const { return mVertical[std::size_t(row) * (mColumns + 1) + column]; }
    // The horizontal line above `row` in `column`.
    void hideHorizontal(int row, int column) { mHorizontal[std::size_t(row) * mColumns + column] = true; }
    bool horizontalHidden(int row, int column) const { return mHorizontal[std::size_t(row) * mColumns + column]; }

private:
    int mColumns;
    std::vector<bool> mVertical;
    std::vector<bool> mHorizontal;
};

void PaintGrid(QPainter& painter, const SheetLayout& layout, const SheetGeometry& geometry,
               const std::vector<TextPlacement>& texts)
{
    GridMask mask(layout.rowCount(), layout.columnCount());
    for (const CellRange& m : geometry.merges()) {
        for (int r = m.firstRow; r <= m.lastRow; ++r)
            for (int c = m.firstColumn + 1; c <= m.lastColumn; ++c)
                mask.hideVertical(r, c);
        for (int r = m.firstRow + 1; r <= m.lastRow; ++r)
            for (int c = m.firstColumn; c <= m.lastColumn; ++c)
                mask.hideHorizontal(r, c);
    }
    for (const TextPlacement& t : texts)
        for (int r = t.span.firstRow; r <= t.span.lastRow; ++r)
            for (int c = t.span.firstColumn + 1; c <= t.span.lastColumn; ++c)
                mask.hideVertical(r, c);

    const QColor color = layout.gridColor;
    for (int r = 0; r < layout.rowCount(); ++r) {
        const int top = geometry.rowTop(r);
        const int bottom = geometry.rowTop(r + 1);
        for (int c = 0; c <= layout.columnCount(); ++c)
            if (!mask.verticalHidden(r, c))
                painter.fillRect(QRect(geometry.columnLeft(c), top, 1, bottom - top + 1), color);
    }
    for (int r = 0; r <= layout.rowCount(); ++r) {
        const int y = geometry.rowTop(r);
        for (int c = 0; c < layout.columnCount(); ++c)
            if (r == layout.rowCount() || !mask.horizontalHidden(r, c))
                painter.fillRect(QRect(geometry.columnLeft(c), y, geometry.columnLeft(c + 1) - geometry.columnLeft(c) + 1, 1),
                                 color);
    }
}

void PaintFills(QPainter& painter, const SheetLayout& layout, const SheetGeometry& geometry)
{
    for (int r = 0; r < layout.rowCount(); ++r)
        for (int c = 0; c < layout.columnCount(); ++c) {
            const CellFill& fill = layout.styleOf(r, c).fill;
            if (fill.pattern != 0 && !geometry.isCovered(r, c))
                PaintFill(painter, geometry.outline(geometry.areaOf(r, c)), fill);
        }
}

void PaintTexts(QPainter& painter, const SheetLayout& layout, const std::vector<TextPlacement>& texts,
                StyleFonts& fonts)
{
    for (const TextPlacement& t : texts) {
        const LayoutCell& cell = layout.cell(t.row, t.column);
        const CellStyle& style = layout.styles[cell.style];
        if (t.fontScale < 1) {
            QFont smaller = fonts.font(cell.style);
            smaller.setPixelSize(std::max(1, int(smaller.pixelSize() * t.fontScale)));
            painter.setFont(smaller);
        } else {
            painter.setFont(fonts.font(cell.style));
        }
        painter.setPen(cell.textColor.isValid() ? cell.textColor : style.font.color);
        painter.setClipRect(t.clip);
        if (t.rotation == 0) {
            painter.drawText(t.textRect, t.flags, t.text);
            continue;
        }
        painter.save();
        const QPointF centre = QRectF(t.textRect).center();
        painter.translate(centre);
        painter.rotate(-t.rotation);
        painter.drawText(QRectF(t.textRect).translated(-centre), t.flags, t.text);
        painter.restore();
    }
    painter.setClipping(false);
}

// A border edge is drawn unless it lies inside a merged area.
bool EdgeInsideMerge(const SheetGeometry& geometry, int row, int column, int neighbourRow, int neighbourColumn)
{
    const int m = geometry.mergeAt(row, column);
    return m >= 0 && geometry.merges()[m].contains(neighbourRow, neighbourColumn);
}

QColor GapColour(const CellStyle& style)
{
    return style.fill.pattern == 1 ? style.fill.foreground : QColor(Qt::white);
}

void PaintBorders(QPainter& painter, const SheetLayout& layout, const SheetGeometry& geometry)
{
    const int width = geometry.pictureWidth();
    const int height = geometry.pictureHeight();
    for (int r = 0; r < layout.rowCount(); ++r) {
        const int top = geometry.rowTop(r);
        const int bottom = geometry.rowTop(r + 1);
        if (bottom == top)
            continue;
        for (int c = 0; c < layout.columnCount(); ++c) {
            const int left = geometry.columnLeft(c);
            const int right = geometry.columnLeft(c + 1);
            if (right == left)
                continue;
            const CellStyle& style = layout.styleOf(r, c);
            const QColor gap = GapColour(style);
            if (style.left.style != BorderStyle::None && !EdgeInsideMerge(geometry, r, c, r, c - 1))
                PaintBorderLine(painter, style.left, true, left, top, bottom, gap, width);
            if (style.right.style != BorderStyle::None && !EdgeInsideMerge(geometry, r, c, r, c + 1))
                PaintBorderLine(painter, style.right, true, right, top, bottom, gap, width);
            if (style.top.style != BorderStyle::None && !EdgeInsideMerge(geometry, r, c, r - 1, c))
                PaintBorderLine(painter, style.top, false, top, left, right, gap, height);
            if (style.bottom.style != BorderStyle::None && !EdgeInsideMerge(geometry, r, c, r + 1, c))
                PaintBorderLine(painter, style.bottom, false, bottom, left, right, gap, height);
        }
    }
}

} // namespace

QString PictureTooLarge(const QString& sheetName, long long width, long long height)
{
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

QImage RenderSheetPicture(const SheetLayout& layout)
{
    const SheetGeometry geometry(layout);
    if (geometry.pictureWidth() > kMaxPictureSide || geometry.pictureHeight() > kMaxPictureSide
        || (long long)geometry.pictureWidth() * geometry.pictureHeight() > kMaxPictureArea)
        throw UserFacingError(PictureTooLarge(QString(), geometry.pictureWidth(), geometry.pictureHeight()));

    QImage image(geometry.pictureWidth(), geometry.pictureHeight(), QImage::Format_RGB32);
    if (image.isNull())
        throw UserFacingError(QStringLiteral("There is not enough memory for the picture of the used range."));
    constexpr int kDotsPerMeterAt96Dpi = 3780;
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    image.fill(Qt::white);

    StyleFonts fonts(layout);
    const std::vector<TextPlacement> texts = PlaceTexts(layout, geometry, fonts);

    QPainter painter(&image);
    if (layout.showGridLines)
        PaintGrid(painter, layout, geometry, texts);
    PaintFills(painter, layout, geometry);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PaintTexts(painter, layout, texts, fonts);
    PaintBorders(painter, layout, geometry);
    painter.end();
    return image;
}

} // namespace quorvel::workbook
