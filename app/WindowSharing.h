#pragma once

#include "giftlist/GiftEntry.h"
#include "giftlist/sharing/SharedListSync.h"

#include <QObject>

#include <array>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class QUndoStack;
class QWidget;

namespace quorvel {

class Announcer;
class GiftList;
class GiftTotals;
class SharedListWatch;
class TotalsLine;
struct Platform;

// The main window's side of sharing the list: the setting (a dialog from the totals line's menu
// or Ctrl+Shift+S), the lists merged with the other computers' taken in while the entry boxes
// keep what is typed and each list keeps its selected person, the claims in the Status column,
// and what others changed said through the announcer and the totals line.
class WindowSharing final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        GiftList& lists;
        Platform& platform;
        QUndoStack& history;
        Announcer& announcer;
        TotalsLine& totalsLine;
        const GiftTotals& totals;
        std::array<QTreeWidget*, 4> views;
    };
    WindowSharing(QWidget& window, Parts parts);

    // "Share the list…", for the totals line's menu.
    QAction* settingAction() const { return mSettingAction; }
    // Starts syncing when sharing is on (once the lists are loaded).
    void start();
    // Syncs a change not yet synced (on leaving).
    void leave();
    // The Status cell of entry's row: with sharing on, who claimed it ("Bought by Anna") and rival claims with a warning.
    void showStatus(QTreeWidgetItem& row, const GiftEntry& entry) const;

Q_SIGNALS:
    // The claims shown may have changed: the lists are to be shown again.
    void claimsChanged();

private:
    void openSetting();
    void takeIn(const sharing::SyncResult& result);
    void say(const QString& sentence);

    QWidget& mWindow;
    Parts mParts;
    SharedListWatch* mWatch = nullptr;
    QAction* mSettingAction = nullptr;
};

} // namespace quorvel
