/*
 * Calls GenerateCommand inside the test process, with a RecordingSpreadsheet double, an in-memory
 * settings store and a temporary folder. The tests check the spreadsheet calls it records and the
 * exit codes it returns: 0 for success, 1 for a failed run, 2 for refused options. They also check
 * that a failure creates no new output, leaves an existing one unchanged and leaves no part file
 * behind. GenerateFixture::generate builds GenerateOptions from names inside the temporary folder
 * and flushes the error stream, so `err` can be read right after each call.
 */
#include "app/cli/GenerateCommand.h"
#include "tests/support/FailingFileService.h"
#include "tests/support/RecordingSpreadsheet.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct GenerateFixture : ::testing::Test {
    PrivateClipboard clipboard;
    // The double shares the clipboard given to GenerateCommand. Its `calls` log, `failing` steps,
    // `lastUsedRow` and `instancesAlive` count are what the tests steer and inspect.
    test::RecordingSpreadsheet spreadsheet{clipboard};
    test::MemorySettingsStore store;
    QTemporaryDir dir;
    QString err;
    // errStream writes into err. Without the flush in generate, text still buffered in the stream
    // would be missing from err when it is checked.
    QTextStream errStream{&err};

    void SetUp() override
    {
        // An empty template is enough here, because the recording double runs the steps without
        // reading the template's contents.
        test::WriteWholeFile(dir.filePath("xmas.xlt"), {});
        test::WriteWholeFile(dir.filePath("list.json"), R"({"Friends": [{"Name": "Ann", "Cost": "$5"}]})");
    }
    int generate(const QString& output, const QString& picture = {}, const QString& listPath = "list.json",
                 FileService& files = SystemFiles())
    {
        GenerateOptions options;
        // An empty listPath stays empty instead of naming the folder itself, and the run then
        // takes its lists from the settings store, as StoredListsWhenNoListIsGiven relies on.
        options.listPath = listPath.isEmpty() ? QString() : dir.filePath(listPath);
        options.outputPath = output;
        options.templatePath = dir.filePath("xmas.xlt");
        options.picturePath = picture;
        const int code = GenerateCommand(options, spreadsheet, clipboard, store, errStream, files);
        errStream.flush();
        return code;
    }
    // Lists part files in the folder, hidden ones included; every test expects none after a run,
    // whether it succeeded or failed.
    QStringList leftovers() const { return QDir(dir.path()).entryList({"*.part*"}, QDir::Files | QDir::Hidden); }
};

} // namespace

TEST_F(GenerateFixture, RunsTheStepsOfARunAndWritesTheOutput)
{
    ASSERT_EQ(generate(dir.filePath("out.xls"), dir.filePath("out.png")), 0) << err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("out.xls")));
    EXPECT_TRUE(QFile::exists(dir.filePath("out.png")));
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_TRUE(spreadsheet.calls.contains("selectRange $K3:$K3"));
    EXPECT_TRUE(spreadsheet.calls.contains("formula $5"));
    EXPECT_TRUE(spreadsheet.calls.contains("setName 1 Xmas"));
    const qsizetype b6 = spreadsheet.calls.indexOf("selectRange B6");
    EXPECT_GT(b6, spreadsheet.calls.indexOf("FitToPagesTall 1"));
    EXPECT_EQ(spreadsheet.calls.at(b6 + 1), "selectSheet 1");
    // A count of zero means every spreadsheet instance the run opened was released before
    // GenerateCommand returned.
    EXPECT_EQ(spreadsheet.instancesAlive, 0);
}

TEST_F(GenerateFixture, StoredListsWhenNoListIsGiven)
{
    // A stored list in the settings store's own format. With no list file, the run reads this
    // instead: the name Uncle is written as a formula, and column $F3 is selected rather than the
    // $K3 of the list-file run.
    store.write(kSettingsApplication, kSettingsSection, "Inventory List Relatives",
                "Uncle||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||");
    ASSERT_EQ(generate(dir.filePath("out.xls"), {}, {}), 0) << err.toStdString();
    EXPECT_TRUE(spreadsheet.calls.contains("formula Uncle"));
    EXPECT_TRUE(spreadsheet.calls.contains("selectRange $F3:$F3"));
}

TEST_F(GenerateFixture, FailureLeavesNoOutputAndKeepsAnOldOne)
{
    test::WriteWholeFile(dir.filePath("old.xls"), "precious");
    // Each step is made to fail in turn. The run must return 1 with a message naming the step, a
    // new output must not appear, an existing output must keep its bytes, and no part file or
    // spreadsheet instance may stay.
    for (const char* failing : {"open", "formula", "saveAs", "copyPicture"}) {
        SCOPED_TRACE(failing);
        spreadsheet.failing = {failing};
        err.clear();
        EXPECT_EQ(generate(dir.filePath("new.xls"), dir.filePath("new.png")), 1);
        EXPECT_TRUE(err.contains(QString(failing) + " failed")) << err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("new.xls")));
        EXPECT_EQ(generate(dir.filePath("old.xls"), dir.filePath("old.png")), 1);
        EXPECT_EQ(test::ReadWholeFile(dir.filePath("old.xls")), "precious");
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_EQ(spreadsheet.instancesAlive, 0);
    }
}

TEST_F(GenerateFixture, BadListOrEmptySheetPictureIsRefused)
{
    test::WriteWholeFile(dir.filePath("bad.json"), "{oops");
    EXPECT_EQ(generate(dir.filePath("out.xls"), {}, "bad.json"), 1);
    EXPECT_TRUE(err.contains("not valid JSON"));
    EXPECT_EQ(generate(dir.filePath("out.xls"), {}, "missing.json"), 1);
    // With lastUsedRow at 1, asking for a picture fails with a message naming row 1, and no
    // workbook is written.
    spreadsheet.lastUsedRow = 1;
    EXPECT_EQ(generate(dir.filePath("out.xls"), dir.filePath("out.png")), 1);
    EXPECT_TRUE(err.contains("row 1"));
    EXPECT_FALSE(QFile::exists(dir.filePath("out.xls")));
    // Options left entirely at their defaults are refused with 2.
    EXPECT_EQ(GenerateCommand({}, spreadsheet, clipboard, store, errStream), 2);
}

TEST_F(GenerateFixture, AnUnknownExtensionIsRefusedBeforeAnythingIsWritten)
{
    // Output names with no extension, or an unknown one, are refused with 2 before the spreadsheet
    // receives any call. The message points to --format as the way out.
    for (const char* output : {"out.txt", "out", "out.xlsm"}) {
        SCOPED_TRACE(output);
        err.clear();
        spreadsheet.calls.clear();
        EXPECT_EQ(generate(dir.filePath(output)), 2);
        EXPECT_TRUE(err.contains("Cannot tell the format of")) << err.toStdString();
        EXPECT_TRUE(err.contains("--format")) << err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(output)));
        EXPECT_TRUE(spreadsheet.calls.isEmpty());
    }
    // The fifth field names the format outright. An unknown name is refused even though the output
    // ends in .xls, which would otherwise be accepted.
    GenerateOptions options{dir.filePath("list.json"), dir.filePath("out.xls"), dir.filePath("xmas.xlt"), {}, "docx"};
    EXPECT_EQ(GenerateCommand(options, spreadsheet, clipboard, store, errStream), 2);
    errStream.flush();
    EXPECT_TRUE(err.contains("Unknown format \"docx\"")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("out.xls")));
}

TEST_F(GenerateFixture, AFormatTheSpreadsheetCannotWriteIsToldAndLeavesNothing)
{
    // The recording spreadsheet has no PDF export: the failure is told and no part file stays.
    EXPECT_EQ(generate(dir.filePath("out.pdf")), 1);
    EXPECT_TRUE(err.contains("cannot write pdf files")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("out.pdf")));
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.part*"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(spreadsheet.instancesAlive, 0);
}

// The picture goes to a disk that fills up part way: the old picture and the old workbook stay
// whole, the run fails with a message, nothing is left beside them.
TEST_F(GenerateFixture, FullDiskWhileWritingThePictureKeepsTheOldFiles)
{
    test::WriteWholeFile(dir.filePath("out.png"), "old picture");
    test::WriteWholeFile(dir.filePath("out.xls"), "old workbook");
    // The file service lets 0, 10 or 100 bytes through before the disk counts as full. The run
    // fails with a message naming out.png, and both old files keep their bytes.
    for (qint64 room : {0, 10, 100}) {
        SCOPED_TRACE(room);
        test::FailingFileService files;
        files.fillDiskAfter(room);
        err.clear();
        EXPECT_EQ(generate(dir.filePath("out.xls"), dir.filePath("out.png"), "list.json", files), 1);
        EXPECT_TRUE(err.contains("out.png")) << err.toStdString();
        EXPECT_EQ(test::ReadWholeFile(dir.filePath("out.png")), "old picture");
        EXPECT_EQ(test::ReadWholeFile(dir.filePath("out.xls")), "old workbook");
        // The folder must hold exactly the four files from before, so no temporary copy of either
        // output may remain.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"list.json", "out.png", "out.xls", "xmas.xlt"}));
    }
}
