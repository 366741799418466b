#include "AtomicFile.h"

#include "RegularFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr int kNameMax = NAME_MAX;
const QByteArray kPartMark = QByteArrayLiteral(".quorvel-");
const QByteArray kPartEnd = QByteArrayLiteral(".part");

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Follows links to the path that is finally written. Fails only on a loop or an unreadable link.
bool resolveLinks(QByteArray& path, int& error)
{
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        QByteArray link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.constData(), link.data(), size_t(link.size()));
        if (length < 0 || length >= link.size()) {
            error = length < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        link.truncate(length);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    error = ELOOP;
    return false;
}

mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

bool processIsGone(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// ".<name>.quorvel-<pid>-<random>.part", the name cut (at a character boundary) to fit NAME_MAX.
QByteArray temporaryName(const QByteArray& targetName)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix = kPartMark + QByteArray::number(qint64(::getpid())) + '-';
    for (int i = 0; i < 6; ++i)
        suffix += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    suffix += kPartEnd;
    qsizetype visible = std::min<qsizetype>(targetName.size(), kNameMax - 1 - suffix.size());
    while (visible > 0 && visible < targetName.size() && (uchar(targetName.at(visible)) & 0xC0) == 0x80)
        --visible;
    return '.' + targetName.left(visible) + suffix;
}

// The pid in a temporary name made for `targetName`, or 0 when the name is not one of ours.
pid_t partOwner(const QByteArray& entry, const QByteArray& targetName)
{
    if (!entry.startsWith('.') || !entry.endsWith(kPartEnd))
        return 0;
    const qsizetype mark = entry.lastIndexOf(kPartMark);
    if (mark <= 0)
        return 0;
    const QByteArray shown = entry.mid(1, mark - 1);
    const bool sameTarget = shown == targetName
                            || (entry.size() > kNameMax - 8 && targetName.startsWith(shown) && !shown.isEmpty());
    if (!sameTarget)
        return 0;
    const QByteArray tail = entry.mid(mark + kPartMark.size(), entry.size() - mark - kPartMark.size() - kPartEnd.size());
    const qsizetype dash = tail.indexOf('-');
    if (dash <= 0 || tail.size() - dash - 1 != 6)
        return 0;
    bool ok = false;
    const qint64 pid = tail.left(dash).toLongLong(&ok);
    return ok && pid > 0 && pid <= INT_MAX ? pid_t(pid) : 0;
}

void removeLeftoverParts(const QByteArray& folder, const QByteArray& targetName)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const pid_t owner = partOwner(name, targetName);
        if (owner != 0 && processIsGone(owner))
            ::unlink((folder + '/' + name).constData());
    }
    ::closedir(dir);
}

// Writes all of `contents`; a short write goes on from where it stopped, a write that makes no
// progress counts as a full disk.
bool writeAll(FileService& files, int fd, const QByteArray& contents, int& error)
{
    const char* data = contents.constData();
    size_t left = size_t(contents.size());
    while (left > 0) {
        const ssize_t written = files.write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0 || size_t(written) > left) {
            error = written < 0 ? errno : ENOSPC;
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

// The old file's permissions, or those a new file gets under the umask. A file system that keeps no
// permissions of its own (FAT) may refuse the change; the file having them anyway is no failure.
bool giveMode(FileService& files, int fd, mode_t mode, int& error)
{
    if (files.fchmod(fd, mode) == 0)
        return true;
    error = errno;
    struct stat info {};
    return ::fstat(fd, &info) == 0 && (info.st_mode & 07777) == mode;
}

bool syncFolder(FileService& files, const QByteArray& folder, int& error)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    // Some file systems cannot flush a folder; that is no failure of ours.
    const bool synced = files.fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!synced)
        error = errno;
    ::close(fd);
    return synced;
}

struct Target {
    QByteArray path; // after links
    bool exists = false;
    struct stat info {};
};

FileWriteResult failed(const QString& text)
{
    return FileWriteResult{false, text};
}

FileWriteResult writeFailure(const QString& path, int error)
{
    return failed(QStringLiteral("Could not write %1: %2. Nothing was changed.").arg(quoted(path), reason(error)));
}

// Rewrites the file itself: for a writable file in a folder where no new file may be made.
FileWriteResult rewriteInPlace(const QString& shownPath, const Target& target, const QByteArray& contents,
                               FileService& files)
{
    QFile oldFile(QFile::decodeName(target.path));
    if (!oldFile.open(QIODevice::ReadOnly))
        return writeFailure(shownPath, EACCES);
    const QByteArray old = oldFile.readAll();
    oldFile.close();
    const int fd = ::open(target.path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return writeFailure(shownPath, errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return failed(NotRegularFileText(shownPath, opened.st_mode));
    }
    auto put = [&](const QByteArray& bytes, int& error) {
        if (::lseek(fd, 0, SEEK_SET) != 0) {
            error = errno;
            return false;
        }
        if (!writeAll(files, fd, bytes, error))
            return false;
        if (::ftruncate(fd, off_t(bytes.size())) != 0 || files.fsync(fd) != 0) {
            error = errno;
            return false;
        }
        return true;
    };
    int error = 0;
    if (put(contents, error)) {
        if (files.close(fd) == 0)
            return FileWriteResult{true, {}};
        return failed(QStringLiteral("Could not write %1: %2.").arg(quoted(shownPath), reason(errno)));
    }
    int restoreError = 0;
    const bool restored = put(old, restoreError);
    files.close(fd);
    if (restored)
        return writeFailure(shownPath, error);
    return failed(QStringLiteral("Could not write %1: %2, and its old content could not be put back: %3.")
                      .arg(quoted(shownPath), reason(error), reason(restoreError)));
}

} // namespace

struct StagedFile::State {
    QString shownPath;
    Target target;
    QByteArray folder;
    QByteArray temporary; // empty: the target is to be rewritten in place
    QByteArray contents;  // kept only for a rewrite in place
    FileService* files = nullptr;
};

StagedFile::StagedFile(FileWriteResult result, std::unique_ptr<State> state)
    : mResult(std::move(result)), mState(std::move(state))
{
}

StagedFile::StagedFile(StagedFile&&) noexcept = default;

StagedFile::~StagedFile()
{
    if (mState && !mState->temporary.isEmpty())
        ::unlink(mState->temporary.constData());
}

FileWriteResult StagedFile::putInPlace()
{
    if (!mResult || !mState)
        return mResult.ok ? failed(QStringLiteral("The file was put in place already.")) : mResult;
    const std::unique_ptr<State> state = std::move(mState);
    FileService& files = *state->files;
    if (state->temporary.isEmpty())
        return rewriteInPlace(state->shownPath, state->target, state->contents, files);
    if (files.rename(state->temporary, state->target.path) != 0) {
        const int error = errno;
        ::unlink(state->temporary.constData());
        return writeFailure(state->shownPath, error);
    }
    int error = 0;
    if (!syncFolder(files, state->folder, error))
        return FileWriteResult{false,
                               QStringLiteral("%1 was written, but its folder could not be flushed to disk: %2.")
                                   .arg(quoted(state->shownPath), reason(error)),
                               true};
    return FileWriteResult{true, {}};
}

StagedFile StageFileAtomically(const QString& path, const QByteArray& contents, FileService& files)
{
    auto refuse = [](FileWriteResult result) { return StagedFile(std::move(result), nullptr); };
    if (path.isEmpty() || path.contains(QChar(0)))
        return refuse(failed(QStringLiteral("Could not write %1: the name is not a valid file name.").arg(quoted(path))));
    auto state = std::make_unique<StagedFile::State>();
    state->shownPath = path;
    state->files = &files;
    Target& target = state->target;
    target.path = QFile::encodeName(path);
    int error = 0;
    if (!resolveLinks(target.path, error))
        return refuse(writeFailure(path, error));
    target.exists = ::lstat(target.path.constData(), &target.info) == 0;
    if (target.exists && !S_ISREG(target.info.st_mode))
        return refuse(failed(NotRegularFileText(path, target.info.st_mode)));

    state->folder = folderOf(target.path);
    const QByteArray name = nameOf(target.path);
    if (name.isEmpty())
        return refuse(failed(NotRegularFileText(path, S_IFDIR)));
    removeLeftoverParts(state->folder, name);

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = state->folder + '/' + temporaryName(name);
        fd = files.createNew(temporary, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int createError = errno;
        if ((createError == EACCES || createError == EPERM) && target.exists
            && ::access(target.path.constData(), W_OK) == 0) {
            state->contents = contents;
            return StagedFile(FileWriteResult{true, {}}, std::move(state));
        }
        return refuse(writeFailure(path, createError));
    }

    auto giveUp = [&](FileWriteResult failure, bool open) {
        if (open)
            files.close(fd);
        ::unlink(temporary.constData());
        return refuse(std::move(failure));
    };
    if (!writeAll(files, fd, contents, error))
        return giveUp(writeFailure(path, error), true);
    if (target.exists && (target.info.st_uid != ::geteuid() || target.info.st_gid != ::getegid()))
        (void)::fchown(fd, target.info.st_uid, target.info.st_gid); // only root may give files away
    const mode_t mode = target.exists ? target.info.st_mode & 07777 : 0666 & ~currentUmask();
    if (!giveMode(files, fd, mode, error))
        return giveUp(failed(QStringLiteral("Could not write %1: its permissions could not be set: %2. Nothing was "
                                            "changed.")
                                 .arg(quoted(path), reason(error))),
                      true);
    if (files.fsync(fd) != 0)
        return giveUp(writeFailure(path, errno), true);
    if (files.close(fd) != 0)
        return giveUp(writeFailure(path, errno), false);
    state->temporary = temporary;
    return StagedFile(FileWriteResult{true, {}}, std::move(state));
}

FileWriteResult WriteFileAtomically(const QString& path, const QByteArray& contents, FileService& files)
{
    StagedFile staged = StageFileAtomically(path, contents, files);
    return staged.putInPlace();
}

} // namespace quorvel
