#pragma once

#include <QString>
#include <QStringList>

// Runs a script under Debian's Python (the one with xlrd and xlwt) and returns what it prints.
// Empty with an explanation in failure when it cannot run.
struct PythonRun {
    bool ok = false;
    QString output;
    QString failure;
};

PythonRun RunPython(const QString& script, const QStringList& arguments = {}, int timeoutMs = 60000);
