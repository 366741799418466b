#pragma once

#include "platform/FileService.h"

#include <cerrno>

namespace quorvel::test {

// The real calls, except that the n-th write, change of permissions, flush, rename or create
// (counted from 1, 0 = never)
// fails with the given errno. `shortWriteAt` makes that write store only half of its bytes (at
// least one), as a nearly full disk does before it reports ENOSPC on the next write.
class FailingFileService final : public FileService {
public:
    int createNew(const QByteArray& path, mode_t mode) override;
    ssize_t write(int fd, const char* data, size_t size) override;
    int fchmod(int fd, mode_t mode) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const QByteArray& from, const QByteArray& to) override;

    int failCreateAt = 0;
    int failWriteAt = 0;
    int shortWriteAt = 0;
    int failChmodAt = 0;
    int failFsyncAt = 0;
    int failRenameAt = 0;
    int error = ENOSPC;

    int creates = 0;
    int writes = 0;
    int chmods = 0;
    int fsyncs = 0;
    int renames = 0;

    // A disk that takes `bytes` more bytes in all, then reports ENOSPC (short write at the edge).
    void fillDiskAfter(qint64 bytes) { mSpaceLeft = bytes; }

private:
    SystemFileService mSystem;
    qint64 mSpaceLeft = -1;
};

} // namespace quorvel::test
