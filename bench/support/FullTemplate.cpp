/*
 * Builds benchmark input from the template in two ways. FullTemplate reads the template's workbook
 * stream into the model and writes the entry cells straight into its last sheet.
 * OpenFilledTemplate opens the template through the spreadsheet interface and lets GiftSheet fill
 * it, as a generation run would.
 */
#include "FullTemplate.h"

#include "generate/GiftSheet.h"
#include "biff/BiffReader.h"
#include "biff/CompoundFile.h"

namespace quorvel::bench {

using namespace workbook;

std::unique_ptr<Workbook> FullTemplate(const FieldText& text)
{
    std::unique_ptr<Workbook> book = ReadWorkbookStream(ReadCompoundFile(QStringLiteral(QUORVEL_TEMPLATE)).workbook);
    Sheet& sheet = *book->sheets.back();
    // A cell that already stands at the spot lends its format, so only the value changes; an empty
    // spot keeps the format given in the new cell.
    const auto put = [&](int row, int column, Cell cell) {
        if (const Cell* old = sheet.cell(row, column))
            cell.format = old->format;
        sheet.cells[Sheet::key(row, column)] = cell;
    };
    const auto textCell = [&](const QString& t) { return Cell{Cell::Type::Text, 0, 15, book->strings.add(t), 0}; };
    const double costs[] = {89, 54.5, 1250.5, 42, 65, 29.99};
    // Block b covers columns 5b to 5b+4 and entry e goes to row 2+e, so entry 0 of block 1 lands
    // in row 2, columns 5 to 9.
    for (int block = 0; block < 4; ++block) {
        for (int entry = 0; entry < 22; ++entry) {
            const int row = 2 + entry;
            const int first = block * 5;
            if (text) {
                for (int field = 0; field < 5; ++field)
                    put(row, first + field, textCell(text(entry, field)));
                continue;
            }
            const QString n = QString::number(entry + 1);
            put(row, first + 0, textCell("Person " + n));
            put(row, first + 1, textCell("gardening, homemade crafts"));
            put(row, first + 2, textCell("Ryka Walking Shoes"));
            // Costs cycle through the six values by entry, so entry 7 gets costs[1] = 54.5 in
            // every block.
            put(row, first + 3, Cell{Cell::Type::Number, 0, 15, 0, costs[entry % 6]});
            put(row, first + 4, textCell("person" + n + "@example.com"));
        }
    }
    return book;
}

SpreadsheetWorkbook& OpenFilledTemplate(SpreadsheetApp& app, const GiftList& lists)
{
    SpreadsheetWorkbook& book = app.openWorkbook(QStringLiteral(QUORVEL_TEMPLATE));
    // sheetCount() passed to sheet() addresses the last sheet, which the header says is the one
    // named here.
    app.sheet(app.sheetCount()).setName(QStringLiteral("Xmas"));
    QString printArea;
    GiftSheet(app, printArea).FillGiftSheet(lists);
    app.selectRange(QStringLiteral("B6"));
    return book;
}

} // namespace quorvel::bench
