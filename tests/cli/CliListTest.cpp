/*
 * Drives the built program through CliRunner to test the gift list commands. import-list stores
 * lists read from JSON in the settings, and export-list writes them back out. Results are compared
 * through GiftListsFromJson, so content must match but layout need not. Further tests check that
 * failed imports leave the stored lists as they were and that a lone surrogate is refused with its
 * field named. The last tests cover the exit codes for unwritable targets, help, version and
 * unknown commands.
 */
#include "tests/cli/CliRunner.h"

#include "giftlist/GiftListJson.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::CliRunner;

namespace {

// Holds an empty category, a name containing the ||SEP1|| text that the store uses between fields,
// a tab, a newline, an emoji and a Cyrillic name, all of which must survive import and export.
const QByteArray kLists = R"({
  "Family": [{"Name": "Mom", "Likes": "gardening, homemade crafts", "Present": "Ryka Walking Shoes", "Cost": "$89"},
             {"Name": "Dad", "Present": "Mach 3 Razors", "Cost": "$30"}],
  "Relatives": [],
  "Friends": [{"Name": "Ann ||SEP1|| Lee", "Likes": "tea\ttime\nand 😀", "Email": "ann@example.com"}],
  "Knowable people": [{"Name": "Ж"}]
})";

} // namespace

TEST(CommandLine, ImportThenExportGivesTheSameLists)
{
    CliRunner cli;
    test::WriteWholeFile(cli.path("in.json"), kLists);
    const auto imported = cli.run({"import-list", cli.path("in.json")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(QFile::exists(cli.configFolder() + "/Tarnwick.ini")) << "the settings honour XDG_CONFIG_HOME";
    const auto exported = cli.run({"export-list", cli.path("out.json")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(GiftListsFromJson(test::ReadWholeFile(cli.path("out.json"))), GiftListsFromJson(kLists));
    // Exporting again gives the very same bytes.
    cli.run({"export-list", cli.path("again.json")});
    EXPECT_EQ(test::ReadWholeFile(cli.path("again.json")), test::ReadWholeFile(cli.path("out.json")));
}

TEST(CommandLine, BadImportChangesNothing)
{
    CliRunner cli;
    test::WriteWholeFile(cli.path("good.json"), kLists);
    ASSERT_EQ(cli.run({"import-list", cli.path("good.json")}).exitCode, 0);
    // Malformed JSON and a name that is not a string must each fail. The export at the end shows
    // the good import is still in place.
    for (const QByteArray& bad : {QByteArray("{not json"), QByteArray(R"({"Family": [{"Name": 1}]})")}) {
        test::WriteWholeFile(cli.path("bad.json"), bad);
        const auto result = cli.run({"import-list", cli.path("bad.json")});
        EXPECT_NE(result.exitCode, 0);
        EXPECT_TRUE(result.err.contains("unchanged")) << result.err.toStdString();
    }
    // A file that cannot be read fails with its path in the message.
    const auto missing = cli.run({"import-list", cli.path("missing.json")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains("missing.json"));
    ASSERT_EQ(cli.run({"export-list", cli.path("out.json")}).exitCode, 0);
    EXPECT_EQ(GiftListsFromJson(test::ReadWholeFile(cli.path("out.json"))), GiftListsFromJson(kLists));
}

TEST(CommandLine, ListsWithALoneSurrogateAreRefusedByImportAndGenerate)
{
    CliRunner cli;
    test::WriteWholeFile(cli.path("good.json"), kLists);
    ASSERT_EQ(cli.run({"import-list", cli.path("good.json")}).exitCode, 0);
    test::WriteWholeFile(cli.path("half.json"), R"({"Friends": [{"Name": "Ann", "Present": "\ud83c"}]})");

    const auto imported = cli.run({"import-list", cli.path("half.json")});
    EXPECT_NE(imported.exitCode, 0);
    // Entries are counted from 1 in the message, which names both the field and the category.
    EXPECT_TRUE(imported.err.contains(R"("Present" of the entry 1 of "Friends")")) << imported.err.toStdString();
    ASSERT_EQ(cli.run({"export-list", cli.path("out.json")}).exitCode, 0);
    EXPECT_EQ(GiftListsFromJson(test::ReadWholeFile(cli.path("out.json"))), GiftListsFromJson(kLists));

    const auto generated = cli.run({"generate", "--list", cli.path("half.json"), "--output", cli.path("out.xls")});
    // generate refuses the same list with exit code 1 and writes no workbook.
    EXPECT_EQ(generated.exitCode, 1);
    EXPECT_TRUE(generated.err.contains(R"("Present" of the entry 1 of "Friends")")) << generated.err.toStdString();
    EXPECT_FALSE(QFile::exists(cli.path("out.xls")));
}

TEST(CommandLine, UnwritableTargetsAreReported)
{
    CliRunner cli;
    // The target lies in a folder that does not exist, and the message must name the path.
    const auto result = cli.run({"export-list", "/nonexistent-folder/out.json"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains("/nonexistent-folder/out.json"));

    // A configuration folder that is a file cannot hold the settings, even for root.
    CliRunner blocked;
    const QString file = blocked.path("config-is-a-file");
    test::WriteWholeFile(file, "x");
    // With XDG_CONFIG_HOME pointing at a regular file the settings cannot be written, so the
    // import must fail and report the store unchanged.
    blocked.environment.insert("XDG_CONFIG_HOME", file);
    test::WriteWholeFile(blocked.path("in.json"), kLists);
    const auto import = blocked.run({"import-list", blocked.path("in.json")});
    EXPECT_NE(import.exitCode, 0);
    EXPECT_TRUE(import.err.contains("unchanged")) << import.err.toStdString();
}

TEST(CommandLine, HelpVersionAndUnknownCommand)
{
    CliRunner cli;
    const auto help = cli.run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("export-list"));
    const auto version = cli.run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.contains("1.0"));
    EXPECT_NE(cli.run({"frobnicate"}).exitCode, 0);
    // export-list without a target path is an error.
    EXPECT_NE(cli.run({"export-list"}).exitCode, 0);
}
