#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quorvel::test {

// A tmpfs of a few kilobytes mounted at a new folder for the life of the object, for runs that
// must meet a full disk. Mounting needs root: check mounted() and skip otherwise.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& path, int kilobytes) : mPath(path)
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        mMounted = QDir().mkpath(path) && ::geteuid() == 0
                   && ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallFileSystem()
    {
        if (mMounted)
            ::umount2(QFile::encodeName(mPath).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mMounted; }
    const QString& path() const { return mPath; }

    qint64 freeBytes() const
    {
        struct statvfs info {};
        return ::statvfs(QFile::encodeName(mPath).constData(), &info) == 0 ? qint64(info.f_bavail) * qint64(info.f_bsize) : 0;
    }

    // Fills it with a file until about `bytes` are left (in whole pages).
    bool leaveFree(qint64 bytes)
    {
        QFile filler(mPath + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const qint64 fill = freeBytes() - bytes;
        return fill <= 0 || (filler.write(QByteArray(fill, 'f')) == fill && filler.flush());
    }

private:
    QString mPath;
    bool mMounted = false;
};

} // namespace quorvel::test
