#pragma once

#include "giftlist/sharing/SharedListSync.h"

#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <optional>

class QFileSystemWatcher;
class QTimer;

namespace quorvel {

class GiftList;
struct Platform;

// Keeps the window's lists in step with the shared folder while sharing is on: after each change
// of the lists, when the folder changes (a file watcher) and every few seconds (a network share
// tells nothing, and some engines write late). The lists are stored first, so this computer's
// changes are recorded, then merged with the others'. The folder is looked at and read away
// from the window's thread; a look that finds no file changed and no change here reads nothing.
// With sharing off it watches nothing and times nothing.
class SharedListWatch final : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 3000;

    SharedListWatch(GiftList& lists, Platform& platform, QObject* parent = nullptr);
    ~SharedListWatch() override;

    // Reads the setting again and starts or stops watching; when on, syncs at once. storeFirst:
    // the window's lists may differ from the stored ones (sharing was just turned on).
    void restart(bool storeFirst);
    // With a change of the lists still unsynced, syncs at once on this thread (on leaving).
    void flush();

    const std::optional<sharing::SharingSettings>& settings() const { return mSettings; }
    // The presents claimed more than once, as last merged.
    const sharing::RivalClaims& rivals() const { return mRivals; }

Q_SIGNALS:
    // The merged lists differ from the window's: take them in now (this signal's receivers run
    // while the lists' own changes are not taken for this computer's).
    void mergedListsArrived(const quorvel::sharing::SyncResult& result);
    // Others' changes and new warnings, in words, once each.
    void othersChanged(const QStringList& changes, const QStringList& warnings);
    // Why the last sync failed, once per reason.
    void problem(const QString& text);
    void rivalsChanged();

private:
    struct FolderLook {
        QString folder;
        bool there = false; // a network share may be away for a while
        QStringList signature;
        std::optional<sharing::FolderRead> read; // none: nothing changed
    };

    void stop();
    void localChange();
    void scheduleCheck();
    void check();
    void looked(FolderLook look);
    void sync(const sharing::FolderRead& read);
    void tell(const QString& failure);

    GiftList& mLists;
    Platform& mPlatform;
    std::optional<sharing::SharingSettings> mSettings;
    QFileSystemWatcher* mWatcher = nullptr;
    QTimer* mPoll = nullptr;
    QMetaObject::Connection mListsConnection;
    QThreadPool mReader;
    bool mReading = false;
    bool mCheckQueued = false;
    bool mCheckAgain = false;
    bool mLocalChange = false;
    bool mTakingIn = false;
    QString mOwnFile;
    QStringList mSignature;
    QStringList mWarnings;
    QString mProblem;
    sharing::RivalClaims mRivals;
};

} // namespace quorvel
