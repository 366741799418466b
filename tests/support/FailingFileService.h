#pragma once

#include "platform/FileService.h"

#include <cerrno>

namespace quorvel::test {

// The real calls, except that the n-th create, write, change of permissions, flush or rename
// (counted from 1) fails with `error`. `shortWriteAt` makes that write store only half of its bytes
// (at least one), as a nearly full disk does before it reports ENOSPC on the next write.
class FailingFileService final : public FileService {
public:
    int createNew(const QByteArray& path, mode_t mode) override;
    ssize_t write(int fd, const char* data, size_t size) override;
    int fchmod(int fd, mode_t mode) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const QByteArray& from, const QByteArray& to) override;

    // One kind of call: how many were made, and which one fails (0: none).
    struct Calls {
        int made = 0;
        int failAt = 0;
        bool nextFails() { return ++made == failAt; }
    };
    Calls creates, writes, chmods, fsyncs, renames;
    int shortWriteAt = 0;
    int error = ENOSPC;

    // A disk that takes `bytes` more bytes in all, then reports ENOSPC (short write at the edge).
    void fillDiskAfter(qint64 bytes) { mSpaceLeft = bytes; }

private:
    int failed() const;
    SystemFileService mSystem;
    qint64 mSpaceLeft = -1;
};

} // namespace quorvel::test
