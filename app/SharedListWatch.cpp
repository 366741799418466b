/*
 * Keeps the lists in step with a shared folder. restart reads the sharing settings and, when
 * sharing is on, follows list changes, starts a poll timer and checks at once. check runs a look
 * on a one-thread pool that takes the folder's signature and reads the files only if needed, then
 * posts the result back to looked on this object's thread. looked passes the read to sync, which
 * stores local changes, merges them with SyncSharedList and emits signals for merged lists,
 * rivals, others' changes and problems. mReading, mCheckAgain and mCheckQueued keep at most one
 * look running and fold repeated requests into one.
 */
#include "SharedListWatch.h"

#include "giftlist/GiftList.h"
#include "giftlist/GiftListStorage.h"
#include "giftlist/sharing/SharedFolder.h"
#include "platform/Platform.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace quorvel {

using namespace sharing;

namespace {

bool SameLists(const GiftLists& merged, const GiftList& lists)
{
    return std::all_of(kGiftCategories.begin(), kGiftCategories.end(), [&](GiftCategory category) {
        return SamePeople(merged[size_t(CategoryIndex(category))], lists.entries(category));
    });
}

} // namespace

SharedListWatch::SharedListWatch(GiftList& lists, Platform& platform, QObject* parent)
    : QObject(parent), mLists(lists), mPlatform(platform)
{
    // A single thread, so looks never overlap.
    mReader.setMaxThreadCount(1);
}

SharedListWatch::~SharedListWatch()
{
    // A look in progress ends before this goes: its answer is queued to this object.
    mReader.waitForDone();
}

void SharedListWatch::stop()
{
    // Deleting the watcher and timer ends their signals, and cutting the connection keeps a
    // restart from connecting twice.
    delete std::exchange(mWatcher, nullptr);
    delete std::exchange(mPoll, nullptr);
    disconnect(mListsConnection);
    // An empty signature makes the next look read the files.
    mSignature.clear();
    mWarnings.clear();
    mProblem.clear();
    mLocalChange = false;
}

void SharedListWatch::restart(bool storeFirst)
{
    stop();
    mSettings = ReadSharingSettings(mPlatform.settings);
    if (!mSettings) {
        // Turning sharing off clears the rivals, with a signal only if there were any.
        if (!std::exchange(mRivals, {}).empty())
            Q_EMIT rivalsChanged();
        return;
    }
    mLocalChange = storeFirst;
    mListsConnection = connect(&mLists, &GiftList::listChanged, this, &SharedListWatch::localChange);
    // Watched once a look finds the folder there; a share that is away is polled until it is back.
    mWatcher = new QFileSystemWatcher(this);
    connect(mWatcher, &QFileSystemWatcher::directoryChanged, this, &SharedListWatch::scheduleCheck);
    mPoll = new QTimer(this);
    mPoll->setInterval(kPollMs);
    connect(mPoll, &QTimer::timeout, this, &SharedListWatch::check);
    mPoll->start();
    check();
}

void SharedListWatch::localChange()
{
    // While mergedListsArrived's receivers change the lists, those changes are not taken as this
    // computer's own.
    if (mTakingIn)
        return;
    mLocalChange = true;
    scheduleCheck();
}

void SharedListWatch::scheduleCheck()
{
    // One change of the lists tells each list it touched; one look serves them all.
    if (std::exchange(mCheckQueued, true))
        return;
    QTimer::singleShot(0, this, [this] {
        mCheckQueued = false;
        check();
    });
}

void SharedListWatch::check()
{
    if (!mSettings)
        return;
    if (mReading) {
        mCheckAgain = true;
        return;
    }
    mReading = true;
    // A look reads when a change here waits to be stored or no signature has been recorded yet.
    const bool readAnyway = mLocalChange || mSignature.isEmpty();
    // The worker gets copies of the folder, its own file name and the last signature. It sends its
    // result back only through a queued call, so looked and sync run on this object's thread.
    mReader.start([this, folder = mSettings->folder, own = mOwnFile, last = mSignature, readAnyway] {
        const SharedFolder shared(folder);
        FolderLook look{folder, QFileInfo(folder).isDir(), shared.signature(own), std::nullopt};
        if (readAnyway || look.signature != last)
            look.read = shared.readAll();
        QMetaObject::invokeMethod(this, [this, look = std::move(look)]() mutable { looked(std::move(look)); },
                                  Qt::QueuedConnection);
    });
}

void SharedListWatch::looked(FolderLook look)
{
    mReading = false;
    // The folder is watched only once a look finds it, only while it is still the set folder, and
    // only once.
    if (mWatcher && look.there && look.folder == mSettings->folder && mWatcher->directories().isEmpty())
        mWatcher->addPath(look.folder);
    // A look at a folder the settings no longer name is dropped, since restart may have changed
    // them while it read.
    if (mSettings && look.folder == mSettings->folder && look.read) {
        sync(*look.read);
        // The signature is kept only after a sync without a problem, so a failed sync reads again
        // at the next look.
        if (mProblem.isEmpty())
            mSignature = look.signature;
    }
    // A check asked for during the read runs now.
    if (std::exchange(mCheckAgain, false))
        check();
}

void SharedListWatch::flush()
{
    if (!mSettings || !mLocalChange)
        return;
    // Waits for any look to end, then reads and syncs on this thread.
    mReader.waitForDone();
    sync(SharedFolder(mSettings->folder).readAll());
}

void SharedListWatch::sync(const FolderRead& read)
{
    SettingsStore& store = mPlatform.settings;
    if (mLocalChange) {
        // If storing fails, mLocalChange stays set, so the next sync tries to store again.
        if (!StoreGiftList(mLists, store)) {
            tell(QStringLiteral("The gift lists could not be stored, so they are not shared now: %1").arg(store.lastError()));
            return;
        }
        mLocalChange = false;
    }
    Clock& clock = mPlatform.clock;
    const SyncResult result = SyncSharedList(store, QtSettingsStore::filePath(kSettingsApplication),
                                             [&clock] { return clock.localNow().toMSecsSinceEpoch(); }, read);
    for (const QString& notice : store.takeNotices())
        Q_EMIT problem(notice);
    if (!result.ok()) {
        tell(result.problem);
        return;
    }
    mProblem.clear();
    mOwnFile = SharedFolder::FileNameOf(result.device);
    if (!SameLists(result.lists, mLists)) {
        mTakingIn = true;
        Q_EMIT mergedListsArrived(result);
        mTakingIn = false;
    }
    if (result.rivals != mRivals) {
        mRivals = result.rivals;
        Q_EMIT rivalsChanged();
    }
    // Only warnings that were not there last time are new. A warning that goes away and comes back
    // is shown again.
    QStringList newWarnings;
    for (const QString& warning : result.warnings)
        if (!mWarnings.contains(warning))
            newWarnings << warning;
    mWarnings = result.warnings;
    if (!result.changes.isEmpty() || !newWarnings.isEmpty())
        Q_EMIT othersChanged(result.changes, newWarnings);
}

void SharedListWatch::tell(const QString& failure)
{
    // A failure is told only when it differs from the last one. mProblem is cleared after a sync
    // without a problem, so the same failure later is told again.
    if (std::exchange(mProblem, failure) != failure)
        Q_EMIT problem(failure);
}

} // namespace quorvel
