/*
 * Builds the shared set of exported workbooks once per test program. The sample gift lists go from
 * JSON into a GiftList. Each of the four templates is opened in the embedded engine, filled by
 * GiftSheet, saved as .xls and exported as .xlsx and .pdf into one temporary folder. Make keeps
 * the folder, the results and the failures per template in a function-local static, so every
 * accessor and each parameterized test sees the same files and the export runs only on first use.
 * A template that throws is recorded by name and the others go on.
 */
#include "ExportedFiles.h"

#include "generate/GiftSheet.h"
#include "giftlist/GiftListJson.h"
#include "platform/Clipboard.h"
#include "tests/engine/WorkbookOracles.h"
#include "engine/EmbeddedSpreadsheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace quorvel::test {

namespace {

QJsonObject Person(const char* name, const char* likes, const char* present, const QString& cost)
{
    return QJsonObject{{"Name", name}, {"Likes", likes}, {"Present", present}, {"Cost", cost}, {"Email", ""}};
}

// The category totals follow from these costs: Family 89 + 30 + 1250.50 = 1369.50, Relatives 1 + 2
// + ... + 22 = 253 (the renamed first cousin keeps cost 1), Friends 5, and the one empty cost of
// Knowable people gives 0, matching kSampleTotals.
QByteArray SampleListsJson()
{
    QJsonArray relatives;
    for (int i = 1; i <= 22; ++i)
        relatives.append(Person("Cousin", "", "", QString::number(i)));
    relatives[0] = Person("Cousin Abigail", "puzzles", "Jigsaw", QStringLiteral("1"));
    const QJsonObject lists{
        {"Family", QJsonArray{Person("Mom", "gardening", "Walking Shoes", "$89"), Person("Dad", "golf", "Balls", "30"),
                              Person("Ann", "books", "Novel", "$1,250.50")}},
        {"Relatives", relatives},
        {"Friends", QJsonArray{Person("Bob", "tea", "Teapot", "$5")}},
        {"Knowable people", QJsonArray{Person("Eve", "", "Card", "")}},
    };
    return QJsonDocument(lists).toJson();
}

struct Made {
    QTemporaryDir folder;
    QMap<QString, ExportedWorkbook> workbooks;
    QMap<QString, QString> failures;
};

Made& Make()
{
    static Made made = [] {
        Made m;
        // Setting QUORVEL_KEEP_WORKBOOKS to any non-empty value keeps the folder and its files
        // after the run for inspection.
        m.folder.setAutoRemove(qEnvironmentVariableIsEmpty("QUORVEL_KEEP_WORKBOOKS"));
        const auto& t = Templates();
        const QMap<QString, QString> templates{
            {"xlwt", t.xlwt}, {"gnumeric", t.gnumeric}, {"libreoffice", t.libreOffice}, {"xmas", t.xmas}};
        GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
        const GiftLists parsed = GiftListsFromJson(SampleListsJson());
        for (GiftCategory category : kGiftCategories)
            lists.replaceEntries(category, parsed[CategoryIndex(category)]);
        PrivateClipboard clipboard;
        workbook::EmbeddedSpreadsheetProvider spreadsheets(clipboard);
        for (auto it = templates.begin(); it != templates.end(); ++it) {
            ExportedWorkbook w;
            w.xls = m.folder.filePath(it.key() + QStringLiteral(".xls"));
            w.xlsx = m.folder.filePath(it.key() + QStringLiteral(".xlsx"));
            w.pdf = m.folder.filePath(it.key() + QStringLiteral(".pdf"));
            try {
                // The run's steps, with the gift sheet (the last) active as in our own template.
                auto app = spreadsheets.createInstance();
                SpreadsheetWorkbook& book = app->openWorkbook(it.value());
                // sheet(sheetCount()) addresses the last sheet, so sheet numbers here count from
                // 1.
                app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
                app->sheet(app->sheetCount()).select();
                QString printArea;
                GiftSheet(*app, printArea).FillGiftSheet(lists);
                app->selectRange(QStringLiteral("B6"));
                book.saveAs(w.xls);
                // Only the .xlsx export's list of losses is kept, joined one per line; the PDF
                // export's result is not stored.
                w.warnings = book.exportAs(w.xlsx, WorkbookFormat::Xlsx).join(QLatin1Char('\n'));
                book.exportAs(w.pdf, WorkbookFormat::Pdf);
                app->quit();
                m.workbooks[it.key()] = w;
            } catch (...) {
                // Catching everything lets the remaining templates still be exported;
                // ExportedTemplateTest::SetUp later fails with this recorded description.
                m.failures[it.key()] = DescribeFailure(std::current_exception());
            }
        }
        return m;
    }();
    return made;
}

} // namespace

const QMap<QString, ExportedWorkbook>& ExportedWorkbooks()
{
    return Make().workbooks;
}

const QMap<QString, QString>& ExportFailures()
{
    return Make().failures;
}

void ExportedTemplateTest::SetUp()
{
    const QString name = QString::fromStdString(GetParam());
    ASSERT_TRUE(ExportFailures().value(name).isEmpty()) << ExportFailures().value(name).toStdString();
    workbook = ExportedWorkbooks().value(name);
}

QString ExportFolder()
{
    return Make().folder.path();
}

QString ToolOutput(const QString& program, const QStringList& arguments, int* exitCode)
{
    QString output;
    const int code = RunProgram(program, arguments, &output);
    if (exitCode)
        *exitCode = code;
    return output;
}

} // namespace quorvel::test
