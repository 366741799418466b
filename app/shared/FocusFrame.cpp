#include "FocusFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace {

// Dark on the light windows of both looks; the width, not the colour, makes it stand out.
const QColor kFrameColour(0x1a, 0x1a, 0x1a);

} // namespace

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
    if (mTarget)
        mTarget->removeEventFilter(this);
    mTarget = focused == &mWindow ? nullptr : focused;
    if (mTarget)
        connect(mTarget, &QObject::destroyed, this, &FocusFrame::place, Qt::UniqueConnection);
    if (mTarget)
        mTarget->installEventFilter(this);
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
    painter.fillPath(ring, kFrameColour);
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == mTarget || watched == &mWindow)
            place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel
