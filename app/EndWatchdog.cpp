/*
 * Guards the end of the program against a window thread that hangs. The constructor opens a pipe,
 * keeps a snapshot of the lists after each listChanged, starts a watching thread and installs
 * onEndSignal for the three end signals, calling on to any handler installed before it. The
 * handler only writes the signal number to the pipe. The thread then posts a queued call to the
 * window's thread and waits up to mPatience for it, or for the destructor's mProgramEnding. When
 * neither comes it hands the last snapshot to mStore and calls mEnd; a zero byte from the
 * destructor stops the thread.
 */
#include "EndWatchdog.h"

#include "giftlist/GiftList.h"
#include "giftlist/RecoveryFile.h"

#include <QMetaObject>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace quorvel {

namespace {

// gPrevious is indexed the same way, so entry i holds the handler that was in place for
// kEndSignals[i].
constexpr std::array kEndSignals{SIGTERM, SIGHUP, SIGINT};

// Written by the signal handler, read by the watching thread; [2] tells the thread to stop.
int gWake[2] = {-1, -1};
std::array<struct sigaction, 3> gPrevious{};

void onEndSignal(int signal)
{
    // write() may change errno, and the code the signal interrupted may still be reading it.
    const int savedErrno = errno;
    // None of these three signal numbers is zero and each fits in a char, which leaves the zero
    // byte free as the destructor's stop request.
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(gWake[1], &number, 1);
    for (size_t i = 0; i < kEndSignals.size(); ++i) {
        // A handler installed before this one, such as EndRequests' handler, still runs; the
        // default and ignore dispositions are not called.
        if (kEndSignals[i] == signal && gPrevious[i].sa_handler != SIG_DFL && gPrevious[i].sa_handler != SIG_IGN)
            gPrevious[i].sa_handler(signal);
    }
    errno = savedErrno;
}

} // namespace

void KeepListsForRecovery(const ListsSnapshot& copy)
{
    // Not the settings file: the hung thread may be writing it, and the copy lacks the earlier years.
    const RecoveryWrite kept = WriteRecoveryFile(copy);
    if (kept.path.isEmpty())
        std::fprintf(stderr, "The lists could not be kept: %s\n", qPrintable(kept.error));
    else
        std::fprintf(stderr, "The window did not answer; the lists were kept in %s and are offered at the next start.\n",
                     qPrintable(kept.path));
}

EndWatchdog::EndWatchdog(const GiftList& lists, Store store, std::chrono::milliseconds patience, End end)
    : mLists(lists), mStore(std::move(store)), mPatience(patience), mEnd(std::move(end))
{
    // The pipe ends are global because the signal handler can reach nothing else, and a second
    // watchdog would overwrite them.
    if (gWake[0] != -1)
        throw std::logic_error("only one EndWatchdog at a time");
    // If no pipe can be made the ends go back to -1 and the watchdog does nothing: no thread, no
    // handlers, and the destructor returns at once.
    if (::pipe2(gWake, O_CLOEXEC) != 0) {
        gWake[0] = gWake[1] = -1;
        return;
    }
    // Taken before the thread and the handlers exist, so a signal that comes right away already
    // finds a copy.
    keepCopy();
    connect(&lists, &GiftList::listChanged, this, &EndWatchdog::keepCopy);
    mThread = std::thread([this] { watch(); });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted on other threads resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kEndSignals.size(); ++i)
        ::sigaction(kEndSignals[i], &action, &gPrevious[i]);
}

EndWatchdog::~EndWatchdog()
{
    if (gWake[0] == -1)
        return;
    {
        // Reaching here, the window's thread answered: its end may have left the loop before the question ran.
        const std::lock_guard lock(mMutex);
        // Set under the lock so the waiting thread's predicate sees it; a wait that is under way
        // ends at once without storing.
        mProgramEnding = true;
        mAnswered.notify_all();
    }
    // Handlers are restored before the pipe closes, so a late signal goes to the earlier handlers
    // and never to a closed pipe.
    for (size_t i = 0; i < kEndSignals.size(); ++i)
        ::sigaction(kEndSignals[i], &gPrevious[i], nullptr);
    const char stop = 0;
    [[maybe_unused]] const ssize_t written = ::write(gWake[1], &stop, 1);
    mThread.join();
    ::close(gWake[0]);
    ::close(gWake[1]);
    gWake[0] = gWake[1] = -1;
}

void EndWatchdog::keepCopy()
{
    // The snapshot is made outside the lock, so the watching thread is not held up while the lists
    // are copied.
    ListsSnapshot copy = SnapshotOf(mLists);
    const std::lock_guard lock(mMutex);
    mCopy = std::move(copy);
}

void EndWatchdog::watch()
{
    for (;;) {
        char number = 0;
        const ssize_t got = ::read(gWake[0], &number, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // A zero return (end of file), any other error, or the zero stop byte ends the thread.
        if (got != 1 || number == 0)
            return;
        {
            const std::lock_guard lock(mMutex);
            // Reset before the call is posted, so an answer to an earlier signal does not count
            // for this one.
            mWindowAnswered = false;
        }
        // A window thread that runs its event loop answers at once and ends the program itself.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const std::lock_guard lock(mMutex);
                mWindowAnswered = true;
                mAnswered.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(mMutex);
        // True means the window answered or the program is ending on its own; then nothing is
        // stored and the thread waits for the next byte.
        if (mAnswered.wait_for(lock, mPatience, [this] { return mWindowAnswered || mProgramEnding; }))
            continue;
        // The copy is taken under the lock and the lock is released before storing, so keepCopy is
        // not blocked by a slow write.
        const ListsSnapshot copy = mCopy;
        lock.unlock();
        mStore(copy);
        mEnd();
    }
}

} // namespace quorvel
