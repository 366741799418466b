#pragma once

#include <QRect>

class QWidget;

namespace quorvel {

// A place given from the left edge, taken from the right edge of a parent that wide.
QRect MirroredInParent(const QRect& place, int parentWidth);

// Under a right-to-left layout the controls a window places by coordinates (its own and those in
// its frames) take their mirrored places, as its lists and boxes mirror their insides.
void MirrorPlacedControls(QWidget& window);

} // namespace quorvel
