// `quorvel generate --spreadsheet=libreoffice` with templates the list sheet is not first in, and
// with templates that are no workbook at all.

#include "tests/cli/CliRunner.h"
#include "tests/cli/ListSheetOutputs.h"
#include "tests/support/TestFolders.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

const QStringList kLibreOffice{QStringLiteral("--spreadsheet=libreoffice")};

// The line that says why nothing was generated (the office may say more of its own).
QString Refusal(const QString& err)
{
    for (const QString& line : err.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Cannot generate")))
            return line;
    return {};
}

class CommandLineTemplates : public ::testing::Test {
protected:
    CommandLineTemplates()
    {
        // An office profile kept between runs, so only the first run pays for making it.
        cli.environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                               BuildDir() + QStringLiteral("/libreoffice-test-profiles/command-line"));
    }
    CliRunner cli;
};

TEST_F(CommandLineTemplates, EveryOutputShowsTheFilledSheet)
{
    ExpectEveryOutputShowsTheListSheet(cli, kLibreOffice);
}

// Left to its filter detection the office opens such files as text and writes their bytes into
// the cells: it refuses them as the embedded engine does, and writes nothing.
TEST_F(CommandLineTemplates, WhatIsNoWorkbookIsRefusedAsTheEmbeddedEngineRefusesIt)
{
    QFile whole(SourceDir() + QStringLiteral("/resources/xmas.xlt"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const struct {
        const char* name;
        QByteArray bytes;
    } templates[] = {{"cut.xlt", whole.read(4096)}, {"empty.xlt", QByteArray()}};
    QFile list(cli.path("lists.json"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(R"({"Family": [{"Name": "Mom", "Cost": "$89"}]})");
    list.close();
    for (const auto& t : templates) {
        SCOPED_TRACE(t.name);
        QFile file(cli.path(t.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(t.bytes);
        file.close();
        const QString output = cli.path(QStringLiteral("out.xls"));
        const QStringList arguments{"generate", "--list", cli.path("lists.json"), "--template", cli.path(t.name), "--output", output};
        const CliResult embedded = cli.run(arguments);
        const CliResult office = cli.run(kLibreOffice + arguments, 240000);
        EXPECT_EQ(embedded.exitCode, 1) << embedded.err.toStdString();
        EXPECT_EQ(office.exitCode, 1) << office.err.toStdString();
        const QString said = Refusal(embedded.err);
        EXPECT_TRUE(said.contains(QStringLiteral("cannot be opened"))) << embedded.err.toStdString();
        EXPECT_EQ(Refusal(office.err), said) << office.err.toStdString();
        EXPECT_FALSE(QFile::exists(output));
    }
}

} // namespace
} // namespace quorvel::test
