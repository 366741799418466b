#pragma once

#include "giftlist/sharing/DeviceFile.h"
#include "platform/AtomicFile.h"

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

    FileWriteResult write(const DeviceLog& log, FileService& files = SystemFiles()) const;

private:
    QString mPath;
};

} // namespace quorvel::sharing
