#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace quorvel::test {

// The whole content of a file; "<unreadable>", which no test writes, when it cannot be read.
QByteArray ReadWholeFile(const QString& path);
// Writes the bytes as the whole file; a failure fails the test.
void WriteWholeFile(const QString& path, const QByteArray& bytes);
// Every name in a folder, hidden ones too, in order.
QStringList FolderEntries(const QString& folder);
// The id of a process that has ended.
pid_t EndedProcessId();

} // namespace quorvel::test
