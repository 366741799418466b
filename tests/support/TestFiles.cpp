/*
 * Small file and process helpers for tests: reading and writing whole files, listing a folder, and
 * getting an id that belongs to no live process.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::test {

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT in a void helper records the failure and returns from this helper only.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

pid_t EndedProcessId()
{
    const pid_t child = ::fork();
    // The child exits at once, and waitpid reaps it, so the returned id names a finished process.
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace quorvel::test
