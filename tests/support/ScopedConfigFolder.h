#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace quorvel::test {

// Points XDG_CONFIG_HOME (where the settings file lives) at a fresh folder for a scope.
class ScopedConfigFolder {
public:
    ScopedConfigFolder() : mOld(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", QFile::encodeName(mFolder.path())); }
    ~ScopedConfigFolder() { qputenv("XDG_CONFIG_HOME", mOld); }
    ScopedConfigFolder(const ScopedConfigFolder&) = delete;
    ScopedConfigFolder& operator=(const ScopedConfigFolder&) = delete;

    QString path() const { return mFolder.path(); }
    QString filePath(const QString& name) const { return mFolder.filePath(name); }

private:
    QByteArray mOld;
    QTemporaryDir mFolder;
};

} // namespace quorvel::test
