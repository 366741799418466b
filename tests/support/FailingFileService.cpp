#include "FailingFileService.h"

#include <algorithm>

namespace quorvel::test {

int FailingFileService::createNew(const QByteArray& path, mode_t mode)
{
    if (++creates == failCreateAt) {
        errno = error;
        return -1;
    }
    return mSystem.createNew(path, mode);
}

ssize_t FailingFileService::write(int fd, const char* data, size_t size)
{
    ++writes;
    if (writes == failWriteAt) {
        errno = error;
        return -1;
    }
    if (mSpaceLeft == 0) {
        errno = ENOSPC;
        return -1;
    }
    if (mSpaceLeft > 0)
        size = std::min<size_t>(size, size_t(mSpaceLeft));
    if (writes == shortWriteAt)
        size = std::max<size_t>(1, size / 2);
    const ssize_t written = mSystem.write(fd, data, size);
    if (written > 0 && mSpaceLeft > 0)
        mSpaceLeft -= written;
    if (writes == shortWriteAt)
        failWriteAt = writes + 1; // the disk is full now
    return written;
}

int FailingFileService::fchmod(int fd, mode_t mode)
{
    if (++chmods == failChmodAt) {
        errno = error;
        return -1;
    }
    return mSystem.fchmod(fd, mode);
}

int FailingFileService::fsync(int fd)
{
    if (++fsyncs == failFsyncAt) {
        errno = error;
        return -1;
    }
    return mSystem.fsync(fd);
}

int FailingFileService::close(int fd)
{
    return mSystem.close(fd);
}

int FailingFileService::rename(const QByteArray& from, const QByteArray& to)
{
    if (++renames == failRenameAt) {
        errno = error;
        return -1;
    }
    return mSystem.rename(from, to);
}

} // namespace quorvel::test
