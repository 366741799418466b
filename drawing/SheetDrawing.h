#pragma once

#include "SheetGeometry.h"
#include "SheetLayout.h"
#include "StyleFonts.h"
#include "TextPlacement.h"

#include "platform/ScalablePicture.h"

#include <vector>

namespace quorvel::workbook {

// A block of cells laid out once and drawn as a spreadsheet shows them on screen at 100 %:
// grid lines where the sheet shows them, fills, text (spilling into empty neighbours, wrapped,
// clipped), merged areas drawn once, borders over the grid. It draws through any painter at
// any scale, and only the cells that reach into the area asked for.
class SheetDrawing final : public ScalablePicture {
public:
    explicit SheetDrawing(SheetLayout layout);
    SheetDrawing(const SheetDrawing&) = delete;
    SheetDrawing& operator=(const SheetDrawing&) = delete;

    QSize size() const override { return {mGeometry.pictureWidth(), mGeometry.pictureHeight()}; }
    using ScalablePicture::paint;
    void paint(QPainter& painter, const QRect& area) const override;

private:
    struct Cells {
        int firstRow, lastRow, firstColumn, lastColumn;
    };
    Cells cellsReaching(const QRect& area) const;
    void paintGrid(QPainter& painter, const Cells& cells) const;
    void paintFills(QPainter& painter, const QRect& area, const Cells& cells) const;
    void paintTexts(QPainter& painter, const QRect& area) const;
    void paintBorders(QPainter& painter, const Cells& cells) const;

    SheetLayout mLayout;
    SheetGeometry mGeometry;
    mutable StyleFonts mFonts;
    std::vector<TextPlacement> mTexts;
    // Grid line segments hidden inside merged areas and under spilling text.
    std::vector<bool> mVerticalHidden;   // left of (row, column), columns + 1 per row
    std::vector<bool> mHorizontalHidden; // above (row, column), rows + 1 rows
};

} // namespace quorvel::workbook
