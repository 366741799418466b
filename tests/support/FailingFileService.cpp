#include "FailingFileService.h"

#include <algorithm>

namespace quorvel::test {

int FailingFileService::failed() const
{
    errno = error;
    return -1;
}

int FailingFileService::createNew(const QByteArray& path, mode_t mode)
{
    return creates.nextFails() ? failed() : mSystem.createNew(path, mode);
}

ssize_t FailingFileService::write(int fd, const char* data, size_t size)
{
    if (writes.nextFails())
        return failed();
    if (mSpaceLeft == 0) {
        errno = ENOSPC;
        return -1;
    }
    if (mSpaceLeft > 0)
        size = std::min<size_t>(size, size_t(mSpaceLeft));
    const bool shortWrite = writes.made == shortWriteAt;
    if (shortWrite)
        size = std::max<size_t>(1, size / 2);
    const ssize_t written = mSystem.write(fd, data, size);
    if (written > 0 && mSpaceLeft > 0)
        mSpaceLeft -= written;
    if (shortWrite)
        writes.failAt = writes.made + 1; // the disk is full now
    return written;
}

int FailingFileService::fchmod(int fd, mode_t mode)
{
    return chmods.nextFails() ? failed() : mSystem.fchmod(fd, mode);
}

int FailingFileService::fsync(int fd)
{
    return fsyncs.nextFails() ? failed() : mSystem.fsync(fd);
}

int FailingFileService::close(int fd)
{
    return mSystem.close(fd);
}

int FailingFileService::rename(const QByteArray& from, const QByteArray& to)
{
    return renames.nextFails() ? failed() : mSystem.rename(from, to);
}

} // namespace quorvel::test
