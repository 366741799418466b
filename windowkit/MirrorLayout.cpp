#include "MirrorLayout.h"

#include <QGroupBox>
#include <QWidget>

namespace quorvel {

QRect MirroredInParent(const QRect& place, int parentWidth)
{
    return QRect(parentWidth - place.x() - place.width(), place.y(), place.width(), place.height());
}

namespace {

void mirrorChildren(QWidget& parent)
{
    for (QWidget* control : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow() || control->objectName() == QStringLiteral("FocusFrame"))
            continue;
        control->setGeometry(MirroredInParent(control->geometry(), parent.width()));
        if (qobject_cast<QGroupBox*>(control))
            mirrorChildren(*control);
    }
}

} // namespace

void MirrorPlacedControls(QWidget& window)
{
    if (window.layoutDirection() == Qt::RightToLeft)
        mirrorChildren(window);
}

} // namespace quorvel
