// `quorvel generate` against what the file system can hold in store: damaged and special
// templates, odd output names, links, permissions and runs killed at any moment.

#include "tests/cli/CliRunner.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include <sys/stat.h>

using quorvel::test::CliResult;
using quorvel::test::CliRunner;

namespace {

QString ShellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

mode_t ModeOf(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

class GenerateFaults : public ::testing::Test {
protected:
    void SetUp() override { quorvel::test::WriteWholeFile(cli.path("list.json"), R"({"Family": [{"Name": "Mom", "Cost": "$89"}]})"); }

    CliResult generate(const QString& output, const QStringList& more = {}, int timeoutMs = 60000) const
    {
        return cli.run(QStringList{"generate", "--list", cli.path("list.json"), "--output", output} + more, timeoutMs);
    }
    QString work() const { return QFileInfo(cli.path("list.json")).absolutePath(); }
    QString templatePath() const { return quorvel::test::BuildDir() + "/xmas.xlt"; }
    QStringList filesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    CliRunner cli;
};

} // namespace

// libgsf logs what it finds wrong with a damaged compound file; the user sees our one message.
TEST_F(GenerateFaults, DamagedTemplateGivesOneMessageAndNoLibraryNoise)
{
    QByteArray bytes = quorvel::test::ReadWholeFile(templatePath());
    ASSERT_GT(bytes.size(), 0x50);
    bytes.replace(0x4C, 4, QByteArray("\xA9\xFF\xFF\xFF", 4)); // first sector of the allocation table out of range
    quorvel::test::WriteWholeFile(cli.path("damaged.xlt"), bytes);
    const CliResult result = generate(cli.path("out.xls"), {"--template", cli.path("damaged.xlt")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("cannot be opened: it is damaged")) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains("CRITICAL")) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains("WARNING")) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains("(process:")) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(cli.path("out.xls")));
}

// Qt would read such a name as U+FFFD and write or look for another file.
TEST_F(GenerateFaults, NamesThatAreNotUtf8AreRefusedNotRenamed)
{
    const CliResult result = cli.runScript(
        QStringLiteral("exec \"$QUORVEL\" generate --list %1 --output %2/\"$(printf 'gift\\377s.xls')\"")
            .arg(ShellQuoted(cli.path("list.json")), ShellQuoted(work())));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("is not UTF-8 text")) << result.err.toStdString();
    EXPECT_EQ(filesIn(work()), QStringList{"list.json"});
}

// A template or output that is not a regular file is refused at once: never waited on (a FIFO),
// never read for long (/dev/zero), never replaced (a device).
TEST_F(GenerateFaults, SpecialFilesAreRefusedAtOnce)
{
    const QString fifo = cli.path("pipe.xls");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct Case {
        QString what;
        QStringList arguments;
    } cases[] = {
        {"FIFO template", {"--output", cli.path("a.xls"), "--template", fifo}},
        {"device template", {"--output", cli.path("a.xls"), "--template", "/dev/zero"}},
        {"FIFO output", {"--output", fifo}},
        {"FIFO picture", {"--output", cli.path("a.xls"), "--picture", fifo}},
        {"device output", {"--output", cli.path("null.xls")}},
    };
    ASSERT_TRUE(QFile::link("/dev/null", cli.path("null.xls")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        QElapsedTimer timer;
        timer.start();
        const CliResult result = cli.run(QStringList{"generate", "--list", cli.path("list.json")} + c.arguments, 20000);
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains("regular file")) << result.err.toStdString();
        EXPECT_LT(timer.elapsed(), 15000);
        EXPECT_FALSE(QFile::exists(cli.path("a.xls")));
    }
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile()) << "the FIFO is still a FIFO";
    EXPECT_TRUE(QFileInfo(cli.path("null.xls")).isSymLink());
}

// A link to a regular file: the file it names is replaced, the link stays a link.
TEST_F(GenerateFaults, LinkedOutputStaysALink)
{
    ASSERT_TRUE(QDir(work()).mkdir("real"));
    const QString target = cli.path("real/gifts.xls");
    quorvel::test::WriteWholeFile(target, "old");
    ASSERT_TRUE(QFile::link(target, cli.path("gifts.xls")));
    ASSERT_EQ(generate(cli.path("gifts.xls")).exitCode, 0);
    EXPECT_TRUE(QFileInfo(cli.path("gifts.xls")).isSymLink());
    EXPECT_NE(quorvel::test::ReadWholeFile(target), "old");
    EXPECT_EQ(quorvel::test::ReadWholeFile(target).left(4), QByteArray("\xD0\xCF\x11\xE0", 4));
    EXPECT_EQ(filesIn(cli.path("real")), QStringList{"gifts.xls"});
}

// Names up to the file system's 255 bytes work; nothing is ever left where the program runs.
TEST_F(GenerateFaults, LongestNamesWork)
{
    for (int length : {236, 250, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, QLatin1Char('g')) + ".xls";
        const CliResult result = generate(cli.path(name), {"--picture", cli.path(QString(length - 4, 'p') + ".png")});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(QFile::exists(cli.path(name)));
    }
    const QString tooLong = QString(256 - 4, QLatin1Char('g')) + ".xls";
    const CliResult refused = generate(cli.path(tooLong));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(filesIn(cli.workingFolder()).isEmpty()) << filesIn(cli.workingFolder()).join(", ").toStdString();
    for (const QString& name : filesIn(work()))
        EXPECT_FALSE(name.contains("part") || name.contains("gsf")) << name.toStdString();
}

// A new output follows the user's umask; a replaced one keeps its mode.
TEST_F(GenerateFaults, OutputsKeepTheirPermissionsOrFollowTheUmask)
{
    const QString quotedList = ShellQuoted(cli.path("list.json"));
    const CliResult made = cli.runScript(QStringLiteral("umask 077; exec \"$QUORVEL\" generate --list %1 --output %2 --picture %3")
                                             .arg(quotedList, ShellQuoted(cli.path("new.xls")), ShellQuoted(cli.path("new.png"))));
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(ModeOf(cli.path("new.xls")), 0600u);
    EXPECT_EQ(ModeOf(cli.path("new.png")), 0600u);

    quorvel::test::WriteWholeFile(cli.path("old.xls"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(cli.path("old.xls")).constData(), 0640), 0);
    const CliResult replaced = cli.runScript(QStringLiteral("umask 022; exec \"$QUORVEL\" generate --list %1 --output %2")
                                                 .arg(quotedList, ShellQuoted(cli.path("old.xls"))));
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(ModeOf(cli.path("old.xls")), 0640u);
    EXPECT_NE(quorvel::test::ReadWholeFile(cli.path("old.xls")), "old");
}

// Two runs on one output at the same time each write a whole workbook of their own.
TEST_F(GenerateFaults, RunsAtTheSameTimeOnOneOutputBothSucceed)
{
    const QString output = cli.path("shared.xls");
    for (int round = 0; round < 10; ++round) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 2; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(cli.environment);
            process->setWorkingDirectory(cli.workingFolder());
            process->start(quorvel::test::ProgramPath(),
                           {"generate", "--list", cli.path("list.json"), "--output", output});
            runs.push_back(std::move(process));
        }
        for (auto& process : runs) {
            ASSERT_TRUE(process->waitForFinished(60000));
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        }
    }
    EXPECT_EQ(filesIn(work()), (QStringList{"list.json", "shared.xls"}));
}

// kill -9 at any moment of a run: the output is the old workbook or the new one, whole, and the
// next run on the same output clears what the killed ones left beside it.
TEST_F(GenerateFaults, KilledRunsLeaveTheOldOrTheNewWorkbookWhole)
{
    const QString output = cli.path("gifts.xls");
    const QString picture = cli.path("gifts.png");
    quorvel::test::WriteWholeFile(cli.path("other.json"), R"({"Friends": [{"Name": "Ann", "Present": "Tea", "Cost": "$12"}]})");
    // The new workbook and picture whole, and how long a run takes from start to end.
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(generate(cli.path("new.xls"), {"--list", cli.path("other.json"), "--picture", cli.path("new.png")}).exitCode, 0);
    const qint64 runMs = std::max<qint64>(timer.elapsed(), 20);
    const QByteArray whole = quorvel::test::ReadWholeFile(cli.path("new.xls"));
    const QByteArray wholePicture = quorvel::test::ReadWholeFile(cli.path("new.png"));
    ASSERT_FALSE(wholePicture.isEmpty());
    ASSERT_EQ(generate(output).exitCode, 0);
    const QByteArray old = quorvel::test::ReadWholeFile(output);
    ASSERT_NE(old, whole);

    QProcessEnvironment environment = cli.environment;
    std::mt19937 random(12);
    // Kills spread over the whole run, a few after its end.
    std::uniform_int_distribution<qint64> delay(0, runMs * 11 / 10);
    int replaced = 0;
    for (int run = 0; run < 100; ++run) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(cli.workingFolder());
        process.start(quorvel::test::ProgramPath(), {"generate", "--list", cli.path("other.json"), "--output",
                                                     output, "--picture", picture});
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(delay(random)));
        process.kill();
        process.waitForFinished();
        const QByteArray now = quorvel::test::ReadWholeFile(output);
        ASSERT_TRUE(now == old || now == whole) << "run " << run << ": " << now.size() << " bytes";
        const QByteArray nowPicture = quorvel::test::ReadWholeFile(picture);
        ASSERT_TRUE(!QFile::exists(picture) || nowPicture == wholePicture) << "run " << run << ": picture of "
                                                                             << nowPicture.size() << " bytes";
        if (now == whole) {
            ++replaced;
            quorvel::test::WriteWholeFile(output, old);
        }
    }
    ASSERT_EQ(generate(output, {"--list", cli.path("other.json"), "--picture", picture}).exitCode, 0);
    EXPECT_EQ(quorvel::test::ReadWholeFile(output), whole);
    const QStringList left = filesIn(work());
    for (const QString& name : left)
        EXPECT_FALSE(name.contains(".part")) << name.toStdString() << " left by a killed run";
    EXPECT_TRUE(filesIn(cli.workingFolder()).isEmpty());
    std::cout << "[          ] 100 killed runs, " << replaced << " had already replaced the output\n";
}
