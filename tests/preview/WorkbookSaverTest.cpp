#include "preview/WorkbookSaver.h"

#include "platform/ErrorReport.h"
#include "tests/support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class WorkbookSaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Bytes of every value, large enough to take several read blocks.
        for (int i = 0; i < 200000; ++i)
            workbookBytes.append(static_cast<char>((i * 7 + i / 256) & 0xFF));
        temporaryWorkbook = folder.filePath(QStringLiteral("vormel12345678.xls"));
        WriteAll(temporaryWorkbook, workbookBytes);
    }

    void Save(const QString& chosen)
    {
        fakes.dialogs.answers.push_back(chosen);
        saver.SaveResults(temporaryWorkbook);
    }

    QStringList FolderEntries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder;
    QByteArray workbookBytes;
    QString temporaryWorkbook;
    test::FakePlatform fakes;
    WorkbookSaver saver{fakes.dialogs, fakes.messages};
};

TEST_F(WorkbookSaverTest, CancellingCopiesNothingAndSaysDone)
{
    Save(QString());
    ASSERT_EQ(fakes.dialogs.titles, QStringList{QStringLiteral("Save File")});
    EXPECT_EQ(fakes.dialogs.filters, QStringList{QStringLiteral("Excel Files (*.xls)")});
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, QStringLiteral("Done."));
    EXPECT_EQ(fakes.messages.shown[0].title, QStringLiteral("Quorvel"));
    EXPECT_EQ(fakes.messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("vormel12345678.xls")});
}

TEST_F(WorkbookSaverTest, ANewFileGetsAnExactCopyWithoutAQuestion)
{
    const QString target = folder.filePath(QStringLiteral("gifts.xls"));
    Save(target);
    EXPECT_EQ(ReadAll(target), workbookBytes);
    EXPECT_EQ(fakes.messages.texts(), QStringList{QStringLiteral("Done.")});
    EXPECT_EQ(ReadAll(temporaryWorkbook), workbookBytes);
}

TEST_F(WorkbookSaverTest, NoExtensionIsAdded)
{
    const QString target = folder.filePath(QStringLiteral("gifts"));
    Save(target);
    EXPECT_EQ(ReadAll(target), workbookBytes);
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".xls")));
}

TEST_F(WorkbookSaverTest, SavingTwiceGivesTwoIdenticalFilesAndKeepsTheTemporaryWorkbook)
{
    const QString first = folder.filePath(QStringLiteral("one.xls"));
    const QString second = folder.filePath(QStringLiteral("two.xls"));
    Save(first);
    Save(second);
    EXPECT_EQ(ReadAll(first), workbookBytes);
    EXPECT_EQ(ReadAll(second), workbookBytes);
    EXPECT_EQ(ReadAll(temporaryWorkbook), workbookBytes);
}

TEST_F(WorkbookSaverTest, AnsweringNoLeavesTheExistingFileAlone)
{
    const QString target = folder.filePath(QStringLiteral("old list.xls"));
    WriteAll(target, "old contents");
    fakes.messages.answers.push_back(MessageAnswer::No);
    Save(target);

    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    const auto& question = fakes.messages.shown[0];
    EXPECT_EQ(question.text, QStringLiteral("Are you sure you wish to overwrite ") + target + QStringLiteral(" ?"));
    EXPECT_EQ(question.title, QStringLiteral("Quorvel"));
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::None);
    EXPECT_EQ(question.defaultButton, MessageAnswer::No) << "Enter alone never overwrites";
    EXPECT_EQ(fakes.messages.shown[1].text, QStringLiteral("Done."));
    EXPECT_EQ(ReadAll(target), QByteArray("old contents"));
}

TEST_F(WorkbookSaverTest, AnsweringYesReplacesTheFileWithAnExactCopy)
{
    const QString target = folder.filePath(QStringLiteral("old.xls"));
    WriteAll(target, "old contents");
    fakes.messages.answers.push_back(MessageAnswer::Yes);
    Save(target);
    EXPECT_EQ(ReadAll(target), workbookBytes);
    EXPECT_EQ(fakes.messages.texts().last(), QStringLiteral("Done."));
    // Nothing of the replacement is left behind.
    QStringList expected{QStringLiteral("old.xls"), QStringLiteral("vormel12345678.xls")};
    EXPECT_EQ(FolderEntries(), expected);
}

TEST_F(WorkbookSaverTest, AFailedCopyKeepsTheOldFileAndIsReportedAtLine130)
{
    const QString target = folder.filePath(QStringLiteral("old.xls"));
    WriteAll(target, "old contents");
    QFile::remove(temporaryWorkbook);
    fakes.messages.answers.push_back(MessageAnswer::Yes);
    Save(target);

    ASSERT_EQ(fakes.messages.shown.size(), 3u);
    const auto& report = fakes.messages.shown[1];
    EXPECT_EQ(report.title, QStringLiteral("Application Error"));
    EXPECT_EQ(report.icon, MessageIcon::Warning);
    EXPECT_TRUE(report.text.contains(location::kForm2Save + QStringLiteral(" at line 130\r\r"))) << report.text.toStdString();
    EXPECT_EQ(fakes.messages.shown[2].text, QStringLiteral("Done."));
    EXPECT_EQ(ReadAll(target), QByteArray("old contents"));
}

TEST_F(WorkbookSaverTest, ACopyFailingHalfWayKeepsTheOldFileAndLeavesNoDebris)
{
    // Reading this file fails after it opened, so the replacement has been started.
    temporaryWorkbook = QStringLiteral("/proc/self/mem");
    const QString target = folder.filePath(QStringLiteral("old.xls"));
    WriteAll(target, "old contents");
    fakes.messages.answers.push_back(MessageAnswer::Yes);
    Save(target);

    const QStringList texts = fakes.messages.texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[1].contains(QStringLiteral(" at line 130"))) << texts[1].toStdString();
    EXPECT_EQ(ReadAll(target), QByteArray("old contents"));
    QStringList expected{QStringLiteral("old.xls"), QStringLiteral("vormel12345678.xls")};
    EXPECT_EQ(FolderEntries(), expected);
}

TEST_F(WorkbookSaverTest, AMissingTargetFolderIsReportedThenDone)
{
    Save(folder.filePath(QStringLiteral("no such folder/gifts.xls")));
    const QStringList texts = fakes.messages.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Cannot write "))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral(" at line 130")));
    EXPECT_EQ(texts[1], QStringLiteral("Done."));
}

TEST_F(WorkbookSaverTest, AFolderAsTargetIsReportedAndLeftAlone)
{
    const QString target = folder.filePath(QStringLiteral("a folder.xls"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a folder.xls")));
    Save(target);
    const QStringList texts = fakes.messages.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral(" at line 130")));
    EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST_F(WorkbookSaverTest, TheTemporaryWorkbookItselfIsRefused)
{
    const QString spelledOtherwise = folder.path() + QStringLiteral("/./vormel12345678.xls");
    for (const QString& chosen : {temporaryWorkbook, spelledOtherwise}) {
        fakes.messages.shown.clear();
        Save(chosen);
        ASSERT_EQ(fakes.messages.shown.size(), 2u);
        EXPECT_EQ(fakes.messages.shown[0].text, WorkbookSaver::OwnPathRefusal(chosen));
        EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Warning);
        EXPECT_EQ(fakes.messages.shown[1].text, QStringLiteral("Done."));
        EXPECT_EQ(ReadAll(temporaryWorkbook), workbookBytes);
    }
}

} // namespace
} // namespace quorvel
