#include "ReplacingCopy.h"

#include "platform/ErrorReport.h"
#include "platform/FileCopy.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel {

void CopyFileReplacing(const QString& source, const QString& target, FileService& files)
{
    if (const FileWriteResult written = CopyFileAtomically(source, target, files); !written)
        throw UserFacingError(written.error);
}

bool IsSameFile(const QString& first, const QString& second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath());
}

} // namespace quorvel
