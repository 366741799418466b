// Workbooks written while the temporary folder is nearly full: the new file is whole, or the run
// fails and the old file stays as it was. Both `generate` and saving from the preview are tried.

#include "tests/cli/CliRunner.h"
#include "tests/support/SmallFileSystem.h"

#include "app/SpreadsheetChoice.h"
#include "generate/WorkbookExport.h"
#include "preview/SaveInFormat.h"
#include "platform/ErrorReport.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

using quorvel::test::CliResult;
using quorvel::test::CliRunner;
using quorvel::test::SmallFileSystem;

namespace {

// What independent readers find wrong with a written workbook; empty when they read it whole.
QString ReadersComplaint(const QString& path)
{
    // An .xlsx file is checked by Python's zipfile CRC test and then loaded with openpyxl; the
    // script prints Mom only if both pass. A PDF is turned to text by pdftotext, which must
    // contain the person's name. In either case the reader must exit 0 and write nothing to
    // stderr.
    QProcess reader;
    if (path.endsWith(QLatin1String(".xlsx")))
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QStringLiteral("import sys, zipfile, openpyxl\n"
                                                           "bad = zipfile.ZipFile(sys.argv[1]).testzip()\n"
                                                           "assert bad is None, bad\n"
                                                           "openpyxl.load_workbook(sys.argv[1])\n"
                                                           "print('Mom')"),
                      path});
    else
        reader.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    reader.waitForFinished(60000);
    const QString out = QString::fromUtf8(reader.readAllStandardOutput());
    const QString err = QString::fromUtf8(reader.readAllStandardError());
    // Only the first 400 characters of the reader's stderr go into the complaint, which keeps test
    // failure messages short.
    if (reader.exitCode() != 0 || !err.trimmed().isEmpty() || !out.contains(QLatin1String("Mom")))
        return QStringLiteral("exit %1: %2").arg(reader.exitCode()).arg(err.left(400));
    return {};
}

// Room left in a 64 KB temporary folder, from none to enough for some writers.
const qint64 kFreeBytes[] = {0, 4096, 8192, 16384, 24576, 32768, 49152};

// The parameter is the output extension, "xlsx" or "pdf", so every test here runs once for each
// format.
class FullTemporaryFolder : public ::testing::TestWithParam<const char*> {
protected:
    // Writes a one-person list and generates gifts.<format> once in an ordinary folder. The bytes
    // are kept as `old`, so that a failed run in a nearly full folder can be compared byte for
    // byte with what was there before.
    void SetUp() override
    {
        QFile list(cli.path("list.json"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(R"({"Family": [{"Name": "Mom", "Likes": "gardening", "Present": "Shoes", "Cost": "$89"}]})");
        list.close();
        output = cli.path(QStringLiteral("gifts.") + GetParam());
        ASSERT_EQ(generate().exitCode, 0);
        old = quorvel::test::ReadWholeFile(output);
        ASSERT_TRUE(ReadersComplaint(output).isEmpty()) << ReadersComplaint(output).toStdString();
    }

    CliResult generate()
    {
        return cli.run({"generate", "--list", cli.path("list.json"), "--output", output});
    }

    // Either outcome is sound; a file that is neither whole nor the old one is not.
    void expectWholeOrOld(bool succeeded, const QString& message, const SmallFileSystem& temporary) const
    {
        if (succeeded)
            EXPECT_TRUE(ReadersComplaint(output).isEmpty()) << ReadersComplaint(output).toStdString();
        else
            EXPECT_EQ(quorvel::test::ReadWholeFile(output), old) << message.toStdString();
        // Whatever the outcome, the small temporary folder must hold no quorvel-* or *.part
        // entries, hidden ones included.
        EXPECT_EQ(QDir(temporary.path()).entryList({"quorvel-*", "*.part"}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    // Runs the write once for each room left in a small temporary folder of its own.
    void inNearlyFullFolders(const std::function<void(const SmallFileSystem&)>& write)
    {
        // Each size in kFreeBytes gets its own SmallFileSystem, named tmp<free> under the runner's
        // folder. Anything one size leaves behind therefore cannot take room from the next.
        for (qint64 free : kFreeBytes) {
            SCOPED_TRACE(free);
            SmallFileSystem temporary(cli.path(QStringLiteral("tmp%1").arg(free)), 64);
            // GTEST_SKIP returns from this helper only, so the remaining sizes are not tried and
            // the test is reported as skipped.
            if (!temporary.mounted())
                GTEST_SKIP() << "mounting a small file system needs root";
            ASSERT_TRUE(temporary.leaveFree(free));
            write(temporary);
        }
    }

    CliRunner cli;
    QString output;
    QByteArray old;
};

TEST_P(FullTemporaryFolder, GenerateWritesAWholeFileOrKeepsTheOldOne)
{
    inNearlyFullFolders([&](const SmallFileSystem& temporary) {
        // Both TMPDIR and TEMP point at the small folder, so the child process puts its temporary
        // files there whichever variable it reads. The runner keeps these values, and each
        // following size overwrites them.
        cli.environment.insert("TMPDIR", temporary.path());
        cli.environment.insert("TEMP", temporary.path());
        const CliResult result = generate();
        // Running out of room may end the run only as success (0) or as an ordinary failure (1).
        // Any other code, a crash included, fails the test.
        EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.err.toStdString();
        if (result.exitCode == 1) {
            EXPECT_TRUE(result.err.contains("Cannot generate " + output)) << result.err.toStdString();
        }
        expectWholeOrOld(result.exitCode == 0, result.err, temporary);
    });
}

TEST_P(FullTemporaryFolder, SavingFromThePreviewWritesAWholeFileOrKeepsTheOldOne)
{
    // The preview save converts an existing .xls made by `generate` into the parameterised format.
    // It uses the embedded spreadsheet provider, whose clipboard, clock and random source are
    // built once here and reused for every size.
    const QString workbook = cli.path("made.xls");
    ASSERT_EQ(cli.run({"generate", "--list", cli.path("list.json"), "--output", workbook}).exitCode, 0);
    quorvel::PrivateClipboard clipboard;
    quorvel::SystemClock clock;
    quorvel::StdRandomSource random;
    const auto spreadsheets = quorvel::CreateSpreadsheetProvider(quorvel::kEmbeddedSpreadsheet, clipboard, clock, random);
    quorvel::SpreadsheetExporter exporter(*spreadsheets);
    // SaveInFormat runs inside this test process, so the variables are changed with qputenv. The
    // values read here are put back after each size, before the checks.
    const QByteArray temp = qgetenv("TEMP");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    inNearlyFullFolders([&](const SmallFileSystem& temporary) {
        qputenv("TEMP", QFile::encodeName(temporary.path()));
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        QString message;
        // A UserFacingError counts as a failed save, and its description becomes the message; an
        // empty message means the save succeeded.
        try {
            quorvel::SaveInFormat(workbook, output, *quorvel::FormatFromName(GetParam()), &exporter);
        } catch (const quorvel::UserFacingError& error) {
            message = error.description();
        }
        qputenv("TEMP", temp);
        qputenv("TMPDIR", tmpdir);
        expectWholeOrOld(message.isEmpty(), message, temporary);
    });
}

// GetParam() in the fixture yields these extensions, which name both the output file and the
// format given to SaveInFormat.
INSTANTIATE_TEST_SUITE_P(Formats, FullTemporaryFolder, ::testing::Values("xlsx", "pdf"));

} // namespace
