#include "GenerateCommand.h"

#include "generate/GiftSheet.h"
#include "generate/SheetPicture.h"
#include "generate/WorkbookExport.h"
#include "giftlist/GiftListJson.h"
#include "giftlist/GiftListStorage.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvel {

namespace {

void readLists(const GenerateOptions& options, SettingsStore& store, GiftList& lists)
{
    if (options.listPath.isEmpty()) {
        LoadGiftList(lists, store);
        return;
    }
    QFile file(options.listPath);
    if (!file.open(QIODevice::ReadOnly))
        throw UserFacingError(QStringLiteral("Cannot read %1: %2").arg(options.listPath, file.errorString()));
    const GiftLists parsed = GiftListsFromJson(file.readAll());
    for (GiftCategory category : kGiftCategories)
        lists.replaceEntries(category, parsed[CategoryIndex(category)]);
}

// A name beside the target, so the finished file can be renamed into place.
QString partialPath(const QString& target, WorkbookFormat format)
{
    const QFileInfo info(target);
    for (int i = 0;; ++i) {
        const QString candidate = info.absoluteDir().filePath(
            QStringLiteral(".%1.%2.part.%3").arg(info.fileName()).arg(i).arg(FormatName(format)));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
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
                    SettingsStore& store, QTextStream& err)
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
    // The .xls workbook is always made: the picture is taken from it, the other formats from
    // the same workbook.
    const QString partial = partialPath(options.outputPath, WorkbookFormat::Xls);
    const QString exported = *format == WorkbookFormat::Xls ? partial : partialPath(options.outputPath, *format);
    QStringList losses;
    std::unique_ptr<SpreadsheetApp> app;
    std::unique_ptr<SpreadsheetApp> second;
    try {
        GiftList lists;
        readLists(options, store, lists);
        app = spreadsheets.createInstance();
        SpreadsheetWorkbook& workbook = app->openWorkbook(templatePath);
        app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
        QString printArea;
        GiftSheet(*app, printArea).FillGiftSheet(lists);
        app->selectRange(QStringLiteral("B6"));
        app->sheet(1).select();
        workbook.saveAs(partial);
        if (*format != WorkbookFormat::Xls)
            losses = workbook.exportAs(exported, *format);
        workbook.close();
        quitQuietly(app);
        if (!options.picturePath.isEmpty()) {
            second = OpenWorkbookInNewInstance(spreadsheets, partial);
            if (!SaveSheetPicture(second->workbook(second->workbookCount()), clipboard, options.picturePath))
                throw UserFacingError(QStringLiteral("The sheet has no picture: its used range ends in row 1."));
            quitQuietly(second);
        }
        if (std::rename(QFile::encodeName(exported).constData(), QFile::encodeName(options.outputPath).constData()) != 0)
            throw UserFacingError(QStringLiteral("Cannot write %1: %2")
                                      .arg(options.outputPath, QString::fromLocal8Bit(std::strerror(errno))));
        if (exported != partial)
            DeleteFileQuietly(partial);
        if (!losses.isEmpty())
            err << "Warning: " << LossesWarning(options.outputPath, losses) << "\n";
        return 0;
    } catch (...) {
        quitQuietly(app);
        quitQuietly(second);
        DeleteFileQuietly(partial);
        DeleteFileQuietly(exported);
        err << "Cannot generate " << options.outputPath << ": " << DescribeFailure(std::current_exception()) << "\n";
        return 1;
    }
}

} // namespace quorvel
