#pragma once

#include "tests/support/TestFiles.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace quorvel::test {

// Runs the built program with its own configuration and temporary folders.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

class CliRunner {
public:
    CliRunner();
    CliResult run(const QStringList& arguments, int timeoutMs = 60000) const;
    // Runs a /bin/sh script in which "$QUORVEL" is the program, for what QProcess cannot pass:
    // a umask, arguments that are bytes rather than text.
    CliResult runScript(const QString& script, int timeoutMs = 60000) const;
    // Where the program runs (a folder of its own, empty unless a run leaves something there).
    QString workingFolder() const { return mCurrent.path(); }
    QString path(const QString& name) const { return mWork.filePath(name); }
    QString configFolder() const { return mConfig.path(); }
    QProcessEnvironment environment;

private:
    QTemporaryDir mConfig;
    QTemporaryDir mWork;
    QTemporaryDir mCurrent;
};

} // namespace quorvel::test
