#pragma once

class QEvent;
class QObject;

namespace quorvel {

// Enter or Return on a focused push button presses it, as Space does. For an event filter:
// true when the event was such a key and the button was pressed.
bool PressButtonOnEnter(QObject* watched, QEvent* event);

} // namespace quorvel
