#pragma once

#include "platform/Pointer.h"

namespace quorvel {

// What a part of a window does to the pointer setting when the mouse moves over it.
enum class HoverArea {
    PushButton, // the hand
    Plain,      // background, frames, most entry boxes, the lists: the default arrow
    Unaware,    // leaves the setting as it was
};

// The pointer setting after a mouse move; a busy setting never changes on a move.
constexpr Pointer PointerAfterMove(Pointer current, HoverArea area)
{
    if (current == Pointer::Busy)
        return current;
    switch (area) {
    case HoverArea::PushButton:
        return Pointer::Custom;
    case HoverArea::Plain:
        return Pointer::Default;
    case HoverArea::Unaware:
        break;
    }
    return current;
}

} // namespace quorvel
