/*
 * Checks the share and sync commands using two runners, each with its own settings, joined to one
 * folder. An entry imported and synced by the first runner must appear in the second runner's
 * sync, recorded as claimed by the first. After sharing is turned off, sync fails. A missing
 * folder, or a file given as the folder, is refused with exit code 1 and the path in the message.
 */
#include "tests/cli/CliRunner.h"
#include "tests/cli/ImportList.h"

#include <QDir>

#include <gtest/gtest.h>

using quorvel::test::CliRunner;

TEST(ShareOnTheCommandLine, TwoStoresOnOneFolderSeeEachOthersPeopleAndClaims)
{
    CliRunner anna;
    CliRunner ben;
    const QString folder = anna.path("shared");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(anna.run({"share", "--folder", folder, "--name", "Anna"}).exitCode, 0);
    ASSERT_EQ(ben.run({"share", "--folder", folder, "--name", "Ben"}).exitCode, 0);

    ASSERT_EQ(quorvel::test::ImportList(anna, R"({"Family": [{"Name": "Mom", "Status": "Bought"}]})").exitCode, 0);
    ASSERT_EQ(anna.run({"sync"}).exitCode, 0);
    // The second runner's sync prints the entry it took from the shared folder and the category it
    // went to.
    const auto seen = ben.run({"sync"});
    ASSERT_EQ(seen.exitCode, 0) << seen.err.toStdString();
    EXPECT_EQ(seen.out, "Added Mom to Family\n");
    ASSERT_EQ(ben.run({"export-list", ben.path("out.json")}).exitCode, 0);
    EXPECT_TRUE(quorvel::test::ReadWholeFile(ben.path("out.json")).contains(R"("StatusBy": "Anna")"));

    ASSERT_EQ(ben.run({"share", "--off"}).exitCode, 0);
    EXPECT_NE(ben.run({"sync"}).exitCode, 0);
}

TEST(ShareOnTheCommandLine, AFolderThatCannotBeWrittenIsRefusedWithItsName)
{
    CliRunner cli;
    quorvel::test::WriteWholeFile(cli.path("a-file"), "not a folder");
    for (const QString& folder : {cli.path("missing"), cli.path("a-file")}) {
        const auto refused = cli.run({"share", "--folder", folder, "--name", "Anna"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(folder)) << refused.err.toStdString();
    }
}
