#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

class QWidget;

namespace quorvel {

// How the main window fits a screen's available area: the lists give up height first, down to a
// few rows; what still does not fit scrolls. Nothing changes where the designed window fits.
struct MainWindowFit {
    int listGiveUp = 0;   // pixels the lists' area gives up
    int shownHeight = 0;  // the window's inside height
    bool scrolls = false; // the window's content scrolls in that height
    bool operator==(const MainWindowFit&) const = default;
};

MainWindowFit FitMainWindowHeight(int designedHeight, int listHeight, int smallestListHeight, int availableHeight);

// Fits the window (its controls placed as designed) into the available area: the lists shrink,
// the controls below them move up, and if need be the rest of the content scrolls above them. A window that had
// to change is then placed so that its frame lies inside the area.
void FitMainWindowToScreen(QWidget& window, const QList<QWidget*>& lists, const QList<QWidget*>& below,
                           const QRect& available, const QMargins& frame);

} // namespace quorvel
