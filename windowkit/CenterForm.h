#pragma once

#include <QSizeF>

class QWidget;

namespace quorvel {

struct FormPosition {
    float left = 0;
    float top = 0;
};

// Where a window of windowSize sits centred on a screen of screenSize, in the unit of the sizes.
// Single precision, an exact halving, no rounding: a window larger than the screen overhangs
// both edges equally.
FormPosition CenteredPosition(QSizeF screenSize, QSizeF windowSize);

// Centres the window (outer size, frame included) on its screen.
void CenterForm(QWidget& window);

} // namespace quorvel
