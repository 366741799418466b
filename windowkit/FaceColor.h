#pragma once

#include <QColor>

class QWidget;

namespace quorvel {

// A widget carrying this dynamic property set to true counts as a picture box.
inline constexpr char kPictureBoxProperty[] = "quorvelPictureBox";

// The system's button-face colour.
QColor FaceColor();

// The window and its option buttons, check boxes, frames and labels take the face colour;
// with pictureBoxes also its picture boxes. Every other control keeps its colours.
void PaintControlsFaceColor(QWidget& window, bool pictureBoxes);

// For windows other than the main one: picture boxes keep their colours.
void ApplyFaceColor(QWidget& window);

} // namespace quorvel
