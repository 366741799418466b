#include "preview/WorkbookSaver.h"

#include "platform/ErrorReport.h"
#include "tests/support/FailingFileService.h"
#include "tests/support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Writes "written as <format>" and records what it was asked.
class FakeExporter final : public WorkbookExporter {
public:
    QStringList exportWorkbook(const QString& source, const QString& target, WorkbookFormat format) override
    {
        calls.append(FormatName(format) + QStringLiteral(" from ") + source);
        if (!failure.isEmpty())
            throw UserFacingError(failure);
        WriteAll(target, "written as " + FormatName(format).toLatin1());
        return losses;
    }
    QStringList calls;
    QStringList losses;
    QString failure;
};

class WorkbookSaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        saver.setExporter(&exporter);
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
    FakeExporter exporter;
    WorkbookSaver saver{fakes.dialogs, fakes.messages};
};

TEST_F(WorkbookSaverTest, CancellingCopiesNothingAndSaysDone)
{
    Save(QString());
    ASSERT_EQ(fakes.dialogs.titles, QStringList{QStringLiteral("Save File")});
    EXPECT_EQ(fakes.dialogs.filters,
              QStringList{QStringLiteral("Excel Files (*.xls);;Excel Workbook (*.xlsx);;PDF (*.pdf)")});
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

TEST_F(WorkbookSaverTest, ANameWithoutExtensionGetsTheFirstFiltersExtension)
{
    const QString typed = folder.filePath(QStringLiteral("gifts"));
    Save(typed);
    EXPECT_EQ(ReadAll(typed + QStringLiteral(".xls")), workbookBytes);
    EXPECT_FALSE(QFile::exists(typed));
    EXPECT_TRUE(exporter.calls.isEmpty());
}

TEST_F(WorkbookSaverTest, TheTypedExtensionOrElseTheChosenFilterDecidesTheFormat)
{
    struct Case {
        const char* typed;
        const char* filter;
        const char* written;
        const char* format; // empty: the .xls copied byte for byte
    };
    const Case cases[] = {
        {"a", "PDF (*.pdf)", "a.pdf", "pdf"},
        {"b", "Excel Workbook (*.xlsx)", "b.xlsx", "xlsx"},
        {"c.xlsx", "Excel Files (*.xls)", "c.xlsx", "xlsx"},
        {"d.PDF", "Excel Workbook (*.xlsx)", "d.PDF", "pdf"},
        {"e.xls", "PDF (*.pdf)", "e.xls", ""},
        {"f.2026", "PDF (*.pdf)", "f.2026.pdf", "pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        exporter.calls.clear();
        fakes.messages.shown.clear();
        fakes.dialogs.chosenFilters.push_back(QString::fromLatin1(c.filter));
        Save(folder.filePath(QString::fromLatin1(c.typed)));
        const QString written = folder.filePath(QString::fromLatin1(c.written));
        EXPECT_EQ(fakes.messages.texts(), QStringList{QStringLiteral("Done.")});
        if (QByteArray(c.format).isEmpty()) {
            EXPECT_EQ(ReadAll(written), workbookBytes);
            EXPECT_TRUE(exporter.calls.isEmpty());
            continue;
        }
        ASSERT_EQ(exporter.calls.size(), 1);
        EXPECT_EQ(exporter.calls[0], QString::fromLatin1(c.format) + QStringLiteral(" from ") + temporaryWorkbook);
        EXPECT_EQ(ReadAll(written), QByteArray("written as ") + c.format);
    }
    // The exporter's own file went to the temporary folder and was put in place from there.
    EXPECT_FALSE(FolderEntries().join(QLatin1Char(' ')).contains(QStringLiteral("quorvel-")));
}

TEST_F(WorkbookSaverTest, AnOtherFormatAsksBeforeOverwritingTheNameWithItsExtension)
{
    const QString typed = folder.filePath(QStringLiteral("gifts"));
    WriteAll(typed + QStringLiteral(".pdf"), "old");
    fakes.dialogs.chosenFilters.push_back(QStringLiteral("PDF (*.pdf)"));
    fakes.messages.answers.push_back(MessageAnswer::No);
    Save(typed);
    EXPECT_EQ(fakes.messages.texts(),
              (QStringList{WorkbookSaver::OverwriteQuestion(typed + QStringLiteral(".pdf")), QStringLiteral("Done.")}));
    EXPECT_EQ(ReadAll(typed + QStringLiteral(".pdf")), "old");
    EXPECT_TRUE(exporter.calls.isEmpty());
}

TEST_F(WorkbookSaverTest, WhatTheFormatCannotHoldIsListedBeforeDone)
{
    exporter.losses = {QStringLiteral("charts on sheet \"Xmas\""), QStringLiteral("cell comments on sheet \"Xmas\"")};
    const QString target = folder.filePath(QStringLiteral("gifts.xlsx"));
    Save(target);
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains(QStringLiteral("charts on sheet \"Xmas\"")));
    EXPECT_TRUE(fakes.messages.shown[0].text.contains(QStringLiteral("cell comments on sheet \"Xmas\"")));
    EXPECT_TRUE(fakes.messages.shown[0].text.startsWith(target));
    EXPECT_EQ(fakes.messages.shown[1].text, QStringLiteral("Done."));
}

TEST_F(WorkbookSaverTest, AFailedExportKeepsTheOldFileAndIsReportedAtLine130)
{
    const QString target = folder.filePath(QStringLiteral("gifts.pdf"));
    WriteAll(target, "old");
    exporter.failure = QStringLiteral("The office fell over");
    fakes.messages.answers.push_back(MessageAnswer::Yes);
    Save(target);
    const QStringList texts = fakes.messages.texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("The office fell over"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral(" at line 130")));
    EXPECT_EQ(texts[2], QStringLiteral("Done."));
    EXPECT_EQ(ReadAll(target), "old");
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
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Could not write "))) << texts[0].toStdString();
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

// Runs the step as an ordinary user: root may write where the user may not. Returns its result
// (false when the step fails or the user cannot be taken on).
bool AsOrdinaryUser(const std::function<bool()>& step)
{
    if (::geteuid() != 0)
        return step();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool becameUser = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(becameUser && step() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Hands a file or folder to the ordinary user the steps above run as.
void GiveToOrdinaryUser(const QString& path)
{
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
}

mode_t ModeOf(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

TEST_F(WorkbookSaverTest, YesReplacesAReadOnlyFileInAWritableFolder)
{
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(temporaryWorkbook).constData(), 0644), 0);
    const QString target = folder.filePath(QStringLiteral("read-only.xls"));
    WriteAll(target, "old contents");
    GiveToOrdinaryUser(target);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    fakes.messages.answers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(AsOrdinaryUser([&] {
        Save(target);
        return fakes.messages.shown.size() == 2 && fakes.messages.shown[1].text == QStringLiteral("Done.");
    })) << "the question, then Done. and no error report";
    EXPECT_EQ(ReadAll(target), workbookBytes);
    EXPECT_EQ(ModeOf(target), 0444u) << "the replaced file keeps its permissions";
}

TEST_F(WorkbookSaverTest, AWritableFileInAReadOnlyFolderIsWrittenInPlaceOrRestored)
{
    QTemporaryDir shut;
    const QString target = shut.filePath(QStringLiteral("gifts.xls"));
    WriteAll(target, "old contents");
    GiveToOrdinaryUser(target);
    ASSERT_EQ(::chmod(QFile::encodeName(temporaryWorkbook).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shut.path()).constData(), 0555), 0);

    // The disk fills half-way through: the old content is put back and the failure reported.
    test::FailingFileService fullDisk;
    fullDisk.shortWriteAt = 1;
    fullDisk.writes.failAt = 2;
    WorkbookSaver failing(fakes.dialogs, fakes.messages, fullDisk);
    fakes.messages.answers.push_back(MessageAnswer::Yes);
    fakes.dialogs.answers.push_back(target);
    EXPECT_TRUE(AsOrdinaryUser([&] {
        failing.SaveResults(temporaryWorkbook);
        return fakes.messages.shown.size() == 3 && fakes.messages.shown[1].text.contains(" at line 130");
    })) << "the failure is reported at line 130";
    EXPECT_EQ(ReadAll(target), QByteArray("old contents"));

    fakes.messages.shown.clear();
    fakes.messages.answers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(AsOrdinaryUser([&] {
        Save(target);
        return fakes.messages.shown.size() == 2;
    }));
    EXPECT_EQ(ReadAll(target), workbookBytes);
    EXPECT_EQ(QDir(shut.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("gifts.xls")});
    ::chmod(QFile::encodeName(shut.path()).constData(), 0755);
}

TEST_F(WorkbookSaverTest, AFullDiskKeepsTheOldFileWhole)
{
    const QString target = folder.filePath(QStringLiteral("old.xls"));
    for (int stop : {0, 1, 4096, 150000}) {
        SCOPED_TRACE(stop);
        WriteAll(target, "old contents");
        test::FailingFileService fullDisk;
        fullDisk.fillDiskAfter(stop);
        WorkbookSaver failing(fakes.dialogs, fakes.messages, fullDisk);
        fakes.messages.shown.clear();
        fakes.messages.answers.push_back(MessageAnswer::Yes);
        fakes.dialogs.answers.push_back(target);
        failing.SaveResults(temporaryWorkbook);
        ASSERT_EQ(fakes.messages.shown.size(), 3u);
        EXPECT_TRUE(fakes.messages.shown[1].text.contains(" at line 130")) << fakes.messages.shown[1].text.toStdString();
        EXPECT_EQ(ReadAll(target), QByteArray("old contents"));
        EXPECT_EQ(FolderEntries(), (QStringList{QStringLiteral("old.xls"), QStringLiteral("vormel12345678.xls")}));
    }
}

} // namespace
} // namespace quorvel
