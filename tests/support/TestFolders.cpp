/*
 * Locates the source tree, build tree and built program, and runs a program to completion,
 * collecting its exit code and output.
 */
#include "TestFolders.h"

#include <QProcess>

namespace quorvel::test {

QString SourceDir()
{
    // The environment variable wins; the compile-time default applies only when it is unset.
    return qEnvironmentVariable("QUORVEL_SOURCE_DIR", QStringLiteral(QUORVEL_SOURCE_DIR_DEFAULT));
}

QString BuildDir()
{
    return qEnvironmentVariable("QUORVEL_BUILD_DIR", QStringLiteral(QUORVEL_BUILD_DIR_DEFAULT));
}

QString ProgramPath()
{
    return BuildDir() + QStringLiteral("/quorvel");
}

int RunProgram(const QString& program, const QStringList& arguments, QString* output, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    // Starting is given a fixed ten seconds, apart from the caller's timeout for finishing.
    if (!process.waitForStarted(10000))
        return -1;
    if (!process.waitForFinished(timeoutMs)) {
        // A timed-out process is killed and reaped so that no child outlives the call.
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()) + QString::fromUtf8(process.readAllStandardError());
    // A crash counts as -1 whatever exit code it left.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace quorvel::test
