#include "CenterForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace quorvel {

FormPosition CenteredPosition(QSizeF screenSize, QSizeF windowSize)
{
    FormPosition position;
    position.left = (float(screenSize.width()) - float(windowSize.width())) / 2.0f;
    position.top = (float(screenSize.height()) - float(windowSize.height())) / 2.0f;
    return position;
}

void CenterForm(QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect screenArea = screen->geometry();
    const FormPosition position = CenteredPosition(screenArea.size(), window.frameGeometry().size());
    // Windows sit on whole pixels; the half pixel of an odd difference is dropped here only.
    const int left = screenArea.x() + int(std::floor(position.left));
    const int top = screenArea.y() + int(std::floor(position.top));
    window.move(left, top);
}

} // namespace quorvel
