#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace quorvel::test {

// One template filled with the sample lists by the generation run's steps, in the three formats.
struct ExportedWorkbook {
    QString xls;
    QString xlsx;
    QString pdf;
    QString warnings; // what the .xlsx could not carry over
};

// The sample lists' totals per category, as the sheet shows them.
inline const QStringList kSampleTotals{QStringLiteral("$1,369.50"), QStringLiteral("$253.00"),
                                       QStringLiteral("$5.00"), QStringLiteral("$0.00")};
inline const double kSampleTotalValues[] = {1369.5, 253, 5, 0};

// Templates written by xlwt, gnumeric and LibreOffice and the program's own, by name, each
// filled once per test program; a failure is recorded in `failures`.
const QMap<QString, ExportedWorkbook>& ExportedWorkbooks();
const QMap<QString, QString>& ExportFailures();
// The folder they lie in.
QString ExportFolder();

// A test over the files exported from each template, named by the parameter; it fails at once
// when that template could not be exported.
class ExportedTemplateTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    ExportedWorkbook workbook;
};

// Runs a Debian tool; its output (stdout and stderr).
QString ToolOutput(const QString& program, const QStringList& arguments, int* exitCode = nullptr);

} // namespace quorvel::test
