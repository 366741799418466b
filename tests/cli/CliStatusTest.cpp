/*
 * Checks that the Status field survives import and export on the command line. An unknown status
 * is refused, with the entry named and the store untouched. --left-to-buy fills the generated
 * sheet only with entries still to buy. The settings file is also read directly to show that the
 * older list key keeps its five fields.
 */
#include "tests/cli/CliRunner.h"
#include "tests/cli/ImportList.h"

#include "giftlist/GiftListJson.h"
#include "tests/support/TestFolders.h"

#include <QFile>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::CliRunner;

namespace {

const QByteArray kLists = R"({
  "Family": [{"Name": "Mom", "Present": "Ryka Walking Shoes", "Cost": "$89", "Status": "Bought"},
             {"Name": "Dad", "Present": "Mach 3 Razors", "Cost": "$30", "Status": "Ordered"},
             {"Name": "Eve", "Present": "Scarf", "Cost": "$12"}],
  "Friends": [{"Name": "Ann", "Present": "Tea", "Cost": "$5", "Status": "Given"}]
})";

} // namespace

TEST(StatusOnTheCommandLine, ImportAndExportCarryTheStatusAndAnUnknownOneChangesNothing)
{
    CliRunner cli;
    ASSERT_EQ(test::ImportList(cli, kLists).exitCode, 0);
    ASSERT_EQ(cli.run({"export-list", cli.path("out.json")}).exitCode, 0);
    const QByteArray exported = test::ReadWholeFile(cli.path("out.json"));
    EXPECT_EQ(GiftListsFromJson(exported), GiftListsFromJson(kLists));
    EXPECT_TRUE(exported.contains(R"("Status": "Idea")")) << "a missing status is exported as an Idea";
    // The stored list keeps its five fields; an older build reads it as before.
    const QSettings ini(cli.configFolder() + "/Tarnwick.ini", QSettings::IniFormat);
    // Each entry is five fields joined by ||SEP1|| and ended by ||SEP2||. The second and fifth
    // fields are empty here, and no status appears in this key.
    EXPECT_EQ(ini.value("Quorvel/Inventory List").toString(),
              "Mom||SEP1||||SEP1||Ryka Walking Shoes||SEP1||$89||SEP1||||SEP2||"
              "Dad||SEP1||||SEP1||Mach 3 Razors||SEP1||$30||SEP1||||SEP2||"
              "Eve||SEP1||||SEP1||Scarf||SEP1||$12||SEP1||||SEP2||");

    test::WriteWholeFile(cli.path("bad.json"), R"({"Family": [{"Name": "Mom", "Status": "Shipped"}]})");
    const auto refused = cli.run({"import-list", cli.path("bad.json")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(R"(The status "Shipped" of the entry 1 ("Mom") of "Family" is unknown)"))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("unchanged"));
    ASSERT_EQ(cli.run({"export-list", cli.path("after.json")}).exitCode, 0);
    // Byte equality with the export made before the refused import proves that nothing changed.
    EXPECT_EQ(test::ReadWholeFile(cli.path("after.json")), exported);
}

TEST(StatusOnTheCommandLine, LeftToBuyFillsTheSheetWithIdeasAndOrdersOnly)
{
    CliRunner cli;
    test::WriteWholeFile(cli.path("in.json"), kLists);
    // The template is taken from the source tree, so the test runs against the shipped resource.
    const QString xlt = test::SourceDir() + "/resources/xmas.xlt";
    const auto run = cli.run({"generate", "--list", cli.path("in.json"), "--left-to-buy", "--template", xlt, "--output",
                              cli.path("s.xls")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto read = cli.run({"generate", "--list", cli.path("in.json"), "--template", xlt, "--output", cli.path("all.xls")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    // The sheet's text cells as xlrd reads them.
    const auto cells = [](const QString& path) {
        QProcess python;
        python.start(test::SystemPython(),
                     {"-c", "import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\ns = b.sheet_by_name('Xmas')\n"
                            "print('|'.join(str(s.cell_value(r, c)) for r in range(s.nrows) for c in range(s.ncols)))",
                      path});
        python.waitForFinished(60000);
        return QString::fromUtf8(python.readAllStandardOutput());
    };
    const QString all = cells(cli.path("all.xls"));
    const QString left = cells(cli.path("s.xls"));
    for (const char* name : {"Mom", "Dad", "Eve", "Ann"})
        EXPECT_TRUE(all.contains(QString("|") + name + "|")) << name;
    // The Ordered entry and the one without a status stay, while the Bought and Given entries are
    // left out.
    EXPECT_TRUE(left.contains("|Dad|"));
    EXPECT_TRUE(left.contains("|Eve|"));
    EXPECT_FALSE(left.contains("|Mom|"));
    EXPECT_FALSE(left.contains("|Ann|"));
}
