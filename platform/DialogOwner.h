#pragma once

class QWidget;

namespace quorvel {

// The desktop's dialogs stand over the active window without being its children: a window's
// style sheet passes on to its children, and these dialogs keep the desktop's look.
void StandOverActiveWindow(QWidget& dialog);

} // namespace quorvel
