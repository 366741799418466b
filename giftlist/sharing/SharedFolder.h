#pragma once

#include "giftlist/sharing/DeviceFile.h"
#include "platform/AtomicFile.h"

#include <QFileInfoList>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel::sharing {

// A file of the folder that was skipped, and why.
struct SkippedFile {
    QString fileName;
    QString problem;
};

struct FolderRead {
    QString folder; // the path read
    std::vector<DeviceLog> logs;
    std::vector<SkippedFile> skipped;
};

// The folder a sync engine (Syncthing, Nextcloud, a network share) keeps in step between the
// family's computers. Each device writes only its own file, whole and atomically; it reads all
// of them, the engine's conflict copies included.
class SharedFolder {
public:
    explicit SharedFolder(QString path);

    const QString& path() const { return mPath; }
    static QString FileNameOf(const QString& device);

    // Every device file there ("quorvel-<device>.json" and the engine's copies of them). Links,
    // folders and files over the size bound are skipped unread.
    FolderRead readAll() const;
    // What changes when a device file there is written, added or removed: names, sizes and times;
    // ownFile by its name only, as this device alone writes it. A poll that finds it as before
    // need read nothing.
    QStringList signature(const QString& ownFile) const;

    FileWriteResult write(const DeviceLog& log, FileService& files = SystemFiles()) const;

private:
    QFileInfoList candidates() const;

    QString mPath;
};

} // namespace quorvel::sharing
