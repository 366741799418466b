#include "DialogOwner.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace quorvel {

void StandOverActiveWindow(QWidget& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    const QWidget* owner = QApplication::activeWindow();
    if (!owner || !owner->windowHandle())
        return;
    dialog.winId();
    dialog.windowHandle()->setTransientParent(owner->windowHandle());
}

} // namespace quorvel
