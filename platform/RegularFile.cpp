#include "RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

QString quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not an ordinary file");
}

QString readFailure(const QString& path, int error)
{
    return QStringLiteral("Cannot read %1: %2.").arg(quoted(path), QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

QString NotRegularFileText(const QString& path, mode_t mode)
{
    return QStringLiteral("%1 is %2, not a regular file; it is left as it is.").arg(quoted(path), kindOf(mode));
}

QString NotRegularFileProblem(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    return NotRegularFileText(path, info.st_mode);
}

QString ReadRegularFile(const QString& path, QByteArray& contents, qint64 maxBytes)
{
    contents.clear();
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is checked before any read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return readFailure(path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        return info.st_mode != 0 ? NotRegularFileText(path, info.st_mode) : readFailure(path, error);
    }
    if (info.st_size > maxBytes) {
        ::close(fd);
        return QStringLiteral("Cannot read %1: it is too large (%2 bytes).").arg(quoted(path)).arg(qint64(info.st_size));
    }
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            contents.clear();
            return readFailure(path, error);
        }
        if (got == 0)
            break;
        contents.append(buffer.constData(), got);
        if (contents.size() > maxBytes) {
            ::close(fd);
            contents.clear();
            return QStringLiteral("Cannot read %1: it is too large.").arg(quoted(path));
        }
    }
    ::close(fd);
    return {};
}

} // namespace quorvel
