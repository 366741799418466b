// `quorvel generate` run as a user runs it, writing each of the three formats.

#include "tests/cli/CliRunner.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using quorvel::test::CliResult;
using quorvel::test::CliRunner;

namespace {

// Reads at most the given number of bytes from the start of the file. A missing or unreadable file
// gives an empty array, which never equals a signature.
QByteArray Head(const QString& path, int bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// The leading bytes expected in each output file, compared with its head.
const QByteArray kPdf("%PDF-");
const QByteArray kZip("PK\x03\x04", 4);
const QByteArray kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

class CliFormats : public ::testing::Test {
protected:
    // Runs before each test. One list has a dollar cost and one a plain number, so the dollar
    // format of the total shows up in the PDF.
    void SetUp() override
    {
        QFile list(cli.path("lists.json"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(R"({"Family": [{"Name": "Mom", "Present": "Walking Shoes", "Cost": "$89"}],
                       "Friends": [{"Name": "Bob", "Cost": "12.5"}]})");
    }
    CliResult generate(QStringList more)
    {
        return cli.run(QStringList{"generate", "--list", cli.path("lists.json")} + more);
    }
    CliRunner cli;
};

TEST_F(CliFormats, TheExtensionPicksTheFormat)
{
    struct Case {
        const char* name;
        QByteArray magic;
    };
    // The extension is matched regardless of case, as out.XLSX shows.
    for (const Case& c : {Case{"out.xls", kCompound}, Case{"out.XLSX", kZip}, Case{"out.pdf", kPdf}}) {
        SCOPED_TRACE(c.name);
        const CliResult result = generate({"--output", cli.path(c.name)});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains("Warning")) << result.err.toStdString();
        EXPECT_EQ(Head(cli.path(c.name), c.magic.size()), c.magic);
    }
    // Needs pdftotext on the path; without it the output is empty and both checks below fail.
    QProcess text;
    text.start("pdftotext", {cli.path("out.pdf"), "-"});
    text.waitForFinished();
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains("Walking Shoes")) << shown.toStdString();
    // Passes with the total 89 + 12.5 = 101.50, or with the 12.5 entry shown as $12.50.
    EXPECT_TRUE(shown.contains("$101.50") || shown.contains("$12.50")) << shown.toStdString();
}

// --format wins over either extension, and its value is matched regardless of case.
TEST_F(CliFormats, FormatOverridesTheExtension)
{
    const CliResult result = generate({"--output", cli.path("gifts.dat"), "--format", "pdf"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(Head(cli.path("gifts.dat"), kPdf.size()), kPdf);
    const CliResult xlsx = generate({"--output", cli.path("gifts.pdf"), "--format", "XLSX"});
    ASSERT_EQ(xlsx.exitCode, 0) << xlsx.err.toStdString();
    EXPECT_EQ(Head(cli.path("gifts.pdf"), kZip.size()), kZip);
}

// Both refusals exit with code 2 and leave no output file.
TEST_F(CliFormats, AnUnknownExtensionIsRefusedWithNoFile)
{
    const CliResult result = generate({"--output", cli.path("gifts.txt")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("Cannot tell the format of")) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(cli.path("gifts.txt")));
    const CliResult badFormat = generate({"--output", cli.path("gifts.xls"), "--format", "ods"});
    EXPECT_EQ(badFormat.exitCode, 2);
    EXPECT_TRUE(badFormat.err.contains("Unknown format \"ods\"")) << badFormat.err.toStdString();
    EXPECT_FALSE(QFile::exists(cli.path("gifts.xls")));
}

} // namespace
