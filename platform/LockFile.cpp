#include "LockFile.h"

#include <QDeadlineTimer>
#include <QLockFile>
#include <QThread>

namespace quorvel {

namespace {

constexpr int kPollMs = 20;

} // namespace

bool TakeLockFile(QLockFile& lock, int timeoutMs)
{
    // Only a dead owner makes a lock stale, never its age: a long-running window keeps its lock.
    lock.setStaleLockTime(0);
    const QDeadlineTimer deadline(timeoutMs);
    // A lock file without an owner is only taken over when seen so twice, one poll apart: its
    // owner may be between creating the file and writing its name into it.
    bool ownerlessBefore = false;
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        qint64 pid = 0;
        QString host;
        QString application;
        const bool ownerless = !lock.getLockInfo(&pid, &host, &application);
        if (ownerless && ownerlessBefore && lock.removeStaleLockFile()) {
            ownerlessBefore = false;
            continue;
        }
        const bool secondLookDue = ownerless && !ownerlessBefore;
        if (deadline.hasExpired() && !secondLookDue)
            return false;
        ownerlessBefore = ownerless;
        QThread::msleep(kPollMs);
    }
}

} // namespace quorvel
