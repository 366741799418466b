#include "LockFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorvel {

namespace {

constexpr int kPollMs = 20;

} // namespace

FileLock::FileLock(QString path) : mPath(std::move(path)) {}

FileLock::~FileLock()
{
    if (mFd >= 0)
        ::close(mFd); // releases the lock; the file stays for the next taker
}

bool FileLock::tryLock(int timeoutMs)
{
    if (mFd >= 0)
        return true;
    mHeldElsewhere = false;
    const int fd = ::open(QFile::encodeName(mPath).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        mError = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            mFd = fd;
            // Who holds it, for a person looking at the file; the lock itself is the kernel's.
            const QByteArray owner = QByteArray::number(qint64(::getpid())) + '\n';
            if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, owner.constData(), size_t(owner.size()), 0) < 0)
                errno = 0;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            mError = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return false;
        }
        if (deadline.hasExpired()) {
            mHeldElsewhere = true;
            ::close(fd);
            return false;
        }
        QThread::msleep(kPollMs);
    }
}

} // namespace quorvel
