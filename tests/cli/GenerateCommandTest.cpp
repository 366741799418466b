#include "app/cli/GenerateCommand.h"
#include "tests/support/FailingFileService.h"
#include "tests/support/RecordingSpreadsheet.h"
#include "tests/support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct GenerateFixture : ::testing::Test {
    PrivateClipboard clipboard;
    test::RecordingSpreadsheet spreadsheet{clipboard};
    test::MemorySettingsStore store;
    QTemporaryDir dir;
    QString err;
    QTextStream errStream{&err};

    void SetUp() override
    {
        QFile templateFile(dir.filePath("xmas.xlt"));
        ASSERT_TRUE(templateFile.open(QIODevice::WriteOnly));
        templateFile.close();
        QFile list(dir.filePath("list.json"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(R"({"Friends": [{"Name": "Ann", "Cost": "$5"}]})");
    }
    int generate(const QString& output, const QString& picture = {}, const QString& listPath = "list.json",
                 FileService& files = SystemFiles())
    {
        GenerateOptions options;
        options.listPath = listPath.isEmpty() ? QString() : dir.filePath(listPath);
        options.outputPath = output;
        options.templatePath = dir.filePath("xmas.xlt");
        options.picturePath = picture;
        const int code = GenerateCommand(options, spreadsheet, clipboard, store, errStream, files);
        errStream.flush();
        return code;
    }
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
    EXPECT_EQ(spreadsheet.instancesAlive, 0);
}

TEST_F(GenerateFixture, StoredListsWhenNoListIsGiven)
{
    store.write(kSettingsApplication, kSettingsSection, "Inventory List Relatives",
                "Uncle||SEP1||||SEP1||||SEP1||||SEP1||||SEP2||");
    ASSERT_EQ(generate(dir.filePath("out.xls"), {}, {}), 0) << err.toStdString();
    EXPECT_TRUE(spreadsheet.calls.contains("formula Uncle"));
    EXPECT_TRUE(spreadsheet.calls.contains("selectRange $F3:$F3"));
}

TEST_F(GenerateFixture, FailureLeavesNoOutputAndKeepsAnOldOne)
{
    QFile old(dir.filePath("old.xls"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("precious");
    old.close();
    for (const char* failing : {"open", "formula", "saveAs", "copyPicture"}) {
        SCOPED_TRACE(failing);
        spreadsheet.failing = {failing};
        err.clear();
        EXPECT_EQ(generate(dir.filePath("new.xls"), dir.filePath("new.png")), 1);
        EXPECT_TRUE(err.contains(QString(failing) + " failed")) << err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("new.xls")));
        EXPECT_EQ(generate(dir.filePath("old.xls"), dir.filePath("old.png")), 1);
        QFile check(dir.filePath("old.xls"));
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        EXPECT_EQ(check.readAll(), "precious");
        EXPECT_TRUE(leftovers().isEmpty());
        EXPECT_EQ(spreadsheet.instancesAlive, 0);
    }
}

TEST_F(GenerateFixture, BadListOrEmptySheetPictureIsRefused)
{
    QFile list(dir.filePath("bad.json"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("{oops");
    list.close();
    EXPECT_EQ(generate(dir.filePath("out.xls"), {}, "bad.json"), 1);
    EXPECT_TRUE(err.contains("not valid JSON"));
    EXPECT_EQ(generate(dir.filePath("out.xls"), {}, "missing.json"), 1);
    spreadsheet.lastUsedRow = 1;
    EXPECT_EQ(generate(dir.filePath("out.xls"), dir.filePath("out.png")), 1);
    EXPECT_TRUE(err.contains("row 1"));
    EXPECT_FALSE(QFile::exists(dir.filePath("out.xls")));
    EXPECT_EQ(GenerateCommand({}, spreadsheet, clipboard, store, errStream), 2);
}

TEST_F(GenerateFixture, AnUnknownExtensionIsRefusedBeforeAnythingIsWritten)
{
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
    QFile oldPicture(dir.filePath("out.png"));
    ASSERT_TRUE(oldPicture.open(QIODevice::WriteOnly));
    oldPicture.write("old picture");
    oldPicture.close();
    QFile oldBook(dir.filePath("out.xls"));
    ASSERT_TRUE(oldBook.open(QIODevice::WriteOnly));
    oldBook.write("old workbook");
    oldBook.close();
    for (qint64 room : {0, 10, 100}) {
        SCOPED_TRACE(room);
        test::FailingFileService files;
        files.fillDiskAfter(room);
        err.clear();
        EXPECT_EQ(generate(dir.filePath("out.xls"), dir.filePath("out.png"), "list.json", files), 1);
        EXPECT_TRUE(err.contains("out.png")) << err.toStdString();
        ASSERT_TRUE(oldPicture.open(QIODevice::ReadOnly));
        EXPECT_EQ(oldPicture.readAll(), "old picture");
        oldPicture.close();
        ASSERT_TRUE(oldBook.open(QIODevice::ReadOnly));
        EXPECT_EQ(oldBook.readAll(), "old workbook");
        oldBook.close();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"list.json", "out.png", "out.xls", "xmas.xlt"}));
    }
}
