/*
 * Reads and writes the device files of one shared folder. readAll lists the files named
 * quorvel-*.json, reads each within the size bound and decodes it, keeping either its log or the
 * reason it was skipped. signature condenses the same listing so a poll can tell whether anything
 * needs reading. write encodes one log and replaces that device's file atomically.
 */
#include "giftlist/sharing/SharedFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorvel::sharing {

namespace {
const QString kPrefix = QStringLiteral("quorvel-");
const QString kSuffix = QStringLiteral(".json");

QString readProblem(const QFileInfo& info, QByteArray& bytes)
{
    // Links are refused before isFile is asked, as isFile would follow a link to its target.
    if (info.isSymLink() || !info.isFile())
        return QStringLiteral("it is not a plain file");
    if (info.size() > kLargestDeviceFile)
        return QStringLiteral("it is larger than 10 MB");
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read (%1)").arg(file.errorString());
    // At most one byte past the bound is read, so a file that grew after the size check is not
    // read whole.
    bytes = file.read(kLargestDeviceFile + 1);
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("it cannot be read (%1)").arg(file.errorString());
    return {};
}
} // namespace

SharedFolder::SharedFolder(QString path) : mPath(std::move(path)) {}

QString SharedFolder::FileNameOf(const QString& device)
{
    return kPrefix + device + kSuffix;
}

FolderRead SharedFolder::readAll() const
{
    // The path read is recorded so that SyncSharedList can refuse a read of a different folder
    // than the one its settings name.
    FolderRead read{mPath, {}, {}};
    for (const QFileInfo& info : candidates()) {
        QByteArray bytes;
        QString problem = readProblem(info, bytes);
        if (problem.isEmpty()) {
            DeviceFileRead file = DecodeDeviceFile(bytes);
            problem = file.problem;
            if (file.ok())
                read.logs.push_back(std::move(file.log));
        }
        if (!problem.isEmpty())
            read.skipped.push_back({info.fileName(), problem});
    }
    return read;
}

QFileInfoList SharedFolder::candidates() const
{
    // Hidden and system files are listed too, and links are not filtered out here, so readProblem
    // reports them. Sorting by name keeps signature in a stable order.
    return QDir(mPath).entryInfoList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files | QDir::System | QDir::Hidden,
                                     QDir::Name);
}

QStringList SharedFolder::signature(const QString& ownFile) const
{
    QStringList signature;
    for (const QFileInfo& info : candidates()) {
        signature << info.fileName();
        // The change time too: an engine sets the modification time to the writer's.
        if (info.fileName() != ownFile)
            signature << QString::number(info.size())
                      << QString::number(info.lastModified().toMSecsSinceEpoch())
                      << QString::number(info.metadataChangeTime().toMSecsSinceEpoch());
    }
    return signature;
}

FileWriteResult SharedFolder::write(const DeviceLog& log, FileService& files) const
{
    return WriteFileAtomically(QDir(mPath).filePath(FileNameOf(log.device)), EncodeDeviceFile(log), files);
}

} // namespace quorvel::sharing
