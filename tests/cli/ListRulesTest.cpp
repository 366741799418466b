// One rule for the lists in every command: what cannot be read is refused and changes nothing,
// lists are kept whole whatever their length, and only a workbook refuses what it has no room for.

#include "tests/cli/CliRunner.h"
#include "tests/support/SmallFileSystem.h"

#include "giftlist/GiftListJson.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::CliResult;
using quorvel::test::CliRunner;

namespace {


// The Family list as the window stores it: `count` records.
void StoreFamily(const CliRunner& cli, int count, const QString& likes = QStringLiteral("tea"))
{
    // Each record is five fields joined by ||SEP1|| and closed by ||SEP2||. For count 2 with "tea"
    // the value starts "n1||SEP1||tea||SEP1||||SEP1||$1||SEP1||||SEP2||n2".
    QString value;
    for (int i = 1; i <= count; ++i)
        value += QStringLiteral("n%1||SEP1||%2||SEP1||||SEP1||$1||SEP1||||SEP2||").arg(i).arg(likes);
    QSettings settings(cli.configFolder() + "/Tarnwick.ini", QSettings::IniFormat);
    settings.setValue("Quorvel/Inventory List", value);
    // sync writes the file before the status is checked, so a failed write stops the test here
    // instead of surfacing as a stale store in a later command.
    settings.sync();
    ASSERT_EQ(settings.status(), QSettings::NoError);
}

class ListRules : public ::testing::Test {
protected:
    // Every test starts from a gifts.xls generated from one entry, with its bytes kept in old.
    // Each refusal is then checked by comparing the output with old byte for byte.
    void SetUp() override
    {
        test::WriteWholeFile(cli.path("one.json"), R"({"Family": [{"Name": "Mom", "Cost": "$89"}]})");
        ASSERT_EQ(run({"generate", "--list", cli.path("one.json"), "--output", output()}).exitCode, 0);
        old = test::ReadWholeFile(output());
    }
    CliResult run(const QStringList& arguments) { return cli.run(arguments); }
    // Without --list, generate takes its lists from the stored settings that StoreFamily seeds.
    CliResult generateFromStore() { return run({"generate", "--output", output()}); }
    QString output() const { return cli.path("gifts.xls"); }

    CliRunner cli;
    QByteArray old;
};

} // namespace

// export-list already refuses here; generate did not, and wrote an empty sheet over the old one.
TEST_F(ListRules, GenerateFromAStoreThatCannotBeReadChangesNothing)
{
    StoreFamily(cli, 1);
    {
        SCOPED_TRACE("the settings file is a folder");
        const QString store = cli.configFolder() + "/Tarnwick.ini";
        // The settings file is set aside and replaced by a folder of the same name. The end of
        // this block puts it back, so the next case starts from a readable store.
        ASSERT_TRUE(QFile::rename(store, store + ".aside") && QDir().mkdir(store));
        const CliResult result = generateFromStore();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains("Cannot read the stored lists")) << result.err.toStdString();
        EXPECT_EQ(test::ReadWholeFile(output()), old);
        ASSERT_TRUE(QDir().rmdir(store) && QFile::rename(store + ".aside", store));
    }
    {
        SCOPED_TRACE("the temporary folder is full");
        // The temporary folders are pointed at a small mounted file system with no space left.
        // Without root the test is skipped, after the first case has already run.
        test::SmallFileSystem temporary(cli.path("tmp"), 64);
        if (!temporary.mounted())
            GTEST_SKIP() << "mounting a small file system needs root";
        ASSERT_TRUE(temporary.leaveFree(0));
        cli.environment.insert("TMPDIR", temporary.path());
        cli.environment.insert("TEMP", temporary.path());
        const CliResult result = generateFromStore();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains("Cannot read the stored lists")) << result.err.toStdString();
        EXPECT_EQ(test::ReadWholeFile(output()), old);
    }
}

// Nothing the store holds is lost: export-list writes it all and import-list takes it back; only
// a workbook, whose row under the 22 entries holds the totals, is refused, naming list and count.
TEST_F(ListRules, MoreEntriesThanTheSheetHoldsAreKeptAndOnlyTheWorkbookIsRefused)
{
    // 23 is one more than the 22 entries the sheet holds, and 10000 is a large list. The count is
    // formatted with English grouping, so 10000 appears as "10,000" in the expected message.
    for (int count : {23, 10000}) {
        SCOPED_TRACE(count);
        StoreFamily(cli, count);
        const QString said = QStringLiteral("The \"Family\" list has %1 entries").arg(QLocale(QLocale::English).toString(count));
        const CliResult generated = generateFromStore();
        EXPECT_EQ(generated.exitCode, 1);
        EXPECT_TRUE(generated.err.contains(said)) << generated.err.toStdString();
        EXPECT_EQ(test::ReadWholeFile(output()), old);

        // export-list succeeds yet still states the count on standard error, and the file holds
        // every stored entry.
        const CliResult exported = run({"export-list", cli.path("all.json")});
        EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        EXPECT_TRUE(exported.err.contains(said)) << exported.err.toStdString();
        EXPECT_EQ(GiftListsFromJson(test::ReadWholeFile(cli.path("all.json")))[0].size(), size_t(count));

        const CliResult imported = run({"import-list", cli.path("all.json")});
        EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        // Exporting again after the import must give the same bytes, which shows the import kept
        // every entry.
        ASSERT_EQ(run({"export-list", cli.path("again.json")}).exitCode, 0);
        EXPECT_EQ(test::ReadWholeFile(cli.path("again.json")), test::ReadWholeFile(cli.path("all.json")));

        // Generating from the exported file must be refused with the same message as generating
        // from the store.
        const CliResult fromFile = run({"generate", "--list", cli.path("all.json"), "--output", output()});
        EXPECT_EQ(fromFile.exitCode, 1);
        EXPECT_TRUE(fromFile.err.contains(said)) << fromFile.err.toStdString();
        EXPECT_EQ(test::ReadWholeFile(output()), old);
    }
}

// A field longer than a cell holds is kept by the lists and named by the workbook that refuses it.
TEST_F(ListRules, AFieldLongerThanACellIsKeptAndNamedWhenAWorkbookRefusesIt)
{
    GiftLists lists;
    // Index 2 is the list the message calls "Friends". Bo is the second entry, so the message
    // counts from 1, and 40000 appears grouped as "40,000".
    lists[2] = {GiftEntry{"Ann", "", "", "", ""}, GiftEntry{"Bo", QString(40000, QLatin1Char('x')), "", "", ""}};
    test::WriteWholeFile(cli.path("long.json"), GiftListsToJson(lists));
    const QString said = QStringLiteral("The \"Likes\" of entry 2 of \"Friends\" has 40,000 characters");
    const CliResult imported = run({"import-list", cli.path("long.json")});
    EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.err.contains(said)) << imported.err.toStdString();
    ASSERT_EQ(run({"export-list", cli.path("out.json")}).exitCode, 0);
    EXPECT_EQ(GiftListsFromJson(test::ReadWholeFile(cli.path("out.json"))), lists);
    // Both ways of generating, from the store and from the file, must refuse and name the same
    // field.
    for (const QStringList& generate : {QStringList{"generate", "--output", output()},
                                        QStringList{"generate", "--list", cli.path("long.json"), "--output", output()}}) {
        const CliResult result = run(generate);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(said)) << result.err.toStdString();
        EXPECT_EQ(test::ReadWholeFile(output()), old);
    }
}

// import-list and generate --list read a file by the same rule: refused with the same place named.
TEST_F(ListRules, ImportAndGenerateRefuseTextThatWouldChangeAlike)
{
    // Importing one.json first gives the store known contents, which each refused import must
    // leave byte for byte.
    ASSERT_EQ(run({"import-list", cli.path("one.json")}).exitCode, 0);
    const QByteArray stored = test::ReadWholeFile(cli.configFolder() + "/Tarnwick.ini");
    const struct {
        QByteArray json;
        const char* said;
    } cases[] = {
        {"{\"Family\": [{\"Name\": \"\xEF\xBB\xBFMom\"}]}", "Line 1, column 23: a raw U+FEFF"},
        {"{\"Family\": [{\"Name\": \"Mom\"}], \"Family\": [{\"Name\": \"Dad\"}]}", "the key \"Family\" stands twice"},
        {QByteArray("{\"Family\": [{\"Name\": \"M") + '\0' + "om\"}]}", "a raw control character (U+0000)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        test::WriteWholeFile(cli.path("bad.json"), c.json);
        const CliResult imported = run({"import-list", cli.path("bad.json")});
        EXPECT_EQ(imported.exitCode, 1);
        EXPECT_TRUE(imported.err.contains(QString::fromUtf8(c.said))) << imported.err.toStdString();
        EXPECT_EQ(test::ReadWholeFile(cli.configFolder() + "/Tarnwick.ini"), stored);
        const CliResult generated = run({"generate", "--list", cli.path("bad.json"), "--output", output()});
        EXPECT_EQ(generated.exitCode, 1);
        EXPECT_TRUE(generated.err.contains(QString::fromUtf8(c.said))) << generated.err.toStdString();
        EXPECT_EQ(test::ReadWholeFile(output()), old);
    }
}
