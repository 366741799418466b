#include "WindowSharing.h"

#include "SharedListWatch.h"
#include "SharingDialog.h"
#include "TotalsLine.h"
#include "accessible/Announcer.h"
#include "giftlist/GiftFields.h"
#include "giftlist/GiftList.h"
#include "giftlist/GiftTotals.h"
#include "giftlist/sharing/HistoryByPerson.h"
#include "platform/Platform.h"

#include <QAction>
#include <QTreeWidget>

namespace quorvel {

using namespace sharing;

namespace {

constexpr int kStatusColumn = int(GiftField::Status);
constexpr int kChangesSaidInFull = 2;

// "Ben set Mom's status to Bought", or the first two and how many more.
QString Briefly(const QStringList& changes)
{
    if (changes.size() <= kChangesSaidInFull)
        return changes.join(QStringLiteral("; "));
    return QStringLiteral("%1 and %2 more changes")
        .arg(changes.mid(0, kChangesSaidInFull).join(QStringLiteral("; ")))
        .arg(changes.size() - kChangesSaidInFull);
}

QString SelectedId(const QTreeWidget& view, const std::vector<GiftEntry>& entries)
{
    const QList<QTreeWidgetItem*> selected = view.selectedItems();
    const int row = selected.isEmpty() ? -1 : view.indexOfTopLevelItem(selected.first());
    return row >= 0 && size_t(row) < entries.size() ? entries[size_t(row)].Id : QString();
}

void SelectById(QTreeWidget& view, const std::vector<GiftEntry>& entries, const QString& id)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const GiftEntry& entry) { return entry.Id == id; });
    QTreeWidgetItem* item = found == entries.end() ? nullptr : view.topLevelItem(int(found - entries.begin()));
    if (item)
        view.setCurrentItem(item);
    else
        view.clearSelection();
}

} // namespace

WindowSharing::WindowSharing(QWidget& window, Parts parts)
    : QObject(&window), mWindow(window), mParts(parts), mWatch(new SharedListWatch(parts.lists, parts.platform, this))
{
    mSettingAction = new QAction(QStringLiteral("Share the list\u2026"), this);
    mSettingAction->setObjectName(QStringLiteral("ShareTheList"));
    mSettingAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mSettingAction->setShortcutVisibleInContextMenu(true);
    window.addAction(mSettingAction);
    connect(mSettingAction, &QAction::triggered, this, &WindowSharing::openSetting);

    connect(mWatch, &SharedListWatch::mergedListsArrived, this, &WindowSharing::takeIn);
    connect(mWatch, &SharedListWatch::rivalsChanged, this, &WindowSharing::claimsChanged);
    connect(mWatch, &SharedListWatch::othersChanged, this, [this](const QStringList& changes, const QStringList& warnings) {
        QStringList said;
        if (!changes.isEmpty())
            said << QStringLiteral("From the shared list: ") + Briefly(changes);
        said << warnings;
        say(said.join(QStringLiteral(". ")));
    });
    connect(mWatch, &SharedListWatch::problem, this, [this](const QString& problem) {
        say(QStringLiteral("Sharing: ") + problem);
    });
}

void WindowSharing::start()
{
    mWatch->restart(false);
    if (mWatch->settings())
        Q_EMIT claimsChanged();
}

void WindowSharing::leave()
{
    mWatch->flush();
}

void WindowSharing::showStatus(QTreeWidgetItem& row, const GiftEntry& entry) const
{
    if (!mWatch->settings())
        return;
    const std::vector<Claim>* rivals = RivalClaimsFor(entry, mWatch->rivals());
    row.setText(kStatusColumn, ClaimShown(entry, rivals));
    const QString warning = rivals ? RivalClaimsWarning(entry.Name, *rivals) : QString();
    row.setToolTip(kStatusColumn, warning);
    row.setData(kStatusColumn, Qt::AccessibleDescriptionRole, warning);
}

void WindowSharing::openSetting()
{
    if (auto* open = mWindow.findChild<SharingDialog*>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    Platform& platform = mParts.platform;
    auto* dialog = new SharingDialog(mWatch->settings(), platform.dialogs, platform.messages, &mWindow);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const std::optional<SharingSettings> chosen = dialog->chosen();
        Platform& platform = mParts.platform;
        if (!StoreSharingSettings(platform.settings, chosen)) {
            platform.messages.warn(QStringLiteral("The setting could not be stored.\n\n") + platform.settings.lastError());
            return;
        }
        // Turned on, the lists as the window holds them are this computer's to share.
        mWatch->restart(chosen.has_value());
        Q_EMIT claimsChanged();
        say(chosen ? QStringLiteral("Sharing the list through %1 as %2").arg(chosen->folder, chosen->name)
                   : QStringLiteral("The list is no longer shared"));
    });
    dialog->open();
}

void WindowSharing::takeIn(const SyncResult& result)
{
    GiftList& lists = mParts.lists;
    std::array<QString, 4> selected;
    for (GiftCategory category : kGiftCategories) {
        const size_t i = size_t(CategoryIndex(category));
        selected[i] = SelectedId(*mParts.views[i], lists.entries(category));
    }
    if (KeepHistoryByPerson(mParts.history, lists) == HistoryAfterSharing::Cleared)
        say(QStringLiteral("Another computer changed the list; what was done before can no longer be undone"));
    for (GiftCategory category : kGiftCategories) {
        const size_t i = size_t(CategoryIndex(category));
        if (!SamePeople(result.lists[i], lists.entries(category)))
            lists.replaceEntries(category, result.lists[i]);
        if (!selected[i].isEmpty())
            SelectById(*mParts.views[i], lists.entries(category), selected[i]);
    }
}

void WindowSharing::say(const QString& sentence)
{
    mParts.totalsLine.showNote(sentence);
    mParts.announcer.announce(sentence + QStringLiteral(". ") + mParts.totals.shownText());
}

} // namespace quorvel
