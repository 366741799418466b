/*
 * Runs the openpyxl oracle script in dump mode on one workbook and parses its JSON output into the
 * caller's object, failing fatally when the script exits nonzero.
 */
#include "XlsxDump.h"

#include "tests/support/TestFolders.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace quorvel::test {

void DumpXlsx(const QString& path, QJsonObject* dump)
{
    QString output;
    ASSERT_EQ(RunProgram(SystemPython(), {SourceDir() + QStringLiteral("/tests/export/xlsx_oracle.py"), QStringLiteral("dump"), path}, &output), 0)
        << output.toStdString();
    *dump = QJsonDocument::fromJson(output.toUtf8()).object();
}

} // namespace quorvel::test
