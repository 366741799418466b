#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace quorvel::test {

// A character device for tests that must see one refused: as root a null device made in
// `folder`, so that a fault under test can only ever replace that one; otherwise /dev/null,
// which a user other than root cannot replace.
inline QString ScratchDevice(const QString& folder)
{
    if (::geteuid() != 0)
        return QStringLiteral("/dev/null");
    const QString path = folder + QStringLiteral("/null-device");
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        return {};
    return path;
}

// True when `path` is still a character device.
inline bool IsCharacterDevice(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

} // namespace quorvel::test
