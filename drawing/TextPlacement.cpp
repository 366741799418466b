#include "TextPlacement.h"

#include "VisibleText.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace quorvel::workbook {

namespace {

using Kind = CellValue::Kind;

bool IsFree(const SheetLayout& layout, const SheetGeometry& geometry, int row, int column)
{
    return column >= 0 && column < layout.columnCount() && geometry.mergeAt(row, column) < 0
        && layout.cell(row, column).text.isEmpty();
}

int VerticalFlag(VerticalAlignment v)
{
    switch (v) {
    case VerticalAlignment::Center:
        return Qt::AlignVCenter;
    case VerticalAlignment::Bottom:
        return Qt::AlignBottom;
    default:
        return Qt::AlignTop;
    }
}

int SpanWidth(const SheetGeometry& geometry, int row, int firstColumn, int lastColumn)
{
    return geometry.interior(CellRange{row, row, firstColumn, lastColumn}).width();
}

// Widens the span across empty neighbours until `needed` pixels fit or content stops it.
void Spill(const SheetLayout& layout, const SheetGeometry& geometry, HorizontalAlignment align, int needed,
           CellRange& span)
{
    const int row = span.firstRow;
    const int baseWidth = SpanWidth(geometry, row, span.firstColumn, span.lastColumn);
    if (needed <= baseWidth)
        return;
    if (align == HorizontalAlignment::Left) {
        while (SpanWidth(geometry, row, span.firstColumn, span.lastColumn) < needed
               && IsFree(layout, geometry, row, span.lastColumn + 1))
            ++span.lastColumn;
    } else if (align == HorizontalAlignment::Right) {
        while (SpanWidth(geometry, row, span.firstColumn, span.lastColumn) < needed
               && IsFree(layout, geometry, row, span.firstColumn - 1))
            --span.firstColumn;
    } else {
        // Centred text stays centred on its cell; each side spills as far as half the excess.
        const int first = span.firstColumn;
        const int last = span.lastColumn;
        const int half = (needed - baseWidth + 1) / 2;
        while (SpanWidth(geometry, row, span.firstColumn, first) - SpanWidth(geometry, row, first, first) < half
               && IsFree(layout, geometry, row, span.firstColumn - 1))
            --span.firstColumn;
        while (SpanWidth(geometry, row, last, span.lastColumn) - SpanWidth(geometry, row, last, last) < half
               && IsFree(layout, geometry, row, span.lastColumn + 1))
            ++span.lastColumn;
    }
}

// A number too wide for its cell: a shorter form that fits, else the cell filled with "#".
QString NarrowNumber(const LayoutCell& cell, int room, StyleFonts& fonts)
{
    for (const QString& shorter : cell.narrower)
        if (fonts.textWidth(cell.style, shorter) <= room)
            return shorter;
    const int hash = std::max(1, fonts.textWidth(cell.style, QStringLiteral("#")));
    return QString(std::max(1, room / hash), QLatin1Char('#'));
}

// Left and right mean the cell's sides, also for right-to-left text.
int HorizontalFlag(HorizontalAlignment align, const CellStyle& style)
{
    if (style.horizontal == HorizontalAlignment::Justify)
        return Qt::AlignJustify;
    switch (align) {
    case HorizontalAlignment::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case HorizontalAlignment::Center:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    }
}

// The widest a text can show: its cell and, when it spills, every free neighbour on the side
// it spills to.
int WidestReach(const SheetLayout& layout, const SheetGeometry& geometry, HorizontalAlignment align, bool spills,
                CellRange span)
{
    const int row = span.firstRow;
    if (spills) {
        if (align != HorizontalAlignment::Right)
            while (IsFree(layout, geometry, row, span.lastColumn + 1))
                ++span.lastColumn;
        if (align != HorizontalAlignment::Left)
            while (IsFree(layout, geometry, row, span.firstColumn - 1))
                --span.firstColumn;
    }
    return geometry.interior(span).width();
}

// The end of a cut text that stays in view: the one at the side the text is aligned to.
TextEnd EndInView(HorizontalAlignment align, bool rightToLeft)
{
    if (align == HorizontalAlignment::Center)
        return TextEnd::Middle;
    return (align == HorizontalAlignment::Right) == rightToLeft ? TextEnd::Start : TextEnd::End;
}

// Text turned by 90 degrees or stacked letter under letter; it never spills. Turned a
// quarter, the cell's vertical alignment runs along the text and its horizontal alignment
// across it.
TextPlacement PlaceTurned(const LayoutCell& cell, const CellStyle& style, HorizontalAlignment align, int row,
                          int column, const CellRange& area, const QRect& interior)
{
    TextPlacement p;
    p.row = row;
    p.column = column;
    p.span = area;
    p.clip = interior;
    p.textRect = interior.adjusted(kTextPadding, 1, -kTextPadding, -1);
    QString text = cell.text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (style.stacked) {
        QStringList letters;
        for (const QChar ch : text)
            letters << QString(ch);
        p.text = letters.join(QLatin1Char('\n'));
        p.flags = Qt::AlignHCenter | VerticalFlag(style.vertical) | Qt::TextDontClip;
        return p;
    }
    p.text = text;
    p.rotation = style.rotation;
    const bool up = style.rotation > 0; // read from bottom to top
    int along = Qt::AlignHCenter;
    if (style.vertical == VerticalAlignment::Bottom)
        along = up ? Qt::AlignLeft : Qt::AlignRight;
    else if (style.vertical == VerticalAlignment::Top)
        along = up ? Qt::AlignRight : Qt::AlignLeft;
    int across = Qt::AlignVCenter;
    if (align == HorizontalAlignment::Left)
        across = up ? Qt::AlignTop : Qt::AlignBottom;
    else if (align == HorizontalAlignment::Right)
        across = up ? Qt::AlignBottom : Qt::AlignTop;
    if (std::abs(style.rotation) < 90) {
        // Other angles: centred on the cell, turned about its middle.
        along = Qt::AlignHCenter;
        across = Qt::AlignVCenter;
    } else {
        p.textRect = QRect(0, 0, p.textRect.height(), p.textRect.width());
        p.textRect.moveCenter(interior.center());
    }
    p.flags = along | across | Qt::TextDontClip;
    return p;
}

QString Repeated(const QString& text, int times)
{
    QString out;
    out.reserve(text.size() * times);
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// One line of text that lies inside its clip wherever its alignment puts it in textRect (whose
// padding leaves room for glyphs that reach past their advance).
bool FitsUnclipped(const TextPlacement& p, int textWidth, const QFontMetrics& metrics)
{
    // A shrunken font's advances need not shrink in proportion: such text keeps its clip.
    if (p.fontScale < 1 || !p.clip.contains(p.textRect))
        return false;
    return textWidth <= p.textRect.width() && metrics.height() <= p.textRect.height();
}

} // namespace

HorizontalAlignment EffectiveAlignment(const LayoutCell& cell, const CellStyle& style)
{
    switch (style.horizontal) {
    case HorizontalAlignment::General:
        if (cell.kind == Kind::Number)
            return HorizontalAlignment::Right;
        if (cell.kind == Kind::Boolean || cell.kind == Kind::Error)
            return HorizontalAlignment::Center;
        // Text whose first strong character is right-to-left (Arabic, Hebrew) starts at the right.
        return cell.text.isRightToLeft() ? HorizontalAlignment::Right : HorizontalAlignment::Left;
    case HorizontalAlignment::Justify:
    case HorizontalAlignment::Distributed:
        return HorizontalAlignment::Left;
    default:
        return style.horizontal;
    }
}

std::vector<TextPlacement> PlaceTexts(const SheetLayout& layout, const SheetGeometry& geometry, StyleFonts& fonts)
{
    std::vector<TextPlacement> placements;
    for (int r = 0; r < layout.rowCount(); ++r) {
        for (int c = 0; c < layout.columnCount(); ++c) {
            const LayoutCell& cell = layout.cell(r, c);
            if (cell.text.isEmpty() || geometry.isCovered(r, c))
                continue;
            const CellRange area = geometry.areaOf(r, c);
            const QRect interior = geometry.interior(area);
            if (interior.width() <= 0 || interior.height() <= 0)
                continue;
            const CellStyle& style = layout.styles[cell.style];
            const bool merged = geometry.mergeAt(r, c) >= 0;
            HorizontalAlignment align = EffectiveAlignment(cell, style);

            TextPlacement p;
            p.row = r;
            p.column = c;
            p.span = area;
            p.flags = VerticalFlag(style.vertical) | Qt::TextDontClip; // the clip rectangle decides

            CellRange base = area;
            if (align == HorizontalAlignment::CenterAcrossSelection) {
                // The selection: the empty neighbours to the right formatted the same way.
                while (!merged && IsFree(layout, geometry, r, base.lastColumn + 1)
                       && layout.styleOf(r, base.lastColumn + 1).horizontal == HorizontalAlignment::CenterAcrossSelection)
                    ++base.lastColumn;
                p.span = base;
                align = HorizontalAlignment::Center;
            }
            const QRect baseRect = geometry.interior(base);
            int shift = 0; // moves a centred part of a long text to where the whole text puts it
            int measured = -1; // the width of p.text where it is known; wrapped text is never measured
            const int room = baseRect.width() - 2 * kTextPadding - style.indentPixels;

            if (style.rotation != 0 || style.stacked) {
                placements.push_back(PlaceTurned(cell, style, align, r, c, area, interior));
                continue;
            }
            if (style.wrap || style.horizontal == HorizontalAlignment::Justify
                || style.horizontal == HorizontalAlignment::Distributed) {
                p.text = cell.text;
                p.flags |= Qt::TextWordWrap;
                if (p.text.size() > kLongText && style.vertical == VerticalAlignment::Top)
                    p.text = VisibleWrappedStart(p.text, fonts.metrics(cell.style), room, interior.height());
            } else {
                p.text = cell.text;
                p.text.replace(QLatin1Char('\n'), QLatin1Char(' '));
                if (p.text.size() > kLongText && !style.shrinkToFit) {
                    const bool spills = !merged && cell.kind == Kind::Text && align != HorizontalAlignment::Fill;
                    VisiblePart part = VisibleLine(p.text, fonts.font(cell.style),
                                                   WidestReach(layout, geometry, align, spills, base),
                                                   EndInView(align, p.text.isRightToLeft()));
                    p.text = std::move(part.text);
                    shift = part.shift;
                }
                const int width = fonts.textWidth(cell.style, p.text);
                measured = width;
                if (align == HorizontalAlignment::Fill) {
                    const int times = std::max(1, width > 0 ? room / width : 1);
                    p.text = Repeated(p.text, times);
                    measured = width * times;
                    align = HorizontalAlignment::Left;
                } else if (style.shrinkToFit) {
                    if (width > room && room > 0)
                        p.fontScale = double(room) / width;
                } else if (cell.kind == Kind::Number) {
                    if (width > room) {
                        p.text = NarrowNumber(cell, room, fonts);
                        measured = fonts.textWidth(cell.style, p.text);
                    }
                } else if (!merged && cell.kind == Kind::Text) {
                    Spill(layout, geometry, align, width + 2 * kTextPadding + style.indentPixels, p.span);
                }
            }

            p.flags |= HorizontalFlag(align, style);
            QRect textRect = baseRect.adjusted(kTextPadding, 0, -kTextPadding, -1);
            if (align == HorizontalAlignment::Left)
                textRect.setLeft(textRect.left() + style.indentPixels);
            else if (align == HorizontalAlignment::Right)
                textRect.setRight(textRect.right() - style.indentPixels);
            p.textRect = textRect.translated(shift, 0);
            p.clip = geometry.interior(CellRange{area.firstRow, area.lastRow, p.span.firstColumn, p.span.lastColumn});
            p.needsClip = measured < 0 || !FitsUnclipped(p, measured, fonts.metrics(cell.style));
            placements.push_back(std::move(p));
        }
    }
    return placements;
}

} // namespace quorvel::workbook
