#pragma once

#include "FileService.h"
#include "IniText.h"
#include "LockFile.h"

#include <QString>
#include <QStringList>

#include <memory>


namespace quorvel {

// Per-user store of text values addressed by application, section and key.
// Who claims the store: a window holds it for its life; a command only while it runs.
enum class StoreUse { Window, Command };

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // A missing key, or a store that cannot be read, gives defaultValue (lastError() says why).
    virtual QString read(const QString& application, const QString& section, const QString& key,
                         const QString& defaultValue = QString()) = 0;

    // Writes all values in one go: afterwards the store holds all of them, or (on false) none, and
    // every other value of the store is kept.
    virtual bool writeValues(const QString& application, const QString& section, const SettingsValues& values) = 0;

    bool write(const QString& application, const QString& section, const QString& key, const QString& value)
    {
        return writeValues(application, section, {{key, value}});
    }

    // Why the last read or write failed, as a sentence for the user; empty after success.
    virtual QString lastError() const = 0;

    // Why values could not be written now (the folder refuses new files, the disk is full, a lock
    // cannot be taken); empty when a write is expected to succeed. Writes nothing lasting.
    virtual QString writeProblem(const QString& application) = 0;

    // What the user is to be told once about the store (a copy kept of a damaged file); each
    // sentence is handed out only once.
    virtual QStringList takeNotices() = 0;

    // Claims an application's store for this program for as long as the store object lives:
    // false when a window of another running program holds it (one window per store), or when a
    // lock file is there but cannot be taken (then lastError() names it). A short-lived holder
    // (another command) is waited for, however long it takes on a busy machine.
    virtual bool claimExclusiveUse(const QString& application, StoreUse use = StoreUse::Window) = 0;
};

// Where every value of the program lives.
inline const QString kSettingsApplication = QStringLiteral("Tarnwick");
inline const QString kSettingsSection = QStringLiteral("Quorvel");

// An INI file in the user's configuration folder (honours XDG_CONFIG_HOME): <config>/Tarnwick.ini,
// group per section, in QSettings' format. Every write replaces the whole file atomically through
// WriteFileAtomically under a lock beside it; a file with lines that cannot be parsed is read as
// far as it can be, and a copy of it is kept beside it before it is first replaced.
class QtSettingsStore final : public SettingsStore {
public:
    explicit QtSettingsStore(FileService& files = SystemFiles());
    ~QtSettingsStore() override;

    QString read(const QString& application, const QString& section, const QString& key,
                 const QString& defaultValue = QString()) override;
    bool writeValues(const QString& application, const QString& section, const SettingsValues& values) override;
    QString lastError() const override { return mLastError; }
    QString writeProblem(const QString& application) override;
    QStringList takeNotices() override;
    bool claimExclusiveUse(const QString& application, StoreUse use = StoreUse::Window) override;

    // Path of the file that holds an application's values.
    static QString filePath(const QString& application);
    // The lock a program holds while it uses the store, and the one held while writing it
    // (QSettings itself takes "<file>.lock", so neither is named so).
    static QString useLockPath(const QString& application);
    // Held by a window for its whole life, so commands can tell a window from another command.
    static QString windowLockPath(const QString& application);
    static QString writeLockPath(const QString& application);

private:
    bool claimWithoutLock(const FileLock& lock, const QString& path);

    FileService& mFiles;
    QString mLastError;
    QStringList mNotices;
    std::unique_ptr<FileLock> mUseLock;
    std::unique_ptr<FileLock> mWindowLock;
    bool mCopyBeforeReplacing = false;
    QByteArray mParsedText;
    QVariantMap mParsedValues;
};

} // namespace quorvel
