/*
 * Runs a script through python3 -c with its arguments after it, and returns stdout with ok set
 * only on a normal exit with code zero.
 */
#include "PythonOracle.h"

#include <QProcess>

PythonRun RunPython(const QString& script, const QStringList& arguments, int timeoutMs)
{
    PythonRun run;
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    if (!process.waitForFinished(timeoutMs)) {
        run.failure = QStringLiteral("python3 did not finish: ") + process.errorString();
        process.kill();
        // Waiting after kill lets the killed process end before the QProcess is destroyed.
        process.waitForFinished();
        return run;
    }
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        run.failure = QString::fromUtf8(process.readAllStandardError());
        return run;
    }
    run.ok = true;
    return run;
}
