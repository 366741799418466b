#include "GenerateCommand.h"

#include "StoredLists.h"
#include "generate/GiftSheet.h"
#include "generate/SheetPicture.h"
#include "generate/WorkbookExport.h"
#include "giftlist/GiftListJson.h"
#include "giftlist/ShoppingList.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/RegularFile.h"

#include <optional>

namespace quorvel {

namespace {

// A list file of ours is a few kilobytes; this bounds what a wrong file can cost.
constexpr qint64 kMaxListFile = qint64(64) * 1024 * 1024;

void readLists(const GenerateOptions& options, SettingsStore& store, GiftList& lists)
{
    if (options.listPath.isEmpty()) {
        ReadStoredList(store, lists);
        return;
    }
    QByteArray json;
    if (const QString problem = ReadRegularFile(options.listPath, json, kMaxListFile); !problem.isEmpty())
        throw UserFacingError(problem);
    const GiftLists parsed = GiftListsFromJson(json);
    for (GiftCategory category : kGiftCategories)
        lists.replaceEntries(category, parsed[size_t(CategoryIndex(category))]);
}

// An output that exists must be a regular file (or a link to one): refused before any work.
void checkReplaceable(const QString& path)
{
    if (const QString problem = NotRegularFileProblem(path); !problem.isEmpty())
        throw UserFacingError(problem);
}

void quitQuietly(std::unique_ptr<SpreadsheetApp>& app)
{
    if (!app)
        return;
    try {
        app->quit();
    } catch (...) {
    }
    app.reset();
}

StagedFile stagedPicture(SpreadsheetWorkbook& workbook, Clipboard& clipboard, const QString& path, FileService& files)
{
    const std::optional<QByteArray> bytes = SheetPictureBytes(workbook, clipboard, path);
    if (!bytes)
        throw UserFacingError(QStringLiteral("The sheet has no picture: its used range ends in row 1."));
    StagedFile staged = StageFileAtomically(path, *bytes, files);
    if (!staged.staged())
        throw UserFacingError(staged.staged().error);
    return staged;
}

// The format the options ask for; nullopt after telling why none fits.
std::optional<WorkbookFormat> chosenFormat(const GenerateOptions& options, QTextStream& err)
{
    if (!options.format.isEmpty()) {
        const auto named = FormatFromName(options.format);
        if (!named)
            err << "Unknown format \"" << options.format << "\": use --format xls, xlsx or pdf.\n";
        return named;
    }
    const auto byExtension = FormatFromPath(options.outputPath);
    if (!byExtension)
        err << "Cannot tell the format of " << options.outputPath
            << " from its extension: name it .xls, .xlsx or .pdf, or add --format xls|xlsx|pdf.\n";
    return byExtension;
}

} // namespace

int GenerateCommand(const GenerateOptions& options, SpreadsheetProvider& spreadsheets, Clipboard& clipboard,
                    SettingsStore& store, QTextStream& err, FileService& files)
{
    if (options.outputPath.isEmpty()) {
        err << "generate needs --output OUT.xls, OUT.xlsx or OUT.pdf\n";
        return 2;
    }
    const QString templatePath =
        options.templatePath.isEmpty() ? JoinPath(ProgramFolder(), QStringLiteral("xmas.xlt")) : options.templatePath;
    const std::optional<WorkbookFormat> format = chosenFormat(options, err);
    if (!format)
        return 2;
    std::unique_ptr<SpreadsheetApp> app;
    try {
        checkReplaceable(options.outputPath);
        if (!options.picturePath.isEmpty())
            checkReplaceable(options.picturePath);
        GiftList lists;
        readLists(options, store, lists);
        if (options.leftToBuy)
            KeepLeftToBuy(lists);
        app = spreadsheets.createInstance();
        SpreadsheetWorkbook& workbook = app->openWorkbook(templatePath);
        app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
        QString printArea;
        SpreadsheetSheet& listSheet = app->activeSheet();
        GiftSheet(*app, printArea).FillGiftSheet(lists);
        app->selectRange(QStringLiteral("B6"));
        // Every output shows the sheet that holds the list.
        listSheet.select();
        // Both files are written beside their targets before either replaces its old file: the
        // picture is staged, the workbook put in place, then the picture. A run stopped at any
        // moment leaves each old file or its new one whole.
        std::optional<StagedFile> picture;
        if (!options.picturePath.isEmpty())
            picture.emplace(stagedPicture(workbook, clipboard, options.picturePath, files));
        const QStringList losses = workbook.exportAs(options.outputPath, *format);
        workbook.close();
        quitQuietly(app);
        if (!losses.isEmpty())
            err << "Warning: " << LossesWarning(options.outputPath, losses) << "\n";
        if (picture) {
            if (const FileWriteResult placed = picture->putInPlace(); !placed) {
                err << options.outputPath << " was written, but the picture was not: " << placed.error << "\n";
                return 1;
            }
        }
        return 0;
    } catch (...) {
        quitQuietly(app);
        err << "Cannot generate " << options.outputPath << ": " << DescribeFailure(std::current_exception()) << "\n";
        return 1;
    }
}

} // namespace quorvel
