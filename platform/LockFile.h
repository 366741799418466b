#pragma once

#include <QString>

namespace quorvel {

// An exclusive lock on a file, held until the object ends. The system releases it when its
// process ends in any way, so a lock can never be left behind by a crash: whatever file a dead
// process left there (empty, damaged, a QLockFile's) is simply taken.
class FileLock {
public:
    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock, waiting up to `timeoutMs` while another running process holds it.
    bool tryLock(int timeoutMs);

    // After a failed tryLock: true when another process holds the lock, false when no lock
    // file could be made or opened (then errorText() says why).
    bool heldElsewhere() const { return mHeldElsewhere; }
    QString errorText() const { return mError; }

private:
    QString mPath;
    int mFd = -1;
    bool mHeldElsewhere = false;
    QString mError;
};

} // namespace quorvel
