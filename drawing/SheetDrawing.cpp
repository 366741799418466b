/*
 * Draws a laid-out block of cells in four layers over the part of the picture asked for: grid
 * lines, then fills, then text, then borders, each layer painting over the ones before it. The
 * constructor does the work that does not depend on the area: it places every text once and marks
 * which grid line segments merged areas and spilling text hide, in two flag tables indexed by row
 * and column. paint() clips to the area, finds the cells whose pixels or border lines can reach
 * it, and hands that block of cells to each layer.
 */
#include "SheetDrawing.h"

#include "BorderPainter.h"

#include <QPainter>

#include <algorithm>

namespace quorvel::workbook {

namespace {

// Codes outside 1 to 18, including 0, map to NoBrush, so such a fill paints nothing.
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
    // A fill without a drawable pattern leaves the grid lines and anything under the cell showing.
    if (brush == Qt::NoBrush)
        return;
    // A hatch or grey only colours some pixels, so the background colour goes down first and the
    // pattern in the foreground colour goes on top; a solid fill needs only the foreground.
    if (brush != Qt::SolidPattern)
        painter.fillRect(rect, fill.background);
    painter.fillRect(rect, QBrush(fill.foreground, brush));
}

// A border edge is drawn unless it lies inside a merged area.
bool EdgeInsideMerge(const SheetGeometry& geometry, int row, int column, int neighbourRow, int neighbourColumn)
{
    // The neighbour may lie one row or column outside the layout, as for the first or last cell's
    // outer edges.
    const int m = geometry.mergeAt(row, column);
    return m >= 0 && geometry.merges()[m].contains(neighbourRow, neighbourColumn);
}

QColor GapColour(const CellStyle& style)
{
    // Only a solid fill lends its colour to the gap of a double line; patterned and unfilled cells
    // get white.
    return style.fill.pattern == 1 ? style.fill.foreground : QColor(Qt::white);
}

// How far a border line reaches past its grid line: the thickest line is three pixels wide.
constexpr int kBorderReach = 2;

} // namespace

// The members are built in declaration order from mLayout, not from `layout`, which has been moved
// from by then. The vertical table holds columns + 1 lines per row, the horizontal one rows + 1
// lines of columns entries.
SheetDrawing::SheetDrawing(SheetLayout layout)
    : mLayout(std::move(layout))
    , mGeometry(mLayout)
    , mFonts(mLayout)
    , mVerticalHidden(std::size_t(mLayout.rowCount()) * (mLayout.columnCount() + 1), false)
    , mHorizontalHidden(std::size_t(mLayout.rowCount() + 1) * mLayout.columnCount(), false)
{
    // Text placement needs the geometry and the fonts, so it must follow their construction.
    mTexts = PlaceTexts(mLayout, mGeometry, mFonts);

    const int columns = mLayout.columnCount();
    const auto hideVertical = [&](int r, int c) { mVerticalHidden[std::size_t(r) * (columns + 1) + c] = true; };
    // Inside a merge, the vertical lines after its first column and the horizontal lines below its
    // first row are hidden. Rows 2 to 3 by columns 1 to 2, for example, hide the vertical segments
    // at (2, 2) and (3, 2) and the horizontal ones at (3, 1) and (3, 2).
    for (const CellRange& m : mGeometry.merges()) {
        for (int r = m.firstRow; r <= m.lastRow; ++r)
            for (int c = m.firstColumn + 1; c <= m.lastColumn; ++c)
                hideVertical(r, c);
        for (int r = m.firstRow + 1; r <= m.lastRow; ++r)
            for (int c = m.firstColumn; c <= m.lastColumn; ++c)
                mHorizontalHidden[std::size_t(r) * columns + c] = true;
    }
    // Text spilling over its neighbours hides only the vertical lines between the columns it
    // spans.
    for (const TextPlacement& t : mTexts)
        for (int r = t.span.firstRow; r <= t.span.lastRow; ++r)
            for (int c = t.span.firstColumn + 1; c <= t.span.lastColumn; ++c)
                hideVertical(r, c);
}

SheetDrawing::Cells SheetDrawing::cellsReaching(const QRect& area) const
{
    // Growing the area by the border reach plus one pixel takes in cells whose thick or double
    // border lines stray into it from outside. rowAt and columnAt clamp, so the block always lies
    // inside the layout.
    const QRect reach = area.adjusted(-kBorderReach - 1, -kBorderReach - 1, kBorderReach + 1, kBorderReach + 1);
    return {mGeometry.rowAt(reach.top()), mGeometry.rowAt(reach.bottom()), mGeometry.columnAt(reach.left()),
            mGeometry.columnAt(reach.right())};
}

void SheetDrawing::paint(QPainter& painter, const QRect& area) const
{
    // The early return also guarantees rowAt and columnAt never return -1 in cellsReaching.
    const QRect shown = area.intersected(QRect(QPoint(0, 0), size()));
    if (shown.isEmpty() || mLayout.rowCount() == 0 || mLayout.columnCount() == 0)
        return;
    const Cells cells = cellsReaching(shown);
    // The clip and every setting made by the layers are undone by restore(), leaving the caller's
    // painter as it was.
    painter.save();
    painter.setClipRect(shown, Qt::IntersectClip);
    if (mLayout.showGridLines)
        paintGrid(painter, cells);
    paintFills(painter, shown, cells);
    paintTexts(painter, shown);
    paintBorders(painter, cells);
    painter.restore();
}

void SheetDrawing::paintGrid(QPainter& painter, const Cells& cells) const
{
    const int columns = mLayout.columnCount();
    const QColor color = mLayout.gridColor;
    for (int r = cells.firstRow; r <= cells.lastRow; ++r) {
        const int top = mGeometry.rowTop(r);
        const int bottom = mGeometry.rowTop(r + 1);
        // The loop goes to lastColumn + 1 to include the line at the block's right edge. Each
        // segment is one pixel taller than the row so it meets the horizontal line at the
        // crossing.
        for (int c = cells.firstColumn; c <= cells.lastColumn + 1; ++c)
            if (!mVerticalHidden[std::size_t(r) * (columns + 1) + c])
                painter.fillRect(QRect(mGeometry.columnLeft(c), top, 1, bottom - top + 1), color);
    }
    for (int r = cells.firstRow; r <= cells.lastRow + 1; ++r) {
        const int y = mGeometry.rowTop(r);
        for (int c = cells.firstColumn; c <= cells.lastColumn; ++c)
            if (r == mLayout.rowCount() || !mHorizontalHidden[std::size_t(r) * columns + c])
                painter.fillRect(QRect(mGeometry.columnLeft(c), y,
                                       mGeometry.columnLeft(c + 1) - mGeometry.columnLeft(c) + 1, 1),
                                 color);
    }
}

void SheetDrawing::paintFills(QPainter& painter, const QRect& area, const Cells& cells) const
{
    // A merged area whose first cell lies outside those drawn is still filled where it shows.
    for (const CellRange& m : mGeometry.merges()) {
        // The cell loop below fills only merges whose first cell it reaches; merges starting above
        // or left of the block are filled here instead.
        const bool firstCellDrawn = m.firstRow >= cells.firstRow && m.firstColumn >= cells.firstColumn;
        const CellFill& fill = mLayout.styleOf(m.firstRow, m.firstColumn).fill;
        if (!firstCellDrawn && fill.pattern != 0 && mGeometry.outline(m).intersects(area))
            PaintFill(painter, mGeometry.outline(m), fill);
    }
    for (int r = cells.firstRow; r <= cells.lastRow; ++r)
        for (int c = cells.firstColumn; c <= cells.lastColumn; ++c) {
            const CellFill& fill = mLayout.styleOf(r, c).fill;
            // Covered cells are skipped, so a merged area is filled once, with the style of its
            // top-left cell.
            if (fill.pattern != 0 && !mGeometry.isCovered(r, c))
                PaintFill(painter, mGeometry.outline(mGeometry.areaOf(r, c)), fill);
        }
}

void SheetDrawing::paintTexts(QPainter& painter, const QRect& area) const
{
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Each text runs in its own direction; the alignment flags say where it stands.
    painter.setLayoutDirection(Qt::LayoutDirectionAuto);
    for (const TextPlacement& t : mTexts) {
        if (!t.clip.intersects(area))
            continue;
        const LayoutCell& cell = mLayout.cell(t.row, t.column);
        const CellStyle& style = mLayout.styles[cell.style];
        // A shrunk text scales the style's pixel size and rounds down, with at least one pixel; 13
        // px at a scale of 0.75 becomes 9 px.
        if (t.fontScale < 1) {
            QFont smaller = mFonts.font(cell.style);
            smaller.setPixelSize(std::max(1, int(smaller.pixelSize() * t.fontScale)));
            painter.setFont(smaller);
        } else {
            painter.setFont(mFonts.font(cell.style));
        }
        // A valid colour from the number format wins over the font's colour.
        painter.setPen(cell.textColor.isValid() ? cell.textColor : style.font.color);
        // Text that needs no clip is drawn without saving the painter's state.
        if (!t.needsClip) {
            painter.drawText(t.textRect, t.flags, t.text);
            continue;
        }
        painter.save();
        painter.setClipRect(t.clip, Qt::IntersectClip);
        if (t.rotation == 0) {
            painter.drawText(t.textRect, t.flags, t.text);
        } else {
            // The text is rotated about the centre of its rectangle. The rotation is negated
            // because the style counts degrees counterclockwise while Qt's rotate() turns
            // clockwise on a screen whose y axis points down.
            const QPointF centre = QRectF(t.textRect).center();
            painter.translate(centre);
            painter.rotate(-t.rotation);
            painter.drawText(QRectF(t.textRect).translated(-centre), t.flags, t.text);
        }
        painter.restore();
    }
}

void SheetDrawing::paintBorders(QPainter& painter, const Cells& cells) const
{
    const int width = mGeometry.pictureWidth();
    const int height = mGeometry.pictureHeight();
    for (int r = cells.firstRow; r <= cells.lastRow; ++r) {
        const int top = mGeometry.rowTop(r);
        const int bottom = mGeometry.rowTop(r + 1);
        // Hidden rows and columns have zero size and draw no borders.
        if (bottom == top)
            continue;
        // Each cell draws its own four edges, so a shared line may be drawn twice, and the cell
        // painted later in row-major order ends up on top. Vertical lines get the picture's width
        // as their extent, horizontal lines its height.
        for (int c = cells.firstColumn; c <= cells.lastColumn; ++c) {
            const int left = mGeometry.columnLeft(c);
            const int right = mGeometry.columnLeft(c + 1);
            if (right == left)
                continue;
            const CellStyle& style = mLayout.styleOf(r, c);
            const QColor gap = GapColour(style);
            if (style.left.style != BorderStyle::None && !EdgeInsideMerge(mGeometry, r, c, r, c - 1))
                PaintBorderLine(painter, style.left, true, left, top, bottom, gap, width);
            if (style.right.style != BorderStyle::None && !EdgeInsideMerge(mGeometry, r, c, r, c + 1))
                PaintBorderLine(painter, style.right, true, right, top, bottom, gap, width);
            if (style.top.style != BorderStyle::None && !EdgeInsideMerge(mGeometry, r, c, r - 1, c))
                PaintBorderLine(painter, style.top, false, top, left, right, gap, height);
            if (style.bottom.style != BorderStyle::None && !EdgeInsideMerge(mGeometry, r, c, r + 1, c))
                PaintBorderLine(painter, style.bottom, false, bottom, left, right, gap, height);
        }
    }
}

} // namespace quorvel::workbook
