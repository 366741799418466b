#include "FileService.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

int SystemFileService::createNew(const QByteArray& path, mode_t mode)
{
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

ssize_t SystemFileService::write(int fd, const char* data, size_t size)
{
    return ::write(fd, data, size);
}

int SystemFileService::fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int SystemFileService::fsync(int fd)
{
    return ::fsync(fd);
}

int SystemFileService::close(int fd)
{
    return ::close(fd);
}

int SystemFileService::rename(const QByteArray& from, const QByteArray& to)
{
    return ::rename(from.constData(), to.constData());
}

FileService& SystemFiles()
{
    static SystemFileService files;
    return files;
}

} // namespace quorvel
