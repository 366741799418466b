/*
 * Drives the command-line program through a CliRunner to check how a finished year is archived.
 * `new-year` moves each list's presents into a per-year history and clears them, while keeping the
 * people. `history` prints that history as tab-separated lines. `import-list` and `export-list`
 * carry the history between stores. Each test starts from a store filled by importing kLists in
 * SetUp, so every expected line below follows from those two entries.
 */
#include "tests/cli/CliRunner.h"
#include "tests/cli/ImportList.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using quorvel::test::CliRunner;
namespace test = quorvel::test;

namespace {

// Two lists with one person each. Mom has a Status of Given. Ann has none, and the history prints
// her with the status Idea.
const QByteArray kLists = R"({
  "Family": [{"Name": "Mom", "Likes": "walks", "Present": "Ryka Walking Shoes", "Cost": "$89", "Status": "Given"}],
  "Friends": [{"Name": "Ann", "Present": "Tea", "Cost": "$5", "Email": "ann@example.com"}]
})";

// Every test starts from a store that holds the lists.
class YearsOnTheCommandLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(test::ImportList(cli, kLists).exitCode, 0); }

    CliRunner cli;
};

} // namespace

TEST_F(YearsOnTheCommandLine, NewYearArchivesAndHistoryPrintsItByPerson)
{
    const auto newYear = cli.run({"new-year", "2025"});
    ASSERT_EQ(newYear.exitCode, 0) << newYear.err.toStdString();
    // Archiving the same year twice must fail with a message saying it is already there, and a
    // year that is not a number is refused as well.
    const auto again = cli.run({"new-year", "2025"});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("already")) << again.err.toStdString();
    EXPECT_NE(cli.run({"new-year", "next"}).exitCode, 0);

    const auto all = cli.run({"history"});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // One line per person, in list order: year, list, name, present, cost and status.
    EXPECT_EQ(all.out, "2025\tFamily\tMom\tRyka Walking Shoes\t$89\tGiven\n2025\tFriends\tAnn\tTea\t$5\tIdea\n");
    EXPECT_EQ(cli.run({"history", "Ann"}).out, "2025\tFriends\tAnn\tTea\t$5\tIdea\n");
    EXPECT_EQ(cli.run({"history", "Nobody"}).out, "");

    // The people stay for the next Christmas without presents.
    ASSERT_EQ(cli.run({"export-list", cli.path("now.json")}).exitCode, 0);
    const QJsonObject now = QJsonDocument::fromJson(test::ReadWholeFile(cli.path("now.json"))).object();
    EXPECT_EQ(now["Family"].toArray()[0].toObject()["Present"].toString(), "");
    EXPECT_EQ(now["Family"].toArray()[0].toObject()["Likes"].toString(), "walks");
    EXPECT_FALSE(now.contains("History")) << "the history is written on request only";
}

TEST_F(YearsOnTheCommandLine, TheHistorySurvivesImportAndTravelsWithExportHistory)
{
    ASSERT_EQ(cli.run({"new-year", "2024"}).exitCode, 0);
    ASSERT_EQ(test::ImportList(cli, kLists).exitCode, 0);
    const QString before = cli.run({"history"}).out;
    EXPECT_TRUE(before.startsWith("2024\tFamily\tMom")) << "import-list keeps the history: " << before.toStdString();

    // Plain export-list leaves History out, as checked above. With --history the history is
    // written, so a fresh runner's store can rebuild exactly the same output from the file.
    ASSERT_EQ(cli.run({"export-list", "--history", cli.path("all.json")}).exitCode, 0);
    CliRunner other;
    ASSERT_EQ(other.run({"import-list", cli.path("all.json")}).exitCode, 0);
    EXPECT_EQ(other.run({"history"}).out, before);

    // A history year that is not a number makes the whole import fail with a message quoting the
    // key, and the history already in `other` stays as it was.
    test::WriteWholeFile(cli.path("bad.json"), R"({"History": {"twenty": {}}})");
    const auto refused = other.run({"import-list", cli.path("bad.json")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains("\"twenty\"")) << refused.err.toStdString();
    EXPECT_EQ(other.run({"history"}).out, before);
}
