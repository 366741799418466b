// What a run that fails or is killed leaves behind: only what its message says it changed.

#include "tests/cli/CliRunner.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

using quorvel::test::CliResult;
using quorvel::test::CliRunner;

namespace {


QStringList ProgramFolders(const QString& folder)
{
    return QDir(folder).entryList({"quorvel-*"}, QDir::AllEntries | QDir::Hidden);
}

} // namespace

// The picture is written first but put in place only once the workbook is: a workbook that
// cannot be written leaves both old files, as the message says.
TEST(Leftovers, AWorkbookThatCannotBeWrittenLeavesThePictureAsItWas)
{
    CliRunner cli;
    quorvel::test::WriteWholeFile(cli.path("list.json"), R"({"Family": [{"Name": "Mom", "Cost": "$89"}]})");
    quorvel::test::SmallFileSystem full(cli.path("full"), 64);
    if (!full.mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString output = full.path() + "/gifts.xls";
    quorvel::test::WriteWholeFile(output, "old workbook");
    quorvel::test::WriteWholeFile(cli.path("sheet.png"), "old picture");
    ASSERT_TRUE(full.leaveFree(0));
    const CliResult result = cli.run(
        {"generate", "--list", cli.path("list.json"), "--output", output, "--picture", cli.path("sheet.png")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("Nothing was changed")) << result.err.toStdString();
    EXPECT_EQ(quorvel::test::ReadWholeFile(output), "old workbook");
    EXPECT_EQ(quorvel::test::ReadWholeFile(cli.path("sheet.png")), "old picture");
    EXPECT_EQ(QDir(cli.path(".")).entryList(QDir::Files | QDir::Hidden), (QStringList{"list.json", "sheet.png"}));
}

// A run killed while it works on its private copy of the settings cannot remove it; the next
// run does, as it does leftover ".part" files.
TEST(Leftovers, PrivateCopiesOfKilledRunsAreRemovedByTheNext)
{
    CliRunner cli;
    const QString temporary = cli.path("tmp");
    ASSERT_TRUE(QDir().mkpath(temporary));
    cli.environment.insert("TMPDIR", temporary);
    cli.environment.insert("TEMP", temporary);
    {
        QSettings settings(cli.configFolder() + "/Tarnwick.ini", QSettings::IniFormat);
        settings.setValue("Quorvel/Inventory List", QString(5 * 1024 * 1024, QLatin1Char('x')) + "||SEP2||");
    }
    int killed = 0;
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        process.setProcessEnvironment(cli.environment);
        process.setWorkingDirectory(cli.workingFolder());
        process.start(quorvel::test::ProgramPath(), {"export-list", cli.path("out.json")});
        ASSERT_TRUE(process.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (ProgramFolders(temporary).isEmpty() && process.state() == QProcess::Running && waited.elapsed() < 30000)
            QThread::usleep(200);
        if (process.state() == QProcess::Running && !ProgramFolders(temporary).isEmpty()) {
            process.kill();
            ++killed;
        }
        process.waitForFinished();
    }
    ASSERT_GT(killed, 0) << "no run was caught with its private copy";
    const CliResult result = cli.run({"export-list", cli.path("out.json")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(ProgramFolders(temporary), QStringList());
}
