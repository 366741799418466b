#pragma once

#include "SheetGeometry.h"
#include "SheetLayout.h"
#include "StyleFonts.h"

#include <QRect>
#include <QString>

#include <vector>

namespace quorvel::workbook {

// Where one cell's text goes: the rectangle it is aligned in, the columns it may spill
// into and the clip that keeps it there.
struct TextPlacement {
    int row = 0;
    int column = 0;
    QString text;     // as drawn: "###" for a number too wide, repeated for a fill
    CellRange span;   // the cells the text may cover
    QRect textRect;   // aligned in with `flags`
    QRect clip;       // nothing is drawn outside it
    int flags = 0;    // Qt::AlignmentFlag and Qt::TextFlag values
    double fontScale = 1; // below 1 when the text shrinks to fit its cell
    // False where the text is known to stay inside `clip`: it is drawn without one, which on a
    // PDF page saves a clipping path per cell.
    bool needsClip = true;
    // Turned text: `textRect` is centred on the cell and `flags` align in the turned frame.
    int rotation = 0; // degrees counterclockwise
};

// Free space between a cell's grid lines and its text, in pixels.
inline constexpr int kTextPadding = 2;

// The alignment a cell's text gets: General sets numbers right, text left, the rest centred.
HorizontalAlignment EffectiveAlignment(const LayoutCell& cell, const CellStyle& style);

// Places the text of every cell that shows one. Text that is not wrapped spills into empty
// neighbours as a spreadsheet shows it (left-aligned to the right, right-aligned to the left,
// centred both ways) and stops at a neighbour with content or in a merged area; numbers
// never spill, they take a shorter form or show "###" when they do not fit; text that
// shrinks to fit gets a smaller font instead.
std::vector<TextPlacement> PlaceTexts(const SheetLayout& layout, const SheetGeometry& geometry, StyleFonts& fonts);

} // namespace quorvel::workbook
