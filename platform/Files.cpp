#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel {

bool FileExists(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.lastModified().isValid();
}

void DeleteFileQuietly(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return;
    const QFileInfo info(path);
    if (info.isDir())
        return;
    QFile::remove(path);
}

bool ReserveNewFile(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

QString ProgramFolder()
{
    const QString overridden = qEnvironmentVariable("QUORVEL_PROGRAM_FOLDER");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString TemporaryFolder()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name.compare(QLatin1String("temp"), Qt::CaseInsensitive) != 0)
            continue;
        const QString value = QDir::cleanPath(environment.value(name));
        if (!value.isEmpty() && !QDir(value).isRoot())
            return value;
    }
    const QString system = QDir::cleanPath(QDir::tempPath());
    if (!system.isEmpty() && !QDir(system).isRoot())
        return system;
    return QDir::cleanPath(QDir::homePath());
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace quorvel
