/*
 * Writes the lists as a time-stamped recovery file, finds the newest one on the next start, and
 * renames it once it has been offered. Writing and finding both use recoveryFolders in the same
 * order, so a file put in the fallback folder is found as well.
 */
#include "RecoveryFile.h"

#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace quorvel {

namespace {

const QString kPattern = QStringLiteral("Tarnwick.recovered-lists-*.json");

QStringList recoveryFolders()
{
    // When XDG_STATE_HOME is unset, ~/.local/state is used.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = JoinPath(QDir::homePath(), QStringLiteral(".local/state"));
    return {QFileInfo(QtSettingsStore::filePath(kSettingsApplication)).absolutePath(),
            JoinPath(state, QStringLiteral("quorvel"))};
}

} // namespace

RecoveryWrite WriteRecoveryFile(const GiftLists& lists)
{
    const QByteArray json = GiftListsToJson(lists);
    // Milliseconds in the stamp keep two writes in one second apart, and the name still matches
    // kPattern.
    const QString name = QString(kPattern).replace(
        QLatin1Char('*'), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    QStringList errors;
    for (const QString& folder : recoveryFolders()) {
        QDir().mkpath(folder);
        const QString path = JoinPath(folder, name);
        const FileWriteResult written = WriteFileAtomically(path, json);
        // A write whose target was replaced counts as done even when the result is false;
        // otherwise the next folder is tried.
        if (written || written.targetReplaced)
            return {path, {}};
        errors.append(written.error);
    }
    return {{}, errors.join(QLatin1Char(' '))};
}

QString FindRecoveryFile()
{
    QString newest;
    QDateTime newestTime;
    for (const QString& folder : recoveryFolders()) {
        for (const QFileInfo& file : QDir(folder).entryInfoList({kPattern}, QDir::Files)) {
            // The newest file is chosen by modification time across both folders; on a tie the
            // first one found stays.
            if (newest.isEmpty() || file.lastModified() > newestTime) {
                newest = file.absoluteFilePath();
                newestTime = file.lastModified();
            }
        }
    }
    return newest;
}

void SetRecoveryFileAside(const QString& path)
{
    // The new name no longer matches kPattern, so FindRecoveryFile skips the file.
    QFile::rename(path, path + QStringLiteral(".offered"));
}

} // namespace quorvel
