#include "SystemLook.h"

#include <QApplication>
#include <QPalette>

namespace quorvel {

bool SystemLooksDark()
{
    const QPalette palette = QApplication::palette();
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

QColor StandOutColour(const QColor& background)
{
    return background.lightnessF() < 0.5 ? QColor(0xf2, 0xf2, 0xf2) : QColor(0x1a, 0x1a, 0x1a);
}

QColor DesignedWindowColour()
{
    return SystemLooksDark() ? QApplication::palette().color(QPalette::Window) : QColor(Qt::white);
}

} // namespace quorvel
