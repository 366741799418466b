/*
 * Gives Announcer widgets a notification role through a factory of their own, and speaks each
 * sentence by renaming the widget and showing it again.
 */
#include "Announcer.h"

#include <QAccessibleWidget>

namespace quorvel {

namespace {

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object)
{
    // Only the exact Announcer class name matches, so every other widget falls through to other
    // factories.
    if (className == QLatin1String(Announcer::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget& window) : QWidget(&window)
{
    QAccessible::installFactory(AnnouncerFactory);
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(0, 0, 1, 1);
}

void Announcer::announce(const QString& sentence)
{
    mLast = sentence;
    setAccessibleName(sentence);
    // Showing again raises the event a reader speaks for notifications.
    if (window()->isVisible()) {
        hide();
        show();
    }
}

} // namespace quorvel
