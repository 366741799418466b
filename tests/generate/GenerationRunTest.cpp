#include "generate/GenerationRun.h"
#include "tests/generate/FakeWindows.h"
#include "tests/support/RecordingSpreadsheet.h"
#include "tests/support/TestDoubles.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorvel;

namespace {

QString reportText(const QString& description, int line)
{
    return description + "\r\nin Quorvel11/7/2013.XmasList.GenerateReport0 at line " + QString::number(line)
           + "\r\rPlease email screenshot of this message to " + kSupportAddress;
}

struct RunFixture : ::testing::Test {
    test::FakePlatform fake;
    test::RecordingSpreadsheet spreadsheet{fake.clipboard};
    test::FakeMainWindow mainWindow;
    test::FakePreview preview;
    GiftList lists{QLocale(QLocale::English, QLocale::UnitedStates)};
    QTemporaryDir program;
    QTemporaryDir temp;
    std::unique_ptr<GenerationRun> run;

    void SetUp() override
    {
        QFile templateFile(program.filePath("xmas.xlt"));
        ASSERT_TRUE(templateFile.open(QIODevice::WriteOnly));
        templateFile.close();
        run = std::make_unique<GenerationRun>(spreadsheet, fake.platform(), lists, mainWindow, preview,
                                              GenerationPaths{program.filePath("xmas.xlt"), temp.path()});
        lists.LoadSampleData();
    }
    QStringList temporaryWorkbooks() const
    {
        return QDir(temp.path()).entryList({"vormel*.xls"}, QDir::Files);
    }
    bool pictureLeft() const { return QFile::exists(temp.filePath("temp.bmp")); }
    void expectRunAbandoned()
    {
        EXPECT_FALSE(preview.shown);
        EXPECT_TRUE(mainWindow.visible);
        EXPECT_EQ(mainWindow.pointer, Pointer::Default);
        EXPECT_TRUE(temporaryWorkbooks().isEmpty());
        EXPECT_FALSE(pictureLeft());
        EXPECT_EQ(spreadsheet.instancesAlive, 0);
    }
    // A run in which the at-th call of the operation fails.
    void runFailingOnce(const char* operation, int at)
    {
        spreadsheet.failOnceOperation = operation;
        spreadsheet.failOnceAt = at;
        run->GenerateReport0();
    }
    // The run showed one message: the report of the failure at the line.
    void expectOneReport(const QString& failure, int line)
    {
        ASSERT_EQ(fake.messages.shown.size(), 1u) << fake.messages.texts().join("|").toStdString();
        EXPECT_EQ(fake.messages.shown[0].text, reportText(failure, line));
    }
};

} // namespace

TEST_F(RunFixture, WholeRunHandsPictureAndWorkbookToPreview)
{
    run->GenerateReport0();
    EXPECT_TRUE(fake.messages.shown.empty()) << fake.messages.texts().join("|").toStdString();
    const QStringList books = temporaryWorkbooks();
    ASSERT_EQ(books.size(), 1);
    EXPECT_TRUE(QRegularExpression("^vormel[1-9]{8}\\.xls$").match(books[0]).hasMatch()) << books[0].toStdString();
    EXPECT_EQ(preview.file, temp.filePath(books[0]));
    EXPECT_FALSE(preview.file.startsWith("//"));
    EXPECT_EQ(preview.picture.size(), QSize(40, 20));
    EXPECT_TRUE(preview.shown);
    EXPECT_FALSE(mainWindow.visible);
    EXPECT_EQ(mainWindow.events, (QStringList{"pointer 11", "pointer 0", "hide"}));
    EXPECT_FALSE(pictureLeft());
    EXPECT_EQ(spreadsheet.instancesCreated, 2);
    EXPECT_EQ(spreadsheet.instancesAlive, 0);

    const QStringList& calls = spreadsheet.calls;
    const QStringList head = {"createInstance", "ScreenUpdating false", "DisplayAlerts false", "EnableEvents false",
                              "EnableCancelKey 0", "Cursor 2", "open " + program.filePath("xmas.xlt"),
                              "setName 1 Xmas", "selectRange $A3:$A3"};
    EXPECT_EQ(calls.mid(0, head.size()), head);
    const qsizetype afterFill = calls.indexOf("widen $S$3:$S$25") + 1;
    const QStringList tail = {"selectRange B6", "selectSheet 1", "Visible false", "Cursor -4143", "ScreenUpdating true",
                              "DisplayAlerts true", "EnableEvents true", "EnableCancelKey 1", "saveAs " + preview.file,
                              "DisplayAlerts false", "close", "quit", "createInstance", "open " + preview.file,
                              "usedRangeRowCount", "usedRangeRow 25", "copyPicture", "DisplayAlerts false", "close",
                              "quit"};
    EXPECT_EQ(calls.mid(afterFill), tail);
}

// A drawing of a given size that draws nothing.
struct BlankDrawing final : ScalablePicture {
    explicit BlankDrawing(QSize size) : mSize(size) {}
    QSize size() const override { return mSize; }
    void paint(QPainter&, const QRect&) const override {}
    QSize mSize;
};

TEST_F(RunFixture, TheDrawingOfThePictureGoesToThePreviewWithIt)
{
    spreadsheet.drawing = std::make_shared<BlankDrawing>(QSize(40, 20));
    run->GenerateReport0();
    EXPECT_EQ(preview.picture.size(), QSize(40, 20));
    EXPECT_EQ(preview.drawing, spreadsheet.drawing);
    EXPECT_FALSE(pictureLeft()) << "the picture file is still handed over and deleted";
}

TEST_F(RunFixture, ADrawingThatIsNotOfThePictureStaysBehind)
{
    spreadsheet.drawing = std::make_shared<BlankDrawing>(QSize(41, 20));
    run->GenerateReport0();
    EXPECT_EQ(preview.picture.size(), QSize(40, 20));
    EXPECT_EQ(preview.drawing, nullptr);

    // Nor does one left on the clipboard by an earlier copy stand in for this run's.
    spreadsheet.drawing.reset();
    fake.clipboard.setDrawing(std::make_shared<BlankDrawing>(QSize(40, 20)));
    preview.drawing.reset();
    run->GenerateReport0();
    EXPECT_EQ(preview.drawing, nullptr);
}

TEST_F(RunFixture, DigitsOfOneNameAreSeededFromTheClockAndDiffer)
{
    // A real clock at full resolution: eight seeds a few nanoseconds apart.
    SystemClock clock;
    Platform platform = fake.platform();
    Platform withClock{platform.settings, platform.messages, platform.dialogs, clock, platform.random,
                       platform.clipboard, platform.desktop, platform.printing};
    for (int i = 0; i < 5; ++i) {
        GenerationRun realClockRun(spreadsheet, withClock, lists, mainWindow, preview,
                                   GenerationPaths{program.filePath("xmas.xlt"), temp.path()});
        realClockRun.GenerateReport0();
        QSet<QChar> digits;
        for (QChar c : QFileInfo(preview.file).completeBaseName().mid(6))
            digits.insert(c);
        EXPECT_GE(digits.size(), 2) << preview.file.toStdString();
    }
}

TEST_F(RunFixture, ExistingNameIsDrawnAgain)
{
    // A fixed clock makes the first draw repeat; occupy it so the run must draw anew.
    fake.clock.timeOfDay = 1234.5;
    run->GenerateReport0();
    const QString first = preview.file;
    ASSERT_FALSE(first.isEmpty());
    QFile(first).open(QIODevice::WriteOnly); // still exists after the first run
    fake.clock.timeOfDay = 1234.5;
    int draws = 0;
    struct CountingRandom final : RandomSource {
        StdRandomSource inner;
        int* draws;
        double t = 0;
        void seed(double s) override { inner.seed(s + t); }
        double next() override
        {
            ++*draws;
            if (*draws % 8 == 0)
                t += 1; // the second name comes from later seeds
            return inner.next();
        }
    } random;
    random.draws = &draws;
    Platform platform = fake.platform();
    Platform counted{platform.settings, platform.messages, platform.dialogs, platform.clock, random,
                     platform.clipboard, platform.desktop, platform.printing};
    GenerationRun again(spreadsheet, counted, lists, mainWindow, preview,
                        GenerationPaths{program.filePath("xmas.xlt"), temp.path()});
    again.GenerateReport0();
    EXPECT_EQ(draws, 16);
    EXPECT_NE(preview.file, first);
    EXPECT_EQ(temporaryWorkbooks().size(), 2);
}

TEST_F(RunFixture, GivingUpOnNamesLeavesTheTakenFileAlone)
{
    // Every draw yields the same name; a file of someone else's holds it.
    struct FixedRandom final : RandomSource {
        void seed(double) override {}
        double next() override { return 0.5; }
    } fixed;
    Platform platform = fake.platform();
    Platform stuck{platform.settings, platform.messages, platform.dialogs, platform.clock, fixed,
                   platform.clipboard, platform.desktop, platform.printing};
    QFile theirs(temp.filePath("vormel55555555.xls"));
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
    theirs.write("not ours");
    theirs.close();
    GenerationRun doomed(spreadsheet, stuck, lists, mainWindow, preview,
                         GenerationPaths{program.filePath("xmas.xlt"), temp.path()});
    doomed.GenerateReport0();
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_TRUE(fake.messages.shown[0].text.contains("at line 152")) << fake.messages.shown[0].text.toStdString();
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly)) << "a file this run did not write is never deleted";
    EXPECT_EQ(theirs.readAll(), "not ours");
    EXPECT_FALSE(preview.shown);
    EXPECT_EQ(spreadsheet.instancesAlive, 0);
}

TEST_F(RunFixture, FatalFailuresGiveOneReportAndNoPreview)
{
    struct Case {
        const char* operation;
        int line;
    };
    for (const Case& c : {Case{"createInstance", 102}, Case{"open", 116}, Case{"saveAs", 154}}) {
        SCOPED_TRACE(c.operation);
        fake.messages.shown.clear();
        spreadsheet.failing = {c.operation};
        run->GenerateReport0();
        ASSERT_NO_FATAL_FAILURE(expectOneReport(QString(c.operation) + " failed", c.line));
        EXPECT_EQ(fake.messages.shown[0].title, "Application Error");
        expectRunAbandoned();
    }
}

TEST_F(RunFixture, SecondInstanceFailingRemovesTheSavedWorkbook)
{
    runFailingOnce("createInstance", 2);
    ASSERT_NO_FATAL_FAILURE(expectOneReport("createInstance failed", 164));
    expectRunAbandoned();
}

TEST_F(RunFixture, MissingTemplateIsFatal)
{
    QFile::remove(program.filePath("xmas.xlt"));
    run->GenerateReport0();
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_TRUE(fake.messages.shown[0].text.endsWith(kSupportAddress));
    EXPECT_TRUE(fake.messages.shown[0].text.contains("at line 116"));
    expectRunAbandoned();
}

TEST_F(RunFixture, FailingCellIsReportedAtLine120AndRunGoesOnToPreview)
{
    runFailingOnce("formula", 3);
    ASSERT_NO_FATAL_FAILURE(expectOneReport("formula failed", 120));
    EXPECT_FALSE(spreadsheet.calls.contains("PrintArea A1:T25")) << "the rest of the fill is skipped";
    EXPECT_TRUE(preview.shown);
    EXPECT_EQ(temporaryWorkbooks().size(), 1);
}

// The row under the 22 entries holds the totals: a longer list is refused before any work, and
// the lists stay as they are.
TEST_F(RunFixture, AListLongerThanTheSheetIsRefusedBeforeTheRun)
{
    lists.replaceEntries(GiftCategory::Family, std::vector<GiftEntry>(23, GiftEntry{"n", "", "", "", ""}));
    run->GenerateReport0();
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_TRUE(fake.messages.shown[0].text.contains("The \"Family\" list has 23 entries"))
        << fake.messages.shown[0].text.toStdString();
    EXPECT_TRUE(spreadsheet.calls.isEmpty()) << spreadsheet.calls.join("|").toStdString();
    expectRunAbandoned();
    EXPECT_EQ(lists.entries(GiftCategory::Family).size(), 23u);
}

TEST_F(RunFixture, NoPictureWhenUsedRangeEndsInRowOne)
{
    spreadsheet.lastUsedRow = 1;
    QFile stale(temp.filePath("temp.bmp"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    run->GenerateReport0();
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_TRUE(fake.messages.shown[0].text.contains("at line 180")) << fake.messages.shown[0].text.toStdString();
    EXPECT_FALSE(spreadsheet.calls.contains("copyPicture"));
    EXPECT_TRUE(preview.picture.isNull()) << "a stale picture never stands in";
    EXPECT_TRUE(preview.shown);
    EXPECT_FALSE(mainWindow.visible);
}

TEST_F(RunFixture, InstalledCheckAndRunningQuestion)
{
    run->CheckSpreadsheetInstalled();
    EXPECT_TRUE(fake.messages.shown.empty());
    EXPECT_EQ(spreadsheet.instancesAlive, 0);
    EXPECT_FALSE(spreadsheet.calls.contains("quit")) << "the check drops the instance without quitting it";
    spreadsheet.installed = false;
    run->CheckSpreadsheetInstalled();
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].text,
              "Excel is not installed on this computer. You need to have it installed to use this software.");
    EXPECT_EQ(fake.messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(fake.messages.shown[0].title, "Quorvel");

    fake.messages.shown.clear();
    EXPECT_FALSE(run->CancelForOpenSpreadsheet());
    EXPECT_TRUE(fake.messages.shown.empty()) << "no instance running: no question";

    spreadsheet.running = true;
    fake.messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    EXPECT_TRUE(run->CancelForOpenSpreadsheet());
    EXPECT_FALSE(run->CancelForOpenSpreadsheet());
    ASSERT_EQ(fake.messages.shown.size(), 2u);
    EXPECT_EQ(fake.messages.shown[0].text,
              "Excel may be open. It is recommended that you close Excel first.\r"
              "Use Ctrl+Alt+Del > Task Manager > EXCEL.EXE if necessary.\r\n\r\nWould you like to proceed anyway?");
    EXPECT_EQ(fake.messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(fake.messages.shown[0].icon, MessageIcon::None);
}

TEST_F(RunFixture, TemporaryFilesAreReadableByTheUserAlone)
{
    const mode_t oldMask = ::umask(022);
    run->GenerateReport0();
    ::umask(oldMask);
    ASSERT_EQ(temporaryWorkbooks().size(), 1);
    EXPECT_EQ(QFile::permissions(preview.file) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser)
        << "the temporary folder may be shared";
}
