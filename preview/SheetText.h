#pragma once

#include <QRect>
#include <QStringList>

namespace quorvel {

class ScalablePicture;

// The texts a picture draws inside area (pixels at 100 %), line by line from the top, each line's
// pieces from the left, pieces apart by more than a space joined by " | ": what a screen reader
// reads of the part of the sheet on view.
QStringList TextLinesOf(const ScalablePicture& picture, const QRect& area);

} // namespace quorvel
