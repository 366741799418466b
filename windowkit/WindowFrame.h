#pragma once

#include <QMargins>

class QWidget;

namespace quorvel {

// The window system's frame around a window; before the window is first shown, when it is not
// known yet, a desktop's usual title bar and borders rather than too little.
QMargins WindowFrameMargins(const QWidget& window);

} // namespace quorvel
