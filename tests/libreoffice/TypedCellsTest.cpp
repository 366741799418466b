/*
 * Types texts and formulas into a LibreOffice instance through SpreadsheetApp, saves as .xls and
 * checks what xlrd reads back: comma-separated function arguments and R1C1 references, formula
 * text results saved as text, wrap flags set only where asked, and a text over 32,767 characters
 * refused with the embedded engine's own message. cellsAfter is the shared path: new instance,
 * open a template, let the caller write, save to typed.xls in the scratch folder, close, quit, and
 * read the first sheet, keeping its wrap flags in mWrap for the test to check.
 */
#include "OfficeFixture.h"

#include "generate/GiftSheet.h"
#include "engine/EmbeddedSpreadsheet.h"

#include <QJsonArray>

#include <initializer_list>

namespace quorvel::test {
namespace {

// Typing always goes through the active cell, so the address is selected first.
void type(SpreadsheetApp& app, const QString& address, const QString& text)
{
    app.selectRange(address);
    app.setActiveCellFormulaR1C1(text);
}

// An address and the text typed there, both read as UTF-8.
struct TypedCell {
    const char* address;
    const char* text;
};

// mWrap holds the wrap flags of the last cellsAfter call and is replaced by the next one.
class TypedCellsFixture : public OfficeFixture {
protected:
    // Opens the template in a new instance, lets the caller write, saves and quits; returns the
    // cells as xlrd reads them in the saved file (and keeps the wrap flags of all cells).
    template <typename Write>
    QJsonObject cellsAfter(Write write, const QString& templatePath = QString())
    {
        std::unique_ptr<SpreadsheetApp> app = mProvider->createInstance();
        app->setScreenUpdating(false);
        // With no path given, a fresh default template is made: gifts.xlt without a cover sheet.
        SpreadsheetWorkbook& workbook = app->openWorkbook(templatePath.isEmpty() ? makeTemplate() : templatePath);
        write(*app);
        app->setScreenUpdating(true);
        const QString saved = scratch(QStringLiteral("typed.xls"));
        workbook.saveAs(saved);
        workbook.close();
        app->quit();
        const QJsonObject sheet = readWorkbook(saved)[QStringLiteral("sheets")].toArray()[0].toObject();
        mWrap = sheet[QStringLiteral("wrap")].toObject();
        return sheet[QStringLiteral("cells")].toObject();
    }

    // The cells after typing each text into its cell, in turn.
    QJsonObject cellsAfterTyping(std::initializer_list<TypedCell> typed)
    {
        // The list is captured by reference; the lambda runs inside cellsAfter, while the list
        // still exists.
        return cellsAfter([&typed](SpreadsheetApp& app) {
            for (const TypedCell& cell : typed)
                type(app, QString::fromUtf8(cell.address), QString::fromUtf8(cell.text));
        });
    }

    QJsonObject mWrap;
};

using LibreOfficeTypedCells = TypedCellsFixture;
using LibreOfficeFormulas = TypedCellsFixture;
using LibreOfficeWrapping = TypedCellsFixture;

TEST_F(LibreOfficeFormulas, FunctionsTakeTheirArgumentsSeparatedByCommas)
{
    // D5 is typed before D6 and D7, so its 9 shows the formula recalculated after they were
    // filled; R[1]C and R[2]C from D5 are D6 and D7 (4 + 5), and R6C4:R7C4 is D6:D7 again, so E5
    // is 9 + 10 = 19.
    const QJsonObject cells = cellsAfterTyping({
        {"A5", "=ROUND(2.5,0)"},
        {"B5", "=IF(TRUE,1,2)"},
        {"C5", "=MAX(1,2)"},
        {"D5", "=SUM(R[1]C,R[2]C)"},
        {"D6", "4"},
        {"D7", "5"},
        {"E5", "=SUM(R6C4:R7C4,10)"},
    });
    auto value = [&](const char* name) { return cells[QLatin1String(name)].toObject()[QStringLiteral("value")]; };
    auto type = [&](const char* name) { return cells[QLatin1String(name)].toObject()[QStringLiteral("type")].toString(); };
    for (const char* name : {"A5", "B5", "C5", "D5", "E5"})
        EXPECT_EQ(type(name), QStringLiteral("number")) << name;
    // ROUND rounds the half away from zero, 2.5 to 3.
    EXPECT_EQ(value("A5").toDouble(), 3);
    EXPECT_EQ(value("B5").toDouble(), 1);
    EXPECT_EQ(value("C5").toDouble(), 2);
    EXPECT_EQ(value("D5").toDouble(), 9);
    EXPECT_EQ(value("E5").toDouble(), 19);
}

TEST_F(LibreOfficeFormulas, TextResultsAreSavedAsText)
{
    // A5 refers to A3 before A3 is typed, so "Dear Mom" shows the result follows the later value.
    const QJsonObject cells = cellsAfterTyping({
        {"A5", "=\"Dear \"&R3C1"},
        {"A3", "Mom"},
        {"B5", "=IF(R3C1=\"Mom\",\"yes\",\"no\")"},
        {"C5", "=UPPER(R3C1)"},
        {"D5", "=R3C1"},
        // I3 has a number format of its own in the template.
        {"I3", "=R3C1"},
    });
    auto cell = [&](const char* name) { return cells[QLatin1String(name)].toObject(); };
    EXPECT_EQ(cell("A5")[QStringLiteral("type")].toString(), QStringLiteral("text"));
    EXPECT_EQ(cell("A5")[QStringLiteral("value")].toString(), QStringLiteral("Dear Mom"));
    EXPECT_EQ(cell("B5")[QStringLiteral("value")].toString(), QStringLiteral("yes"));
    EXPECT_EQ(cell("C5")[QStringLiteral("value")].toString(), QStringLiteral("MOM"));
    EXPECT_EQ(cell("D5")[QStringLiteral("value")].toString(), QStringLiteral("Mom"));
    // Even in a cell with a number format, the text result is saved as text.
    EXPECT_EQ(cell("I3")[QStringLiteral("type")].toString(), QStringLiteral("text"));
    EXPECT_EQ(cell("I3")[QStringLiteral("value")].toString(), QStringLiteral("Mom"));
}

TEST_F(LibreOfficeWrapping, WrapIsWhatWrapTextSaysEvenWithLineBreaks)
{
    // Only the calls with a true last argument, A27:C27 and A28, are expected to wrap, though B3
    // and B4 hold line breaks.
    const QJsonObject cells = cellsAfter([](SpreadsheetApp& app) {
        QString printArea;
        GiftSheet sheet(app, printArea);
        sheet.WriteCell(QStringLiteral("$B3:$B3"), QStringLiteral("books\nmusic"), true, false);
        sheet.WriteCell(QStringLiteral("$C3:$C3"), QStringLiteral("a scarf"), true, false);
        sheet.WriteCell(QStringLiteral("$B4:$B4"), QStringLiteral("tea\r\ncoffee"), true, false);
        sheet.WriteCell(QStringLiteral("$A27:$C27"), QStringLiteral("a note\nover two lines"), true, true);
        sheet.WriteCell(QStringLiteral("$A28:$A28"), QStringLiteral("wrapped on request"), true, true);
    });
    EXPECT_EQ(cells[QStringLiteral("B3")].toObject()[QStringLiteral("value")].toString(), QStringLiteral("books\nmusic"));
    ASSERT_FALSE(mWrap.isEmpty());
    // WrapText on a range wraps every cell of it.
    const QStringList wrapped{QStringLiteral("A27"), QStringLiteral("B27"), QStringLiteral("C27"), QStringLiteral("A28")};
    // Each cell xlrd gives a wrap flag for must be wrapped exactly when it is in the list.
    for (const QString& name : mWrap.keys())
        EXPECT_EQ(mWrap[name].toBool(), wrapped.contains(name)) << name.toStdString();

    // LibreOffice and the embedded engine read the file back whole.
    workbook::EmbeddedSpreadsheetProvider engine(mClipboard);
    // Both pointers are cast to the base type so the braced list has one element type.
    for (SpreadsheetProvider* provider : {static_cast<SpreadsheetProvider*>(mProvider.get()),
                                          static_cast<SpreadsheetProvider*>(&engine)}) {
        std::unique_ptr<SpreadsheetApp> reader = provider->createInstance();
        reader->openWorkbook(scratch(QStringLiteral("typed.xls")));
        // The last write was in row 28, so a complete read-back reports 28 used rows.
        EXPECT_EQ(reader->activeSheet().usedRangeRowCount(), 28);
        reader->quit();
    }
}

TEST_F(LibreOfficeTypedCells, ATextLongerThanACellHoldsIsRefusedLikeTheEmbeddedEngineDoes)
{
    const QString templatePath = makeTemplate();
    // U+263A is one UTF-16 unit, so this text is 32,767 characters long, the longest a cell takes;
    // tooLong is one character more.
    const QString longest(32767, QChar(0x263A));
    const QString tooLong(32768, QLatin1Char('x'));

    // The embedded engine is asked first, so its error message is known before LibreOffice is held
    // to it.
    workbook::EmbeddedSpreadsheetProvider engine(mClipboard);
    std::unique_ptr<SpreadsheetApp> embedded = engine.createInstance();
    embedded->openWorkbook(templatePath);
    embedded->selectRange(QStringLiteral("B3"));
    QString engineMessage;
    try {
        embedded->setActiveCellFormulaR1C1(tooLong);
    } catch (const SpreadsheetError& error) {
        engineMessage = error.description();
    }
    ASSERT_FALSE(engineMessage.isEmpty());

    const QJsonObject cells = cellsAfter(
        [&](SpreadsheetApp& app) {
            type(app, QStringLiteral("A3"), longest);
            app.selectRange(QStringLiteral("B3"));
            try {
                app.setActiveCellFormulaR1C1(tooLong);
                // Reached only when LibreOffice accepts the text instead of throwing.
                ADD_FAILURE() << "a text of 32,768 characters is taken";
            } catch (const SpreadsheetError& error) {
                EXPECT_EQ(error.description(), engineMessage);
            }
            app.selectRange(QStringLiteral("C3"));
            // As a formula the text is 32,769 characters long, and it must be refused as well.
            EXPECT_THROW(app.setActiveCellFormulaR1C1(QLatin1Char('=') + tooLong), SpreadsheetError);
        },
        templatePath);
    EXPECT_EQ(cells[QStringLiteral("A3")].toObject()[QStringLiteral("value")].toString(), longest);
    // xlrd lists no empty cells, so an absent B3 means the refused text left the template's empty
    // cell untouched.
    EXPECT_FALSE(cells.contains(QStringLiteral("B3"))) << "the refused text leaves the cell as it was";
    EXPECT_FALSE(cells.contains(QStringLiteral("C3")));
}

} // namespace
} // namespace quorvel::test
