#pragma once

#include <QFontMetrics>
#include <QString>

namespace quorvel::workbook {

// Texts longer than this are cut to the part that can show before they are laid out; a cell
// shows a few dozen characters of a text that may hold 32,767.
inline constexpr int kLongText = 1000;

// Which part of a line of text stays in view when it is cut: the one at the side it is aligned
// to (its start for left-aligned left-to-right text) or its middle when centred.
enum class TextEnd { Start, End, Middle };

struct VisiblePart {
    QString text;
    // How far the part, centred, must move to stand where it stands in the whole text.
    int shift = 0;
};

// The part of a one-line text that fills at least `reach` pixels from `end` (each way from the
// middle); the whole text when it is not longer. Surrogate pairs stay whole.
VisiblePart VisibleLine(const QString& text, const QFont& font, int reach, TextEnd end);

// The start of a text wrapped at `width` pixels that fills at least `height` pixels.
QString VisibleWrappedStart(const QString& text, const QFontMetrics& metrics, int width, int height);

} // namespace quorvel::workbook
