/*
 * Decides whether the gift lists must be stored when the program is left, and stores them.
 * current() copies every category's entries into a GiftLists. afterLoad records whether reading
 * failed and keeps that copy in mLoaded, and mustStore compares against it, so lists that could
 * not be read are stored only after a change. leave() is the interactive path, with a retry,
 * save-as or leave loop; end() is the silent path that falls back to a recovery file and returns
 * an exit code. Both go through store(), which refreshes mLoaded after each successful write, and
 * offerRecovered reads a recovery file back at the next load.
 */
#include "ClosingStore.h"

#include "giftlist/GiftList.h"
#include "giftlist/GiftListStorage.h"
#include "giftlist/GiftListUndo.h"
#include "giftlist/RecoveryFile.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <cstdio>

namespace quorvel {

namespace {

// Flushes at once so the line is out even when the process ends right after end() returns.
void toStderr(const QString& text)
{
    std::fprintf(stderr, "quorvel: %s\n", qPrintable(text));
    std::fflush(stderr);
}

} // namespace

ClosingStore::ClosingStore(GiftList& lists, Platform& platform) : mLists(lists), mPlatform(platform) {}

const QStringList& ClosingStore::failureChoices()
{
    // The order must match the Choice enum (0 Retry, 1 SaveAs, 2 LeaveUnsaved), because leave()
    // compares the chosen index with those values.
    static const QStringList choices = {QStringLiteral("Retry"), QStringLiteral("Save the lists as…"),
                                        QStringLiteral("Close without saving")};
    return choices;
}

GiftLists ClosingStore::current() const
{
    GiftLists lists;
    for (GiftCategory category : kGiftCategories)
        lists[size_t(CategoryIndex(category))] = mLists.entries(category);
    return lists;
}

void ClosingStore::afterLoad(const QString& readProblem, QUndoStack& history)
{
    mReadFailed = !readProblem.isEmpty();
    mLoaded = current();
    // After stopAsking() nothing is offered or warned, but mReadFailed and mLoaded are already
    // set, so end() can still decide whether to store.
    if (!mAsking)
        return;
    offerRecovered(history);
    if (const QString problem = mPlatform.settings.writeProblem(kSettingsApplication); !problem.isEmpty())
        mPlatform.messages.warn(QStringLiteral("The gift lists cannot be stored in the settings now.\n\n") + problem
                                + QStringLiteral("\n\nWhen the window closes you can try again or save the lists as "
                                                 "a file."));
}

void ClosingStore::offerRecovered(QUndoStack& history)
{
    const QString path = FindRecoveryFile();
    if (path.isEmpty())
        return;
    QByteArray json;
    GiftLists recovered;
    try {
        // A recovery file that cannot be read or parsed is dropped without a word, and it is not
        // set aside either, because the return comes before SetRecoveryFileAside.
        if (const QString problem = ReadRegularFile(path, json); !problem.isEmpty())
            return;
        recovered = GiftListsFromJson(json);
    } catch (const std::exception&) {
        return;
    }
    // Set aside before the question, so the same file is not offered again at the next start,
    // whatever the answer.
    SetRecoveryFileAside(path);
    if (!mPlatform.messages.askYesNo(
            QStringLiteral("When Quorvel was last ended, the gift lists could not be stored and were kept in \"%1\".\n\n"
                           "Restore those lists?")
                .arg(path)))
        return;
    // The restore is a single undo step named "Restore" that replaces each category's entries with
    // the recovered ones.
    RecordListChange(history, mLists, QStringLiteral("Restore"), [&] {
        for (GiftCategory category : kGiftCategories)
            mLists.replaceEntries(category, recovered[size_t(CategoryIndex(category))]);
    });
}

bool ClosingStore::mustStore() const
{
    // Example: reading failed and nothing changed, so mustStore gives false and the unreadable
    // store is left alone. After one edit current() differs from mLoaded and it gives true; if
    // reading had worked, it is always true.
    return !mReadFailed || current() != mLoaded;
}

bool ClosingStore::store(bool tellNotices)
{
    const bool stored = StoreGiftList(mLists, mPlatform.settings);
    // Notices are taken after each write so none is told twice; without tellNotices (the end
    // request) they go to stderr, because no dialog may be shown.
    for (const QString& notice : mPlatform.settings.takeNotices()) {
        if (tellNotices)
            mPlatform.messages.notify(notice);
        else
            toStderr(notice);
    }
    if (stored)
        mLoaded = current(); // what is stored now may be stored again
    return stored;
}

bool ClosingStore::leave(bool mayStay)
{
    if (!mustStore() || store(true))
        return true;
    // A failed retry or a cancelled save-as comes back here and asks again; only a choice that
    // ends the program, or staying, leaves the loop.
    for (;;) {
        const int choice = mPlatform.messages.choose(
            QStringLiteral("The gift lists could not be saved.\n\n") + mPlatform.settings.lastError()
                + QStringLiteral("\n\nTry again, save the lists as a file, or close without saving them."),
            failureChoices(), Retry, MessageIcon::Warning);
        if (choice == Retry && store(true))
            return true;
        if (choice == SaveAs && saveAs())
            return true;
        if (choice == LeaveUnsaved)
            return true;
        // A negative result picks none of the three choices; it lets the user stay only when
        // mayStay, and otherwise the question is asked again.
        if (choice < 0 && mayStay)
            return false;
    }
}

bool ClosingStore::saveAs()
{
    const QString path = mPlatform.dialogs.askSaveFileName(QStringLiteral("Save the lists as"),
                                                           QStringLiteral("Gift lists (*.json)"),
                                                           QStringLiteral("gift lists.json"));
    // An empty path is taken as a cancelled file dialog; false sends leave() back to its question.
    if (path.isEmpty())
        return false;
    // The file holds a JSON copy of current(), written through WriteFileAtomically; a failed write
    // is shown and counts as not saved.
    if (const FileWriteResult written = WriteFileAtomically(path, GiftListsToJson(current())); !written) {
        mPlatform.messages.warn(written.error);
        return false;
    }
    return true;
}

int ClosingStore::end()
{
    // Exit codes: 0 when nothing had to be stored or storing worked, 2 when the lists went to a
    // recovery file, 1 when both failed.
    if (!mustStore() || store(false))
        return 0;
    // The store's error is read here, before the recovery write, so the stderr line can give both
    // reasons.
    const QString why = mPlatform.settings.lastError();
    const RecoveryWrite kept = WriteRecoveryFile(current());
    if (kept.path.isEmpty()) {
        toStderr(QStringLiteral("the gift lists could not be stored (%1) nor kept in a recovery file (%2).")
                     .arg(why, kept.error));
        return 1;
    }
    toStderr(QStringLiteral("the gift lists could not be stored (%1); they were kept in \"%2\", and the next start "
                            "offers to restore them.")
                 .arg(why, kept.path));
    return 2;
}

} // namespace quorvel
