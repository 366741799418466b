#include "PrivateFolder.h"

#include "Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

const QRegularExpression kPrivateName(QStringLiteral("^quorvel-[a-z]+-([0-9]+)-.{6}$"));

bool processIsGone(qint64 pid)
{
    return pid > 0 && pid <= INT_MAX && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

QString templateFor(const QString& purpose)
{
    return JoinPath(TemporaryFolder(), QStringLiteral("quorvel-%1-%2-XXXXXX").arg(purpose).arg(qint64(::getpid())));
}

// Clears the way first, so that a temporary folder filled by killed runs has room again.
QString sweptTemplate(const QString& purpose)
{
    RemoveLeftoverPrivateFolders(TemporaryFolder());
    return templateFor(purpose);
}

} // namespace

PrivateFolder::PrivateFolder(const QString& purpose) : mFolder(sweptTemplate(purpose)) {}

QString PrivateFolder::problem() const
{
    return QStringLiteral("no private folder can be made in the temporary folder \"%1\" (%2)")
        .arg(TemporaryFolder(), mFolder.errorString());
}

void RemoveLeftoverPrivateFolders(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = kPrivateName.match(name);
        if (!match.hasMatch() || !processIsGone(match.captured(1).toLongLong()))
            continue;
        // Only our own: in a shared folder another user's folder is not ours to judge.
        struct stat info {};
        const QString path = dir.filePath(name);
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || info.st_uid != ::geteuid())
            continue;
        QDir(path).removeRecursively();
    }
}

} // namespace quorvel
