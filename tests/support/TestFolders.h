#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::test {

// The source tree and the build tree (set by the test runner; fall back to the build's paths).
QString SourceDir();
QString BuildDir();
// The built program and the Debian Python that has xlrd.
QString ProgramPath();
inline QString SystemPython() { return QStringLiteral("/usr/bin/python3"); }

// Runs a program; returns its exit code (-1 when it did not start or timed out) and its output
// (standard output, then standard error).
int RunProgram(const QString& program, const QStringList& arguments, QString* output = nullptr,
               int timeoutMs = 120000);

} // namespace quorvel::test
