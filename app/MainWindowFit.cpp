/*
 * Shrinks the main window to fit a screen's available height. FitMainWindowHeight does only the
 * arithmetic: the lists give up height down to a floor, and any shortfall left makes the window
 * scroll. FitMainWindowToScreen applies that result to real widgets: it shrinks the lists, lifts
 * the controls below them and fixes the window's size. If need be it hands off to ScrollContent,
 * then centres the framed window in the area.
 */
#include "MainWindowFit.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace quorvel {

namespace {

// A header, three rows and the sideways scroll bar.
constexpr int kSmallestListHeight = 90;

// Moves the window's controls, but for those pinned to its bottom, onto a content widget that
// scrolls in the window's upper part.
void ScrollContent(QWidget& window, const QList<QWidget*>& pinned, int shownHeight)
{
    // The highest top among the pinned controls is where the scrolling content ends. With nothing
    // pinned, the content is the whole designed height.
    const QSize designed = window.size();
    int pinnedTop = designed.height();
    for (const QWidget* control : pinned)
        pinnedTop = std::min(pinnedTop, control->y());
    auto* area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("ContentScroller"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("Content"));
    content->resize(designed.width(), pinnedTop);
    for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The focus frame stays over the whole window.
        if (control == area || control->isWindow() || pinned.contains(control)
            || control->objectName() == QStringLiteral("FocusFrame"))
            continue;
        const QRect place = control->geometry();
        const bool hidden = control->isHidden();
        control->setParent(content);
        control->setGeometry(place);
        control->setHidden(hidden);
    }
    area->setWidget(content);
    // The area fills its widget's background; the window's own shows through instead.
    content->setAutoFillBackground(false);
    for (QWidget* tracked : {static_cast<QWidget*>(area), area->viewport(), content})
        tracked->setMouseTracking(true);
    // The window widens by the always-on bar's width, so the content keeps its designed width
    // beside it.
    const int bar = area->verticalScrollBar()->sizeHint().width();
    window.setFixedSize(designed.width() + bar, shownHeight);
    const int cut = designed.height() - shownHeight;
    // Example: designed 700, shown 600, pinned top 640. Then cut is 100, the area is 540 tall, and
    // the pinned controls move up 100 to start at 540, just below it.
    area->setGeometry(0, 0, window.width(), pinnedTop - cut);
    for (QWidget* control : pinned)
        control->move(control->x(), control->y() - cut);
    // Put at the bottom of the stacking order, so the pinned controls and the focus frame are
    // drawn over the area.
    area->lower();
}

} // namespace

MainWindowFit FitMainWindowHeight(int designedHeight, int listHeight, int smallestListHeight, int availableHeight)
{
    MainWindowFit fit;
    fit.shownHeight = designedHeight;
    if (designedHeight <= availableHeight)
        return fit;
    // Example: designed 800, available 700, list 300, smallest 90 gives up min(100, 210) = 100 and
    // shows 700 with no scrolling. With a list of 150 it gives up only min(100, 60) = 60, leaving
    // 740, which goes on to scroll.
    fit.listGiveUp = std::min(designedHeight - availableHeight, std::max(0, listHeight - smallestListHeight));
    fit.shownHeight = designedHeight - fit.listGiveUp;
    if (fit.shownHeight > availableHeight) {
        // The floor of 1 keeps the height positive when the available height is zero or less.
        fit.shownHeight = std::max(availableHeight, 1);
        fit.scrolls = true;
    }
    return fit;
}

void FitMainWindowToScreen(QWidget& window, const QList<QWidget*>& lists, const QList<QWidget*>& below,
                           const QRect& available, const QMargins& frame)
{
    if (lists.isEmpty())
        return;
    // The first list's height stands for all of them: each list gives up the same amount.
    const MainWindowFit fit = FitMainWindowHeight(window.height(), lists.first()->height(), kSmallestListHeight,
                                                  available.height() - frame.top() - frame.bottom());
    // A window that already fits is neither resized nor moved.
    if (fit == MainWindowFit{0, window.height(), false})
        return;
    for (QWidget* list : lists)
        list->resize(list->width(), list->height() - fit.listGiveUp);
    for (QWidget* control : below)
        control->move(control->x(), control->y() - fit.listGiveUp);
    // This must come before ScrollContent, which takes the window's current size as its designed
    // size.
    window.setFixedSize(window.width(), window.height() - fit.listGiveUp);
    if (fit.scrolls)
        ScrollContent(window, below, fit.shownHeight);
    // Centred as far as it can be, with its title bar and its bottom on the screen.
    const int outerWidth = window.width() + frame.left() + frame.right();
    const int outerHeight = window.height() + frame.top() + frame.bottom();
    const int left = available.left() + std::max(0, (available.width() - outerWidth) / 2);
    const int top = available.top() + std::max(0, (available.height() - outerHeight) / 2);
    window.move(left, top);
}

} // namespace quorvel
