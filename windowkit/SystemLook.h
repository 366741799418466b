#pragma once

#include <QColor>

namespace quorvel {

// Whether the desktop's theme is dark: its windows are darker than the text on them.
bool SystemLooksDark();

// Near-black on a light background, near-white on a dark one.
QColor StandOutColour(const QColor& background);

// The designed white of the main window; on a dark desktop the desktop's own window colour, so
// that the theme's light text stays readable.
QColor DesignedWindowColour();

} // namespace quorvel
