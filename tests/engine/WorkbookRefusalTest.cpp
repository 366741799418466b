// Files that are not Excel 97-2003 workbooks are refused with a message naming the file, and
// saving never leaves a half-written workbook behind.

#include "WorkbookOracles.h"

#include "biff/CompoundFile.h"
#include "engine/EmbeddedSpreadsheet.h"
#include "tests/support/FailingFileService.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel::workbook {
namespace {

// Opens files that are missing, empty, of another format, of an older Excel or damaged, and checks
// that each refusal is a SpreadsheetError whose description names the file. It also saves under
// failing conditions. write puts raw bytes on disk, refusal turns an open into its refusal
// message, and withStream edits only the Workbook stream of the xlwt template and writes the
// compound file around it again, so the container stays readable. Save failures come from bad
// paths or from a FailingFileService given to a provider, and the tests check which files remain
// in the folder afterwards.
class WorkbookRefusalTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file closes when it leaves scope, so its bytes are on disk before the path is used.
        file.write(bytes);
        return path;
    }
    // The message of the refusal to open path; fails the test when it opens.
    QString refusal(const QString& path)
    {
        auto app = provider.createInstance();
        try {
            app->openWorkbook(path);
        } catch (const SpreadsheetError& e) {
            EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
            // A refused file must not be left counted as an open workbook.
            EXPECT_EQ(app->workbookCount(), 0);
            return e.description();
        }
        // Reached only when openWorkbook returned, that is, when the file was accepted.
        ADD_FAILURE() << "opened " << path.toStdString();
        return {};
    }
    // A workbook file whose Workbook stream is changed by edit.
    QString withStream(const QString& name, const std::function<void(std::vector<std::uint8_t>&)>& edit)
    {
        CompoundFile file = ReadCompoundFile(test::Templates().xlwt);
        // edit sees the raw bytes of the stream, starting with the first record's header.
        edit(file.workbook);
        const QString path = folder.filePath(name);
        WriteCompoundFile(path, file);
        return path;
    }

    QTemporaryDir folder;
    PrivateClipboard clipboard;
    EmbeddedSpreadsheetProvider provider{clipboard};
};

TEST_F(WorkbookRefusalTest, OtherKindsOfFileAreRefusedByName)
{
    EXPECT_TRUE(refusal(folder.filePath("missing.xls")).contains("does not exist"));
    EXPECT_TRUE(refusal(write("empty.xls", {})).contains("empty"));
    EXPECT_TRUE(refusal(write("text.xls", QByteArray("Name;Cost\nMom;89\n").repeated(100))).contains("not an Excel 97-2003"));
    // A ZIP signature, which .xlsx files begin with, must be refused with a message mentioning
    // .xlsx even though the name ends in .xls.
    EXPECT_TRUE(refusal(write("book.xlsx.xls", QByteArray("PK\x03\x04", 4) + QByteArray(2000, 'x'))).contains(".xlsx"));
}

TEST_F(WorkbookRefusalTest, ExcelFiveWorkbooksAreRefused)
{
    const QString biff5 = folder.filePath("biff5.xls");
    test::RunProgram("ssconvert", {"--export-type=Gnumeric_Excel:excel_biff7", test::Templates().xlwt, biff5});
    ASSERT_TRUE(QFile::exists(biff5));
    EXPECT_TRUE(refusal(biff5).contains("Excel 5.0/95")) << refusal(biff5).toStdString();

    // Bytes 4 and 5 are the BOF record's version field, just after its 4-byte header;
    // little-endian 0x0500 is the BIFF5 version.
    const QString versionFive = withStream("version5.xls", [](auto& s) { s[4] = 0x00; s[5] = 0x05; });
    EXPECT_TRUE(refusal(versionFive).contains("Excel 5.0/95"));
}

TEST_F(WorkbookRefusalTest, DamagedFilesAreRefused)
{
    const QByteArray good = test::ReadWholeFile(test::Templates().xlwt);
    // No message check here: it is enough that the cut files are refused.
    refusal(write("half.xls", good.left(good.size() / 2)));
    refusal(write("header.xls", good.left(512)));
    const QString cut = withStream("cut.xls", [](auto& s) { s.resize(s.size() / 2); });
    EXPECT_TRUE(refusal(cut).contains("damaged"));
    const QString tooLong = withStream("length.xls", [](auto& s) { s[6] = 0xFF; s[7] = 0x7F; });
    EXPECT_TRUE(refusal(tooLong).contains("damaged"));
}

// Random damage anywhere in the stream: every file either opens or is refused with a message.
TEST_F(WorkbookRefusalTest, RandomDamageNeverCrashes)
{
    // A fixed seed makes every run damage the same bytes, so a failure can be repeated.
    QRandomGenerator random(7);
    const CompoundFile original = ReadCompoundFile(test::Templates().xlwt);
    for (int round = 0; round < 150; ++round) {
        CompoundFile file = original;
        // Each round changes 1 to 8 bytes, cycling with the round: round 0 changes one byte, round
        // 7 eight, round 8 one again.
        for (int flip = 0; flip < 1 + round % 8; ++flip)
            file.workbook[random.bounded(int(file.workbook.size()))] = std::uint8_t(random.bounded(256));
        const QString path = folder.filePath("random.xls");
        WriteCompoundFile(path, file);
        auto app = provider.createInstance();
        try {
            SpreadsheetWorkbook& book = app->openWorkbook(path);
            // Saving what did open also runs the writer over the damaged content; a refusal at
            // either step is accepted.
            book.saveAs(folder.filePath("random-saved.xls"));
        } catch (const SpreadsheetError&) {
        }
    }
}

TEST_F(WorkbookRefusalTest, FailedSaveLeavesNoFileBehind)
{
    auto app = provider.createInstance();
    SpreadsheetWorkbook& book = app->openWorkbook(test::Templates().xlwt);
    EXPECT_THROW(book.saveAs(folder.filePath("no/such/folder/out.xls")), SpreadsheetError);
    QDir().mkdir(folder.filePath("taken"));
    try {
        book.saveAs(folder.filePath("taken"));
        ADD_FAILURE() << "saved over a folder";
    } catch (const SpreadsheetError& e) {
        EXPECT_TRUE(e.description().contains("taken")) << e.description().toStdString();
    }
    // Neither failed save left a file, hidden or not, in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // Replacing an existing file leaves only the new workbook.
    const QString target = write("old.xls", "old contents");
    book.saveAs(target);
    // The saved file starts with the compound file signature instead of the old text.
    EXPECT_TRUE(test::ReadWholeFile(target).startsWith("\xD0\xCF\x11\xE0"));
    // Only old.xls is present, so nothing the save wrote beside it remains.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.xls"});
}

// A disk that fills at any point of the save, or a failing flush or rename: the save fails with
// a message naming the file, the old workbook stays whole and nothing is left beside it.
TEST_F(WorkbookRefusalTest, FullDiskLeavesTheOldWorkbookWhole)
{
    const QString target = write("gifts.xls", "old contents");
    // The size of a whole save of this template, measured on an ordinary disk, sets the fault
    // points below.
    const qint64 size = [&] {
        auto app = provider.createInstance();
        app->openWorkbook(test::Templates().xlwt).saveAs(folder.filePath("whole.xls"));
        return QFileInfo(folder.filePath("whole.xls")).size();
    }();
    QFile::remove(folder.filePath("whole.xls"));
    struct Fault {
        const char* what;
        std::function<void(test::FailingFileService&)> set;
    };
    // Covers running out of space at the start, after one block and one byte before the end, a
    // short write followed by a failing write, and a failing fsync, rename or create, each with
    // its own errno.
    const Fault faults[] = {
        {"no space at all", [](auto& f) { f.fillDiskAfter(0); }},
        {"one block", [](auto& f) { f.fillDiskAfter(4096); }},
        {"all but one byte", [&](auto& f) { f.fillDiskAfter(size - 1); }},
        {"short write", [](auto& f) { f.shortWriteAt = 1; f.writes.failAt = 2; }},
        {"flush", [](auto& f) { f.fsyncs.failAt = 1; f.error = EIO; }},
        {"rename", [](auto& f) { f.renames.failAt = 1; f.error = EXDEV; }},
        {"create", [](auto& f) { f.creates.failAt = 1; f.error = EDQUOT; }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        test::FailingFileService files;
        fault.set(files);
        EmbeddedSpreadsheetProvider failing(clipboard, files);
        auto app = failing.createInstance();
        SpreadsheetWorkbook& book = app->openWorkbook(test::Templates().xlwt);
        try {
            book.saveAs(target);
            ADD_FAILURE() << "saved on a failing disk";
        } catch (const SpreadsheetError& e) {
            EXPECT_TRUE(e.description().contains(target)) << e.description().toStdString();
        }
        EXPECT_EQ(test::ReadWholeFile(target), "old contents");
        // Only the original file remains: nothing a failed save wrote is left beside it.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"gifts.xls"});
    }
    test::FailingFileService roomy;
    // With room for exactly size bytes the save must succeed and give a file of exactly that size.
    roomy.fillDiskAfter(size);
    EmbeddedSpreadsheetProvider enough(clipboard, roomy);
    enough.createInstance()->openWorkbook(test::Templates().xlwt).saveAs(target);
    EXPECT_EQ(QFileInfo(target).size(), size) << "exactly enough room is enough";
}

// libgsf builds the compound file in memory: it never leaves a save-file of its own anywhere.
TEST_F(WorkbookRefusalTest, SavingLeavesNothingOutsideTheTargetFolder)
{
    const QString before = QDir::currentPath();
    // The working folder is set to the test's folder so that any file a save wrote relative to it
    // would show up in the checks below.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    QDir(folder.path()).mkdir("out");
    auto app = provider.createInstance();
    SpreadsheetWorkbook& book = app->openWorkbook(test::Templates().xlwt);
    // A 251-character name plus .xls gives a 255-character file name, which is accepted; one
    // character more is refused.
    const QString longest = folder.filePath("out/" + QString(251, QLatin1Char('w')) + ".xls");
    book.saveAs(longest);
    EXPECT_THROW(book.saveAs(folder.filePath("out/" + QString(252, QLatin1Char('w')) + ".xls")), SpreadsheetError);
    // The old working folder is restored before the checks, so it is put back whatever they find.
    QDir::setCurrent(before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Only the one accepted save lies in out.
    EXPECT_EQ(QDir(folder.filePath("out")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace
} // namespace quorvel::workbook
