/*
 * Implements CliRunner. Each runner owns temporary folders for the configuration, the work files
 * and the working directory. It starts the program with XDG_CONFIG_HOME and TEMP pointing at its
 * folders and with Qt's offscreen platform, so runs need no display and touch no real settings.
 * run starts the program directly; runScript starts it through /bin/sh with QUORVEL holding the
 * program path. Both use Finish to wait and collect the output.
 */
#include "CliRunner.h"

#include <QFile>

#include <gtest/gtest.h>

#include "tests/support/TestFolders.h"

#include <QProcess>

namespace quorvel::test {

CliRunner::CliRunner() : environment(QProcessEnvironment::systemEnvironment())
{
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), mConfig.path());
    environment.insert(QStringLiteral("TEMP"), mWork.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

namespace {

// On timeout the process is killed and waited for, so no child outlives the test. The result then
// keeps exitCode -1 and no output.
CliResult Finish(QProcess& process, int timeoutMs)
{
    CliResult result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("timed out");
        return result;
    }
    // A crash or a signal gives -1 instead of the exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

CliResult CliRunner::run(const QStringList& arguments, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(mCurrent.path());
    process.start(ProgramPath(), arguments);
    return Finish(process, timeoutMs);
}

CliResult CliRunner::runScript(const QString& script, int timeoutMs) const
{
    QProcess process;
    QProcessEnvironment withProgram = environment;
    withProgram.insert(QStringLiteral("QUORVEL"), ProgramPath());
    process.setProcessEnvironment(withProgram);
    process.setWorkingDirectory(mCurrent.path());
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    return Finish(process, timeoutMs);
}

} // namespace quorvel::test
