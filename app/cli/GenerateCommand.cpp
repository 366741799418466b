#include "GenerateCommand.h"

#include "generate/GiftSheet.h"
#include "generate/SheetPicture.h"
#include "giftlist/GiftListJson.h"
#include "giftlist/GiftListStorage.h"
#include "platform/Files.h"
#include "platform/RegularFile.h"

namespace quorvel {

namespace {

// A list file of ours is a few kilobytes; this bounds what a wrong file can cost.
constexpr qint64 kMaxListFile = qint64(64) * 1024 * 1024;

void readLists(const GenerateOptions& options, SettingsStore& store, GiftList& lists)
{
    if (options.listPath.isEmpty()) {
        LoadGiftList(lists, store);
        return;
    }
    QByteArray json;
    if (const QString problem = ReadRegularFile(options.listPath, json, kMaxListFile); !problem.isEmpty())
        throw UserFacingError(problem);
    const GiftLists parsed = GiftListsFromJson(json);
    for (GiftCategory category : kGiftCategories)
        lists.replaceEntries(category, parsed[CategoryIndex(category)]);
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

} // namespace

int GenerateCommand(const GenerateOptions& options, SpreadsheetProvider& spreadsheets, Clipboard& clipboard,
                    SettingsStore& store, QTextStream& err, FileService& files)
{
    if (options.outputPath.isEmpty()) {
        err << "generate needs --output OUT.xls\n";
        return 2;
    }
    const QString templatePath =
        options.templatePath.isEmpty() ? JoinPath(ProgramFolder(), QStringLiteral("xmas.xlt")) : options.templatePath;
    std::unique_ptr<SpreadsheetApp> app;
    try {
        checkReplaceable(options.outputPath);
        if (!options.picturePath.isEmpty())
            checkReplaceable(options.picturePath);
        GiftList lists;
        readLists(options, store, lists);
        app = spreadsheets.createInstance();
        SpreadsheetWorkbook& workbook = app->openWorkbook(templatePath);
        app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
        QString printArea;
        GiftSheet(*app, printArea).FillGiftSheet(lists);
        app->selectRange(QStringLiteral("B6"));
        app->sheet(1).select();
        // The picture first: when it cannot be made, the old workbook stays. Each file is written
        // beside its target and renamed into place, so a run stopped at any moment leaves the old
        // file or the new one whole.
        if (!options.picturePath.isEmpty()
            && !SaveSheetPicture(workbook, clipboard, options.picturePath, files))
            throw UserFacingError(QStringLiteral("The sheet has no picture: its used range ends in row 1."));
        workbook.saveAs(options.outputPath);
        workbook.close();
        quitQuietly(app);
        return 0;
    } catch (...) {
        quitQuietly(app);
        err << "Cannot generate " << options.outputPath << ": " << DescribeFailure(std::current_exception()) << "\n";
        return 1;
    }
}

} // namespace quorvel
