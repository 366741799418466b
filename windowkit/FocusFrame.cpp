#include "FocusFrame.h"

#include "SystemLook.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel {

FocusFrame::FocusFrame(QWidget& window) : QWidget(&window), mWindow(window)
{
    setObjectName(QStringLiteral("FocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window.rect());
    window.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && now->window() == &mWindow)
            follow(now);
        else if (old && old == mTarget)
            follow(nullptr); // the keyboard went to another window, or the control went away
    });
    hide();
}

void FocusFrame::follow(QWidget* focused)
{
    for (const QPointer<QWidget>& watched : mWatched) {
        if (watched)
            watched->removeEventFilter(this);
    }
    mWatched.clear();
    mTarget = focused == &mWindow ? nullptr : focused;
    if (mTarget)
        connect(mTarget, &QObject::destroyed, this, &FocusFrame::place, Qt::UniqueConnection);
    // The control and what holds it: a scrolled area moves the control by moving its holder.
    for (QWidget* watched = mTarget; watched && watched != &mWindow; watched = watched->parentWidget()) {
        watched->installEventFilter(this);
        mWatched.emplace_back(watched);
    }
    place();
}

void FocusFrame::place()
{
    QRect frame;
    if (mTarget && mTarget->isVisible()) {
        // Only the part that can be seen: a large picture inside a viewport gets the viewport's edge.
        const QRect seen = mTarget->visibleRegion().boundingRect();
        if (!seen.isEmpty()) {
            frame = QRect(mTarget->mapTo(&mWindow, seen.topLeft()), seen.size())
                        .adjusted(-kWidth, -kWidth, kWidth, kWidth)
                        .intersected(mWindow.rect());
        }
    }
    if (frame == mFrame && isVisible() == !frame.isEmpty())
        return;
    const QRect old = mFrame;
    mFrame = frame;
    setGeometry(mWindow.rect());
    setVisible(!mFrame.isEmpty());
    raise();
    update(old.united(mFrame));
}

void FocusFrame::paintEvent(QPaintEvent* /*event*/)
{
    if (mFrame.isEmpty())
        return;
    QPainter painter(this);
    QPainterPath ring;
    ring.addRect(mFrame);
    ring.addRect(mFrame.adjusted(kWidth, kWidth, -kWidth, -kWidth));
    // Dark on light windows, light on dark ones; the width, not a hue, makes it stand out.
    painter.fillPath(ring, StandOutColour(mWindow.palette().color(QPalette::Window)));
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == &mWindow || std::find(mWatched.begin(), mWatched.end(), watched) != mWatched.end())
            place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel
