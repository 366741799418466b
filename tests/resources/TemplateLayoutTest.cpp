// The gift sheet template as python3-xlrd reads it: the layout the generation run relies on.
#include "tests/support/TestFolders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel::test;

namespace {

struct Block {
    const char* title;
    char firstColumn;
};
constexpr Block kBlocks[] = {{"Family", 'A'}, {"Relatives", 'F'}, {"Friends", 'K'}, {"Knowable people", 'P'}};
constexpr const char* kHeadings[] = {"Name", "Likes", "Present", "Cost", "Email"};
constexpr int kCostOffset = 3;

QString cellName(char column, int row)
{
    return QStringLiteral("%1%2").arg(QChar(column)).arg(row);
}

class TemplateLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QProcess python;
        python.start(SystemPython(), {SourceDir() + "/tests/resources/describe_workbook.py",
                                      SourceDir() + "/resources/xmas.xlt"});
        ASSERT_TRUE(python.waitForFinished(30000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        sheet = new QJsonObject(QJsonDocument::fromJson(python.readAllStandardOutput()).object());
    }
    static void TearDownTestSuite()
    {
        delete sheet;
        sheet = nullptr;
    }
    static QJsonObject cell(const QString& name) { return (*sheet)["cells"].toObject()[name].toObject(); }

    static QJsonObject* sheet;
};
QJsonObject* TemplateLayout::sheet = nullptr;

TEST_F(TemplateLayout, HasOneSheetOfTwentyFiveRowsAndTwentyColumns)
{
    EXPECT_EQ((*sheet)["sheets"].toArray(), QJsonArray{"Xmas"});
    EXPECT_EQ((*sheet)["rows"].toInt(), 25);
    EXPECT_EQ((*sheet)["columns"].toInt(), 20);
}

TEST_F(TemplateLayout, TitlesAreMergedOverTheirBlocks)
{
    QJsonArray expected;
    for (const Block& block : kBlocks) {
        const int first = block.firstColumn - 'A';
        expected.append(QJsonArray{0, 1, first, first + 5});
        const QJsonObject title = cell(cellName(block.firstColumn, 1));
        EXPECT_EQ(title["type"].toString(), "text");
        EXPECT_EQ(title["value"].toString(), block.title);
        EXPECT_TRUE(title["bold"].toBool()) << block.title;
    }
    EXPECT_EQ((*sheet)["merged"].toArray(), expected);
}

TEST_F(TemplateLayout, EveryBlockHasItsFiveHeadings)
{
    for (const Block& block : kBlocks)
        for (int field = 0; field < 5; ++field)
            EXPECT_EQ(cell(cellName(char(block.firstColumn + field), 2))["value"].toString(), kHeadings[field])
                << block.title << " " << field;
}

TEST_F(TemplateLayout, EntryRowsAreEmptyBorderedAndTypeable)
{
    for (const Block& block : kBlocks) {
        for (int row = 3; row <= 24; ++row) {
            for (int field = 0; field < 5; ++field) {
                const QString name = cellName(char(block.firstColumn + field), row);
                const QJsonObject entry = cell(name);
                EXPECT_EQ(entry["type"].toString(), "blank") << name.toStdString();
                for (const QJsonValue& border : entry["borders"].toArray())
                    EXPECT_NE(border.toInt(), 0) << name.toStdString() << " has a side without a border";
                // A text format would keep a typed cost as text; only the cost column has a number format.
                const QString format = entry["format"].toString();
                if (field == kCostOffset) {
                    EXPECT_TRUE(format.contains('$') && format.contains("0.00")) << name.toStdString() << " " << format.toStdString();
                } else {
                    EXPECT_EQ(format, "General") << name.toStdString();
                }
            }
        }
    }
}

TEST_F(TemplateLayout, RowTwentyFiveTotalsEachCostColumn)
{
    const QJsonObject formulas = (*sheet)["formulas"].toObject();
    EXPECT_EQ(formulas.size(), 4);
    for (const Block& block : kBlocks) {
        const char cost = char(block.firstColumn + kCostOffset);
        const QString total = cellName(cost, 25);
        EXPECT_EQ(formulas[total].toString(),
                  QStringLiteral("SUM(%1:%2)").arg(cellName(cost, 3), cellName(cost, 24)));
        const QJsonObject value = cell(total);
        EXPECT_EQ(value["type"].toString(), "number") << "cached result of " << total.toStdString();
        EXPECT_EQ(value["value"].toDouble(), 0.0);
        EXPECT_TRUE(value["format"].toString().contains('$'));
        EXPECT_EQ(cell(cellName(char(cost - 1), 25))["value"].toString(), "Total");
    }
}

TEST_F(TemplateLayout, PrintAreaIsA1ToT25)
{
    EXPECT_EQ((*sheet)["names"].toObject()["Print_Area"].toString(), "Xmas!$A$1:$T$25");
}

TEST_F(TemplateLayout, UsesArialTenPointBelowTheTitles)
{
    for (int row = 1; row <= 25; ++row) {
        for (char column = 'A'; column <= 'T'; ++column) {
            const QJsonObject c = cell(cellName(column, row));
            EXPECT_EQ(c["font"].toString(), "Arial") << cellName(column, row).toStdString();
            if (row > 1) {
                EXPECT_EQ(c["fontHeight"].toInt(), 200) << cellName(column, row).toStdString();
            }
        }
    }
}

TEST_F(TemplateLayout, ColumnsAreWideEnoughForTheirFields)
{
    const QJsonArray widths = (*sheet)["columnWidths"].toArray();
    ASSERT_EQ(widths.size(), 20);
    // Characters of the default font: a name, likes, a present, "$1,250.00", an e-mail address.
    const double least[] = {10, 12, 14, 9, 14};
    double total = 0;
    for (int column = 0; column < 20; ++column) {
        EXPECT_GE(widths[column].toDouble(), least[column % 5]) << "column " << column;
        total += widths[column].toDouble();
    }
    // Beyond this the one-page print would shrink the text below about half its size.
    EXPECT_LE(total, 290);
}

} // namespace

namespace {

QByteArray describe(const QString& workbook)
{
    QProcess python;
    python.start(SystemPython(), {SourceDir() + "/tests/resources/describe_workbook.py", workbook});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {};
    return python.readAllStandardOutput();
}

// The committed template is what its readable source makes: nobody edited one and forgot the other.
TEST(TemplateSource, MakesTheCommittedTemplate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString made = dir.filePath("xmas.xlt");
    QProcess make;
    make.start(QStringLiteral("/bin/sh"), {SourceDir() + "/resources/make-template.sh",
                                            SourceDir() + "/resources/xmas.fods", made});
    ASSERT_TRUE(make.waitForFinished(120000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    const QByteArray committed = describe(SourceDir() + "/resources/xmas.xlt");
    ASSERT_FALSE(committed.isEmpty());
    EXPECT_EQ(describe(made), committed) << "run resources/make-template.sh and commit xmas.xlt";
}

} // namespace
