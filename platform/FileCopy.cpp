#include "FileCopy.h"

namespace quorvel {

namespace {
// Workbooks and pictures we make are far smaller; anything larger is not one of ours.
constexpr qint64 kMaxCopied = qint64(512) * 1024 * 1024;
} // namespace

FileWriteResult CopyFileAtomically(const QString& source, const QString& target, FileService& files)
{
    QByteArray bytes;
    if (const QString problem = ReadRegularFile(source, bytes, kMaxCopied); !problem.isEmpty())
        return FileWriteResult{false, problem};
    return WriteFileAtomically(target, bytes, files);
}

} // namespace quorvel
