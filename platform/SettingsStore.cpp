#include "SettingsStore.h"

#include "AtomicFile.h"
#include "Files.h"
#include "LockFile.h"
#include "RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvel {

namespace {

// Long enough for any other writer of the same store to finish.
constexpr int kWriteLockWaitMs = 10000;
// Long enough for a command that holds the store (an import) to end; a window holds it for good.
constexpr int kClaimWaitMs = 2000;
// Commands hold the store for a moment; a slow machine may stretch that to seconds.
constexpr int kCommandWaitMs = 60000;

QString quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// Reads the store file; a missing file is an empty store. Empty on success.
QString readStoreFile(const QString& path, QByteArray& text)
{
    text.clear();
    if (const QString problem = NotRegularFileProblem(path); !problem.isEmpty())
        return problem;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    return ReadRegularFile(path, text);
}

// "<file>.unreadable-<date-time>", not yet taken.
QString copyPathFor(const QString& path)
{
    const QString stem = path + QStringLiteral(".unreadable-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = stem;
    for (int n = 2; QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++n)
        copy = stem + QLatin1Char('-') + QString::number(n);
    return copy;
}

} // namespace

QtSettingsStore::QtSettingsStore(FileService& files) : mFiles(files) {}

QtSettingsStore::~QtSettingsStore() = default;

QString QtSettingsStore::read(const QString& application, const QString& section, const QString& key,
                              const QString& defaultValue)
{
    const QString path = filePath(application);
    QByteArray text;
    mLastError = readStoreFile(path, text);
    if (mLastError.isEmpty() && (text != mParsedText || mParsedValues.isEmpty())) {
        IniValues parsed = ReadIniText(text);
        mLastError = parsed.error;
        mParsedText = text;
        mParsedValues = std::move(parsed.values);
    }
    QString result = defaultValue;
    const QVariant value = mParsedValues.value(section + QLatin1Char('/') + key);
    if (!mLastError.isEmpty() || !value.isValid())
        ;
    else if (value.typeId() == QMetaType::QStringList)
        // A comma written by hand outside quotes: the text as the user wrote it.
        result = value.toStringList().join(QStringLiteral(", "));
    else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        result = value.toString();
    else
        mLastError = QStringLiteral("The value \"%1\" in the settings file %2 is not a text.").arg(key, quoted(path));
    // What could not be read is kept as it was before the file is first replaced.
    if (!mLastError.isEmpty())
        mCopyBeforeReplacing = true;
    return result;
}

bool QtSettingsStore::writeValues(const QString& application, const QString& section, const SettingsValues& values)
{
    const QString path = filePath(application);
    QDir().mkpath(QFileInfo(path).absolutePath());
    FileLock lock(writeLockPath(application));
    if (!lock.tryLock(kWriteLockWaitMs)) {
        const QString why = lock.heldElsewhere()
                                ? QStringLiteral("another program keeps it locked")
                                : QStringLiteral("no lock file can be made beside it (%1)").arg(lock.errorText());
        mLastError = QStringLiteral("Cannot write the settings file %1: %2 (%3). Nothing was changed.")
                         .arg(quoted(path), why, writeLockPath(application));
        return false;
    }
    QByteArray oldText;
    if (QString error = readStoreFile(path, oldText); !error.isEmpty()) {
        mLastError = error;
        return false;
    }
    const IniUpdate update = UpdateIniText(oldText, section, values);
    if (!update.error.isEmpty()) {
        mLastError = update.error;
        return false;
    }
    if (update.text == oldText) {
        mLastError.clear();
        return true;
    }
    if (!update.oldTextWasClean || (mCopyBeforeReplacing && !oldText.isEmpty())) {
        const QString copy = copyPathFor(path);
        if (const FileWriteResult kept = WriteFileAtomically(copy, oldText, mFiles); !kept) {
            mLastError = QStringLiteral("The settings file %1 could not be read completely, and a copy of it could "
                                        "not be kept, so it was left as it is: %2")
                             .arg(quoted(path), kept.error);
            return false;
        }
        mNotices.append(QStringLiteral("The settings file %1 could not be read completely; a copy of it was kept "
                                       "as %2.")
                            .arg(quoted(path), quoted(copy)));
    }
    const FileWriteResult written = WriteFileAtomically(path, update.text, mFiles);
    if (written.targetReplaced)
        mCopyBeforeReplacing = false;
    if (written.targetReplaced) {
        // The values are stored; only their surviving a power cut is in doubt.
        mNotices.append(written.error);
        mLastError.clear();
        return true;
    }
    mLastError = written.error;
    return written.ok;
}

QString QtSettingsStore::writeProblem(const QString& application)
{
    const QString path = filePath(application);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The settings folder %1 cannot be made.").arg(quoted(folder));
    if (const QString problem = NotRegularFileProblem(path); !problem.isEmpty())
        return problem;
    FileLock lock(writeLockPath(application));
    if (!lock.tryLock(kWriteLockWaitMs))
        return QStringLiteral("The lock file %1 cannot be taken (%2).")
            .arg(quoted(writeLockPath(application)), lock.heldElsewhere() ? QStringLiteral("another program holds it")
                                                                           : lock.errorText());
    // Room for the file written again with a list or two more, as a write beside it would need.
    constexpr qint64 kMargin = 64 * 1024;
    const QByteArray room(QFileInfo(path).size() + kMargin, '\n');
    const FileWriteResult probe = WriteFileAtomically(path + QStringLiteral(".probe"), room, mFiles);
    QFile::remove(path + QStringLiteral(".probe"));
    if (!probe)
        return probe.error;
    return {};
}

QStringList QtSettingsStore::takeNotices()
{
    return std::exchange(mNotices, {});
}

bool QtSettingsStore::claimExclusiveUse(const QString& application, StoreUse use)
{
    mLastError.clear();
    if (mUseLock)
        return true;
    QDir().mkpath(QFileInfo(filePath(application)).absolutePath());
    auto window = std::make_unique<FileLock>(windowLockPath(application));
    if (!window->tryLock(kClaimWaitMs))
        return claimWithoutLock(*window, windowLockPath(application));
    if (use == StoreUse::Command)
        window.reset(); // a window starting now waits below until this command is done
    auto lock = std::make_unique<FileLock>(useLockPath(application));
    if (!lock->tryLock(kCommandWaitMs))
        return claimWithoutLock(*lock, useLockPath(application));
    mWindowLock = std::move(window);
    mUseLock = std::move(lock);
    return true;
}

bool QtSettingsStore::claimWithoutLock(const FileLock& lock, const QString& path)
{
    if (lock.heldElsewhere())
        return false;
    // A folder that takes no new file takes no settings either, so nobody can write over us there.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    mLastError = QStringLiteral("The lock file %1 cannot be taken (%2), so it cannot be told whether another "
                                "program uses the settings. Remove it and start again.")
                     .arg(quoted(path), lock.errorText());
    return false;
}

QString QtSettingsStore::filePath(const QString& application)
{
    // Where QSettings keeps an organisation's INI file in the user scope, found without opening
    // it: the file may be a FIFO.
    return JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                    application + QStringLiteral(".ini"));
}

QString QtSettingsStore::useLockPath(const QString& application)
{
    return filePath(application) + QStringLiteral(".in-use");
}

QString QtSettingsStore::windowLockPath(const QString& application)
{
    return filePath(application) + QStringLiteral(".window");
}

QString QtSettingsStore::writeLockPath(const QString& application)
{
    return filePath(application) + QStringLiteral(".writing");
}

} // namespace quorvel
