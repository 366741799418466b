// Fills templates written by three different programs through the spreadsheet interface, as
// the generation run does, and asks real readers what they find in the saved workbooks.

#include "WorkbookOracles.h"

#include "generate/GiftSheet.h"
#include "biff/CompoundFile.h"
#include "engine/EmbeddedSpreadsheet.h"
#include "biff/Records.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace quorvel::workbook {
namespace {

using test::Templates;

QString TemplateOf(const QString& writer)
{
    const auto& t = Templates();
    const QMap<QString, QString> templates{{"xlwt", t.xlwt}, {"gnumeric", t.gnumeric},
                                           {"libreoffice", t.libreOffice}, {"xmas", t.xmas}};
    // An unknown writer name gives an empty path, as QMap::value does for a missing key.
    return templates.value(writer);
}

std::vector<Record> StreamRecords(const QString& path)
{
    // Only the compound file's workbook stream is split into records.
    return SplitRecords(ReadCompoundFile(path).workbook);
}

std::vector<std::vector<std::uint8_t>> FontBodies(const std::vector<Record>& records)
{
    std::vector<std::vector<std::uint8_t>> fonts;
    // Font records are collected in stream order, so comparing two lists also checks their count
    // and order.
    for (const Record& r : records)
        if (r.id == rec::Font)
            fonts.push_back(r.body);
    return fonts;
}

void FillSampleLists(GiftList& lists)
{
    // Family fills columns A to E from row 3, so the costs land in D3:D5 as 89, 30 and 1250.5, for
    // a D25 total of 1369.5.
    lists.replaceEntries(GiftCategory::Family,
                         {{"Mom", "gardening, homemade crafts", "Ryka Walking Shoes", "$89", ""},
                          {"Dad", "golf", "Balls", "30", "dad@example.com"},
                          {"Ann", "books", "Novel", "$1,250.50", "ann@example.org"}});
    std::vector<GiftEntry> relatives;
    // Cousin i costs i. The tests expect "Cousin 22" in F24 and a total of 253, which is 1 + 2 +
    // ... + 22.
    for (int i = 1; i <= GiftList::kMaxEntries; ++i)
        relatives.push_back({QStringLiteral("Cousin %1").arg(i), "", "", QString::number(i), ""});
    lists.replaceEntries(GiftCategory::Relatives, relatives);
    // Friends fill K to O: "10%" becomes 0.1 in L3, "1,250" becomes 1250 in M3, and "=R3C4*2" is
    // D3 * 2 = 178 in O3.
    lists.replaceEntries(GiftCategory::Friends, {{"Bob", "10%", "1,250", "$5", "=R3C4*2"}});
    // T3 adds D3:D5: 89 + 30 + 1250.5 = 1369.5.
    lists.replaceEntries(GiftCategory::KnowablePeople, {{"Eve", "tea", "Teapot", "", "=SUM(R3C4:R5C4)"}});
}

// Every template filled once; the readers then run over all of them together.
class TemplateFillTest : public ::testing::TestWithParam<std::string> {
public:
    // Every template is filled and saved once for the whole suite. Static members point at heap
    // objects that TearDownTestSuite frees.
    static void SetUpTestSuite()
    {
        sOut = new QTemporaryDir;
        // Keeps the saved workbooks for a look by hand.
        sOut->setAutoRemove(qEnvironmentVariableIsEmpty("QUORVEL_KEEP_WORKBOOKS"));
        QMap<QString, QString> templates;
        for (const char* writer : {"xlwt", "gnumeric", "libreoffice", "xmas"})
            templates[writer] = TemplateOf(writer);
        sSaved = new QMap<QString, QString>;
        sFailures = new QMap<QString, QString>;
        PrivateClipboard clipboard;
        EmbeddedSpreadsheetProvider provider(clipboard);
        GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
        FillSampleLists(lists);
        // Each template runs in its own try, so one that throws stores its message in sFailures
        // and the rest still get saved. SetUp then fails only that writer's tests.
        for (auto it = templates.begin(); it != templates.end(); ++it) {
            const QString target = sOut->filePath(it.key() + QStringLiteral(".xls"));
            try {
                auto app = provider.createInstance();
                app->openWorkbook(it.value());
                // The last sheet is renamed Xmas before filling; LibreOffice's print range check
                // looks for that name.
                app->sheet(app->sheetCount()).setName(QStringLiteral("Xmas"));
                app->sheet(app->sheetCount()).select();
                QString printArea;
                GiftSheet(*app, printArea).FillGiftSheet(lists);
                // B6 is selected and then the first sheet, so the save records B6 as the active
                // cell and only sheet 0 as selected.
                app->selectRange(QStringLiteral("B6"));
                app->sheet(1).select();
                app->workbook(app->workbookCount()).saveAs(target);
                app->quit();
                (*sSaved)[it.key()] = target;
            } catch (const std::exception& e) {
                (*sFailures)[it.key()] = QString::fromUtf8(e.what());
            }
        }
        // One DumpWorkbooks call reads all saved files together. A template that failed has no
        // entry in sSaved, so it is left out.
        sDump = new QJsonObject(test::DumpWorkbooks(sSaved->values()));
    }
    static void TearDownTestSuite()
    {
        delete sDump;
        delete sFlat;
        // sFlat is set back to null because LibreOfficeReadsValuesAndPageSetup creates it only
        // while it is null.
        sFlat = nullptr;
        delete sSaved;
        delete sFailures;
        delete sOut;
    }

protected:
    void SetUp() override
    {
        const QString writer = QString::fromStdString(GetParam());
        // An assertion in SetUp ends the test before its body runs, so a failed fill is reported
        // once, with its message.
        ASSERT_FALSE(sFailures->contains(writer)) << sFailures->value(writer).toStdString();
        path = sSaved->value(writer);
        const QJsonObject dump = (*sDump)[path].toObject();
        ASSERT_FALSE(dump.isEmpty()) << "xlrd gave nothing for " << path.toStdString();
        ASSERT_FALSE(dump.contains("error")) << dump["error"].toString().toStdString();
        book = dump;
        const QJsonArray sheets = book["sheets"].toArray();
        ASSERT_FALSE(sheets.isEmpty());
        xmas = sheets.last().toObject();
        // xmasIndex counts from 0 in the dump, and a sheet's Print_Area name stores its sheet in
        // scope under that index.
        xmasIndex = int(sheets.size()) - 1;
        cells = xmas["cells"].toObject();
    }

    // A cell missing from the dump gives an empty object, so number() returns 0 and type() an
    // empty string.
    QJsonObject cell(const char* address) const { return cells[address].toObject(); }
    double number(const char* address) const { return cell(address)["value"].toDouble(); }
    QString type(const char* address) const { return cell(address)["type"].toString(); }

    static QTemporaryDir* sOut;
    static QMap<QString, QString>* sSaved;
    static QMap<QString, QString>* sFailures;
    static QJsonObject* sDump;
    // Filled lazily by the LibreOffice test and null until then.
    static QMap<QString, QString>* sFlat;

    QString path;
    QJsonObject book;
    QJsonObject xmas;
    QJsonObject cells;
    int xmasIndex = 0;
};

QTemporaryDir* TemplateFillTest::sOut = nullptr;
QMap<QString, QString>* TemplateFillTest::sSaved = nullptr;
QMap<QString, QString>* TemplateFillTest::sFailures = nullptr;
QJsonObject* TemplateFillTest::sDump = nullptr;
QMap<QString, QString>* TemplateFillTest::sFlat = nullptr;

TEST_P(TemplateFillTest, XlrdReadsTheTypedCellsAsValues)
{
    EXPECT_EQ(xmas["name"].toString(), "Xmas");
    EXPECT_EQ(cell("A3")["value"].toString(), "Mom");
    EXPECT_EQ(cell("B3")["value"].toString(), "gardening, homemade crafts");
    EXPECT_EQ(type("D3"), "number");
    EXPECT_DOUBLE_EQ(number("D3"), 89);
    EXPECT_TRUE(type("E3") == "empty" || type("E3") == "blank") << type("E3").toStdString();
    EXPECT_DOUBLE_EQ(number("D4"), 30);
    EXPECT_DOUBLE_EQ(number("D5"), 1250.5);
    EXPECT_EQ(cell("F24")["value"].toString(), "Cousin 22");
    EXPECT_DOUBLE_EQ(number("I24"), 22);
    EXPECT_EQ(type("L3"), "number");
    EXPECT_DOUBLE_EQ(number("L3"), 0.1);
    EXPECT_DOUBLE_EQ(number("M3"), 1250);
    EXPECT_EQ(type("O3"), "number");
    EXPECT_EQ(type("T3"), "number");
}

TEST_P(TemplateFillTest, TypedFormulasCarryTheirComputedValues)
{
    EXPECT_DOUBLE_EQ(number("O3"), 178);
    EXPECT_DOUBLE_EQ(number("T3"), 1369.5);
}

TEST_P(TemplateFillTest, TypedAmountsTakeAMatchingNumberFormat)
{
    EXPECT_TRUE(cell("D3")["format"].toString().contains('$')) << cell("D3")["format"].toString().toStdString();
    // Cells formatted General take the format the typing implies; formatted cells keep theirs.
    EXPECT_EQ(cell("L3")["format"].toString(), "0%");
    EXPECT_EQ(cell("M3")["format"].toString(), "#,##0");
    EXPECT_EQ(cell("N3")["format"].toString(), cell("N4")["format"].toString());
}

TEST_P(TemplateFillTest, TemplateTotalsAreRecalculated)
{
    EXPECT_DOUBLE_EQ(number("D25"), 1369.5);
    EXPECT_DOUBLE_EQ(number("I25"), 253);
    EXPECT_DOUBLE_EQ(number("N25"), 5);
}

TEST_P(TemplateFillTest, OneCellMergesLeaveNoMergedAreasAndWrapIsOff)
{
    for (const QJsonValue& merged : xmas["merged"].toArray()) {
        const QJsonArray m = merged.toArray(); // rlo, rhi (exclusive), clo, chi (exclusive)
        // A span of 1 in both rows and columns would be a merge of a single cell.
        EXPECT_FALSE(m[1].toInt() - m[0].toInt() == 1 && m[3].toInt() - m[2].toInt() == 1) << "one-cell merge";
        // Merged areas may start only in the first two rows, 0 and 1, above the written rows.
        EXPECT_LT(m[0].toInt(), 2) << "a merged area among the written rows";
    }
    for (const char* address : {"A3", "B3", "C3", "D3", "E3", "N3", "T3"})
        EXPECT_FALSE(cell(address)["wrap"].toBool()) << address;
    EXPECT_EQ(book["duplicate_cell_formats"].toInt(), 0);
}

TEST_P(TemplateFillTest, PageIsSetUpForOneLandscapeA4Page)
{
    const QJsonObject page = xmas["page"].toObject();
    EXPECT_DOUBLE_EQ(page["left"].toDouble(), 0.7);
    EXPECT_DOUBLE_EQ(page["right"].toDouble(), 0.7);
    EXPECT_DOUBLE_EQ(page["top"].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(page["bottom"].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(page["header"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(page["footer"].toDouble(), 0);
    EXPECT_TRUE(page["landscape"].toBool());
    EXPECT_FALSE(page["no_printer_data"].toBool());
    EXPECT_FALSE(page["print_notes"].toBool());
    EXPECT_EQ(page["paper"].toInt(), 9);
    EXPECT_TRUE(page["fit"].toBool());
    EXPECT_EQ(page["fit_width"].toInt(), 1);
    EXPECT_EQ(page["fit_height"].toInt(), 1);

    bool found = false;
    for (const QJsonValue& v : book["names"].toArray()) {
        const QJsonObject name = v.toObject();
        if (name["name"].toString() == "Print_Area" && name["scope"].toInt() == xmasIndex) {
            found = true;
            // The area is rows 0 to 24 and columns 0 to 19, both inclusive: A1:T25, the same range
            // LibreOffice is expected to show.
            EXPECT_EQ(name["area"].toArray(), QJsonArray({0, 24, 0, 19}));
        }
    }
    EXPECT_TRUE(found) << "no print area on the sheet";
}

TEST_P(TemplateFillTest, SavedWithTheFirstSheetActiveAndB6Selected)
{
    // Counted from 0, row 5 and column 1 are B6.
    EXPECT_EQ(xmas["page"].toObject()["active_cell"].toArray(), QJsonArray({5, 1}));
    const QJsonArray sheets = book["sheets"].toArray();
    // Only sheet 0 may be selected after the save.
    for (qsizetype i = 0; i < sheets.size(); ++i)
        EXPECT_EQ(sheets[i].toObject()["selected"].toBool(), i == 0) << "sheet " << i;
}

TEST_P(TemplateFillTest, FontsAreWrittenBackBitForBit)
{
    // The saved file's fonts must equal the template's own, byte for byte and in the same order.
    EXPECT_EQ(FontBodies(StreamRecords(path)), FontBodies(StreamRecords(TemplateOf(QString::fromStdString(GetParam())))));
}

TEST_P(TemplateFillTest, EachSheetHasOneSelectionPerPaneAfterItsWindowSettings)
{
    int sheet = -1;
    bool windowSeen = false;
    std::set<int> panes;
    for (const Record& r : StreamRecords(path)) {
        // Each BOF starts a new substream. Substream 0 is the workbook globals, so the number is
        // one past the sheet's index.
        if (r.id == rec::Bof) {
            ++sheet;
            windowSeen = false;
            panes.clear();
        } else if (r.id == rec::Window2) {
            windowSeen = true;
        } else if (r.id == rec::Selection && !r.body.empty()) {
            EXPECT_TRUE(windowSeen) << "SELECTION before WINDOW2 in substream " << sheet;
            // The first byte of a SELECTION body is the pane. insert() returns false in .second
            // when that pane was already selected in this substream.
            EXPECT_TRUE(panes.insert(r.body[0]).second) << "second SELECTION of pane " << int(r.body[0])
                                                        << " in substream " << sheet;
        }
    }
}

TEST_P(TemplateFillTest, StreamOffsetsAreSound)
{
    EXPECT_EQ(book["problems"].toArray(), QJsonArray());
}

TEST_P(TemplateFillTest, LibreOfficeReadsValuesAndPageSetup)
{
    // One LibreOffice run reads all the saved files, the first time it is asked.
    if (!sFlat)
        sFlat = new QMap<QString, QString>(test::LibreOfficeFlatXml(sSaved->values(), sOut->filePath("flat")));
    const QString xml = sFlat->value(path);
    ASSERT_FALSE(xml.isEmpty()) << "LibreOffice did not read the file";
    // Two spellings of the same range A1:T25 are accepted: with and without the sheet name on its
    // end.
    EXPECT_TRUE(xml.contains("table:print-ranges=\"Xmas.A1:Xmas.T25\"") || xml.contains("table:print-ranges=\"Xmas.A1:.T25\""))
        << "print range missing";
    EXPECT_TRUE(xml.contains("style:print-orientation=\"landscape\""));
    EXPECT_TRUE(xml.contains("style:scale-to-X=\"1\"") && xml.contains("style:scale-to-Y=\"1\""));
    // A4 across: 29.7 cm wide.
    EXPECT_TRUE(xml.contains("fo:page-width=\"29.7cm\"") || xml.contains("fo:page-width=\"11.6929in\""));
    EXPECT_TRUE(xml.contains("fo:margin-left=\"0.7in\"") && xml.contains("fo:margin-right=\"0.7in\""));
    EXPECT_TRUE(xml.contains("office:value=\"1369.5\""));
    EXPECT_TRUE(xml.contains("<text:p>Mom</text:p>"));
}

TEST_P(TemplateFillTest, GnumericReadsTheFileWithoutComplaint)
{
    QString messages;
    const QString csv = test::GnumericCsv(path, sOut->filePath("csv"), &messages);
    ASSERT_FALSE(csv.isEmpty()) << messages.toStdString();
    EXPECT_FALSE(messages.contains("corrupt", Qt::CaseInsensitive)) << messages.toStdString();
}

// The name generator uses each writer name as the name of its instance.
INSTANTIATE_TEST_SUITE_P(Writers, TemplateFillTest, ::testing::Values("xlwt", "gnumeric", "libreoffice", "xmas"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace quorvel::workbook
