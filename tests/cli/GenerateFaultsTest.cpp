// `quorvel generate` against what the file system can hold in store: damaged and special
// templates, odd output names, links, permissions and runs killed at any moment.

#include "tests/cli/CliRunner.h"
#include "tests/support/TestFolders.h"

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

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    void SetUp() override { WriteBytes(cli.path("list.json"), R"({"Family": [{"Name": "Mom", "Cost": "$89"}]})"); }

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
    QByteArray bytes = ReadBytes(templatePath());
    ASSERT_GT(bytes.size(), 0x50);
    bytes.replace(0x4C, 4, QByteArray("\xA9\xFF\xFF\xFF", 4)); // first sector of the allocation table out of range
    WriteBytes(cli.path("damaged.xlt"), bytes);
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
