#include "GenerationRun.h"

#include "generate/GiftSheet.h"
#include "generate/SheetCapacity.h"
#include "generate/SheetPicture.h"
#include "platform/Files.h"

#include <QFileInfo>
#include <QImage>

namespace quorvel {

namespace {

const QString kNotInstalled = QStringLiteral(
    "Excel is not installed on this computer. You need to have it installed to use this software.");
const QString kMayBeOpen = QStringLiteral("Excel may be open. It is recommended that you close Excel first.\r"
                                          "Use Ctrl+Alt+Del > Task Manager > EXCEL.EXE if necessary.\r\n\r\n"
                                          "Would you like to proceed anyway?");
const QString kTemporaryPrefix = QStringLiteral("vormel");
const QString kPictureName = QStringLiteral("temp.bmp");
constexpr int kNameDigits = 8;
constexpr int kMaxNameDraws = 100000;

// A step without which the run cannot go on has failed and has been reported.
struct RunAborted {};

SpreadsheetError noInstance()
{
    return SpreadsheetError(QStringLiteral("The spreadsheet application is not running."));
}

SpreadsheetError noWorkbook()
{
    return SpreadsheetError(QStringLiteral("No workbook is open."));
}

} // namespace

GenerationPaths GenerationPaths::Defaults()
{
    return {JoinPath(ProgramFolder(), QStringLiteral("xmas.xlt")), TemporaryFolder()};
}

struct GenerationRun::Impl {
    SpreadsheetProvider& spreadsheets;
    Platform& platform;
    const GiftList& lists;
    MainWindowPort& mainWindow;
    PreviewPort& preview;
    GenerationPaths paths;

    std::unique_ptr<SpreadsheetApp> mApp;
    SpreadsheetWorkbook* mWorkbook = nullptr;
    QString mPrintArea;

    void CreateSpreadsheetApp()
    {
        mApp = spreadsheets.createInstance();
        if (!mApp)
            throw noInstance();
    }

    void ReleaseSpreadsheetApp()
    {
        mWorkbook = nullptr;
        mApp.reset();
    }

    SpreadsheetApp& app()
    {
        if (!mApp)
            throw noInstance();
        return *mApp;
    }

    SpreadsheetWorkbook& workbook()
    {
        if (!mWorkbook)
            throw noWorkbook();
        return *mWorkbook;
    }

    // "vormel" and eight digits from 1 to 9, each drawn right after seeding from the clock.
    QString drawTemporaryName()
    {
        QString name = kTemporaryPrefix;
        for (int counter = 1; counter <= kNameDigits; ++counter) {
            platform.random.seed(platform.clock.secondsSinceMidnight());
            const int digit = int(platform.random.next() * 9) + 1;
            name += QString::number(digit);
        }
        return name;
    }

    void run();
    void abandon(std::unique_ptr<SpreadsheetApp>& second, const QString& writtenWorkbook, const QString& picturePath);
};

GenerationRun::GenerationRun(SpreadsheetProvider& spreadsheets, Platform& platform, const GiftList& lists,
                             MainWindowPort& mainWindow, PreviewPort& preview, GenerationPaths paths)
    : mImpl(new Impl{spreadsheets, platform, lists, mainWindow, preview, std::move(paths), {}, nullptr, {}})
{
}

GenerationRun::~GenerationRun() = default;

void GenerationRun::CheckSpreadsheetInstalled()
{
    std::unique_ptr<SpreadsheetApp> instance;
    try {
        instance = mImpl->spreadsheets.createInstance();
    } catch (...) {
    }
    if (!instance)
        mImpl->platform.messages.show(kNotInstalled, kProgramTitle, MessageButtons::Ok, MessageIcon::None);
}

bool GenerationRun::IsSpreadsheetRunning()
{
    try {
        std::unique_ptr<SpreadsheetApp> running = mImpl->spreadsheets.attachToRunning();
        return running && running->name() == kSpreadsheetAppName;
    } catch (...) {
        return false;
    }
}

bool GenerationRun::CancelForOpenSpreadsheet()
{
    if (!IsSpreadsheetRunning())
        return false;
    return !mImpl->platform.messages.askYesNo(kMayBeOpen);
}

void GenerationRun::GenerateReport0()
{
    mImpl->run();
}

void GenerationRun::Impl::run()
{
    // Said before any work: the run would only end in a report at the fill.
    if (const QStringList overflow = GiftSheetOverflow(lists); !overflow.isEmpty()) {
        platform.messages.warn(OverflowText(overflow) + QStringLiteral("\nNo workbook was made."));
        return;
    }
    GuardedProcedure guard(platform.messages, location::kGenerateReport);
    auto step = [&](int line, const std::function<void()>& action) { guard.step(line, action); };
    auto fatalStep = [&](int line, const std::function<void()>& action) {
        if (!guard.step(line, action))
            throw RunAborted{};
    };

    std::unique_ptr<SpreadsheetApp> second;
    SpreadsheetWorkbook* secondWorkbook = nullptr;
    QString path;
    // Set once this run writes at path, so only what it wrote is removed on the way out.
    QString written;
    const QString picturePath = JoinPath(paths.temporaryFolder, kPictureName);
    try {
        fatalStep(102, [&] { CreateSpreadsheetApp(); });
        step(104, [&] { app().setScreenUpdating(false); });
        step(106, [&] { app().setDisplayAlerts(false); });
        step(108, [&] { app().setEnableEvents(false); });
        step(110, [&] { app().setEnableCancelKey(0); });
        step(112, [&] { app().setCursor(2); });
        fatalStep(116, [&] { mWorkbook = &app().openWorkbook(paths.templatePath); });
        step(118, [&] { app().sheet(app().sheetCount()).setName(QStringLiteral("Xmas")); });
        SpreadsheetSheet* listSheet = nullptr;
        step(120, [&] {
            listSheet = &app().activeSheet();
            GiftSheet(app(), mPrintArea).FillGiftSheet(lists);
        });
        step(122, [&] { app().selectRange(QStringLiteral("B6")); });
        // The workbook opens on the sheet that holds the list, and the picture shows that sheet.
        step(124, [&] { (listSheet ? *listSheet : app().sheet(1)).select(); });
        step(126, [&] { app().setVisible(false); });
        step(128, [&] { app().setCursor(-4143); });
        step(130, [&] { app().setScreenUpdating(true); });
        step(132, [&] { app().setDisplayAlerts(true); });
        step(134, [&] { app().setEnableEvents(true); });
        step(136, [&] { app().setEnableCancelKey(1); });

        int draws = 0;
        bool taken = true;
        while (taken) {
            QString name;
            step(138, [&] { name = drawTemporaryName(); });
            step(150, [&] { path = JoinPath(paths.temporaryFolder, name + QStringLiteral(".xls")); });
            taken = guard.condition(152, [&] {
                if (++draws > kMaxNameDraws)
                    throw SpreadsheetError(QStringLiteral("No free name for the temporary workbook in %1.")
                                               .arg(paths.temporaryFolder));
                return FileExists(path);
            });
            if (taken && draws > kMaxNameDraws)
                throw RunAborted{};
            // Made at once, readable by the user alone: the shared temporary folder may hold a
            // file of that name an instant later, and the workbook saved over it keeps the mode.
            if (!taken && !path.isEmpty()) {
                if (ReserveNewFile(path))
                    written = path;
                else // taken meanwhile; an unwritable folder is for the save to report
                    taken = QFileInfo(path).exists() || QFileInfo(path).isSymLink();
            }
        }
        fatalStep(154, [&] {
            written = path;
            workbook().saveAs(path);
        });
        step(156, [&] { app().setDisplayAlerts(false); });
        step(158, [&] { workbook().close(); });
        step(160, [&] { app().quit(); });
        step(162, [&] { ReleaseSpreadsheetApp(); });
        fatalStep(164, [&] { second = OpenWorkbookInNewInstance(spreadsheets, path); });
        step(166, [&] { mainWindow.setPointer(Pointer::Busy); });
        step(168, [&] { secondWorkbook = &second->workbook(second->workbookCount()); });
        // A picture left by an earlier run must not stand in for this run's; the new one is
        // written over a file readable by the user alone, whose mode it keeps.
        DeleteFileQuietly(picturePath);
        ReserveNewFile(picturePath);
        std::shared_ptr<const ScalablePicture> drawing;
        step(170, [&] {
            if (!secondWorkbook)
                throw noWorkbook();
            if (SaveSheetPicture(*secondWorkbook, platform.clipboard, picturePath))
                drawing = platform.clipboard.drawing();
        });
        step(172, [&] { second->setDisplayAlerts(false); });
        step(174, [&] {
            if (!secondWorkbook)
                throw noWorkbook();
            secondWorkbook->close();
        });
        step(176, [&] { second->quit(); });
        step(178, [&] { mainWindow.setPointer(Pointer::Default); });
        step(180, [&] {
            QImage picture;
            if (!FileExists(picturePath) || !picture.load(picturePath))
                throw SpreadsheetError(QStringLiteral("The sheet picture %1 could not be loaded.").arg(picturePath));
            // The drawing goes with the picture only when it is the same picture.
            if (drawing && drawing->size() != picture.size())
                drawing.reset();
            preview.setPicture(picture, drawing);
        });
        step(182, [&] { preview.setExcelFile(path); });
        step(184, [&] { preview.showWindow(); });
        step(186, [&] { mainWindow.hideWindow(); });
        step(188, [&] { DeleteFileQuietly(picturePath); });
        second.reset();
    } catch (const RunAborted&) {
        abandon(second, written, picturePath);
    }
}

// After a failure that ends the run: no instance lives on, no temporary file stays, the main
// window stays as it is with the default pointer.
void GenerationRun::Impl::abandon(std::unique_ptr<SpreadsheetApp>& second, const QString& writtenWorkbook,
                                  const QString& picturePath)
{
    for (std::unique_ptr<SpreadsheetApp>* instance : {&mApp, &second}) {
        if (!*instance)
            continue;
        try {
            (*instance)->quit();
        } catch (...) {
        }
        instance->reset();
    }
    mWorkbook = nullptr;
    // The path was free when drawn and this run has saved there, so what stands there is its own.
    if (!writtenWorkbook.isEmpty())
        DeleteFileQuietly(writtenWorkbook);
    DeleteFileQuietly(picturePath);
    try {
        mainWindow.setPointer(Pointer::Default);
    } catch (...) {
    }
}

} // namespace quorvel
