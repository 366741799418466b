#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace quorvel {

// The few system calls whose failure decides whether a written file is whole. Each returns what
// the system call returns and leaves the reason in errno. Tests put a double in between that
// fails the n-th call or writes short (tests/support/FailingFileService.h).
class FileService {
public:
    virtual ~FileService() = default;

    // Creates a new file (O_CREAT | O_EXCL, never through a link), open for writing.
    virtual int createNew(const QByteArray& path, mode_t mode) = 0;
    virtual ssize_t write(int fd, const char* data, size_t size) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const QByteArray& from, const QByteArray& to) = 0;
};

// The operating system's calls.
class SystemFileService final : public FileService {
public:
    int createNew(const QByteArray& path, mode_t mode) override;
    ssize_t write(int fd, const char* data, size_t size) override;
    int fchmod(int fd, mode_t mode) override;
    int fsync(int fd) override;
    int close(int fd) override;
    int rename(const QByteArray& from, const QByteArray& to) override;
};

// One shared instance for callers that are not handed a service.
FileService& SystemFiles();

} // namespace quorvel
