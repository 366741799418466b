#include "SheetEditing.h"

#include "biff/AddInNames.h"

#include "generate/SpreadsheetApp.h"
#include "cells/formula/FormulaCompiler.h"
#include "cells/formula/FormulaTokens.h"
#include "cells/formula/TokenDecoder.h"
#include "cells/input/CurrencyFollowing.h"
#include "cells/input/TypedInput.h"

#include <algorithm>

namespace quorvel::workbook {

namespace {

constexpr std::uint8_t kUsedNumberFormat = 0x04;
constexpr std::uint8_t kUsedAlignment = 0x10;
// Ranges larger than this change only the cells that exist, as filling them all would not fit.
constexpr long long kMaxFilledArea = 1 << 20;

// The format a new cell takes: its row's, else its column's, else the default cell format.
std::uint16_t defaultFormat(const Sheet& sheet, int row, int column)
{
    if (auto it = sheet.rows.find(row); it != sheet.rows.end() && it->second.formatted())
        return it->second.format;
    return sheet.columnFormat(column);
}

Cell& cellAt(Sheet& sheet, int row, int column)
{
    auto [it, added] = sheet.cells.try_emplace(Sheet::key(row, column));
    if (added)
        it->second.format = defaultFormat(sheet, row, column);
    return it->second;
}

// A format changed in one respect: an identical existing format if there is one, else the
// change marked as the cell's own and added.
std::uint16_t changedFormat(Workbook& book, CellFormat changed, std::uint8_t usedFlag)
{
    for (std::size_t i = 0; i < book.cellFormats.size(); ++i)
        if (book.cellFormats[i] == changed)
            return std::uint16_t(i);
    changed.markUsed(usedFlag);
    return book.findOrAddCellFormat(changed);
}

// Looked up without building the code text: this runs for every typed cell.
const QString* storedFormat(const Workbook& book, std::uint16_t numberFormat)
{
    auto it = book.formats.find(numberFormat);
    return it == book.formats.end() ? nullptr : &it->second;
}

bool isGeneral(const Workbook& book, std::uint16_t numberFormat)
{
    const QString* code = storedFormat(book, numberFormat);
    if (!code)
        return numberFormat == 0 || BuiltInNumberFormat(numberFormat).isEmpty();
    return code->compare(QLatin1String("General"), Qt::CaseInsensitive) == 0;
}

bool isTextFormat(const Workbook& book, std::uint16_t numberFormat)
{
    const QString* code = storedFormat(book, numberFormat);
    return code ? *code == QLatin1String("@") : numberFormat == 49;
}

// The format a formula's result shows in a General cell, as the applications give it: a date or
// time for a formula that ends in DATE, TIME, NOW and the like; empty for any other.
QString resultFormat(const std::vector<std::uint8_t>& tokens, int row, int column)
{
    const auto decoded = DecodeTokens(tokens, row, column);
    if (!decoded || decoded->empty())
        return QString();
    const DecodedToken& last = decoded->back();
    if (last.base != ptg::kFunc && last.base != ptg::kFuncVar)
        return QString();
    switch (last.function) {
    case 65: case 140: case 221: return QStringLiteral("m/d/yyyy");  // DATE, DATEVALUE, TODAY
    case 66: case 141: return QStringLiteral("h:mm AM/PM");          // TIME, TIMEVALUE
    case 74: return QStringLiteral("m/d/yyyy h:mm");                 // NOW
    default: return QString();
    }
}

// The formula list slot for a cell: its own when it already holds a formula.
Formula& formulaSlot(Sheet& sheet, Cell& cell)
{
    if (cell.type == Cell::Type::Formula && cell.index < sheet.formulas.size()) {
        Formula& f = sheet.formulas[cell.index];
        // A shared formula's definition stays with the cell that carries it.
        if (f.attached.empty()) {
            f = Formula{};
            return f;
        }
    }
    sheet.formulas.emplace_back();
    cell.index = std::uint32_t(sheet.formulas.size() - 1);
    return sheet.formulas.back();
}

QString formatCode(const Workbook& book, std::uint16_t numberFormat)
{
    const QString* stored = storedFormat(book, numberFormat);
    return stored ? *stored : BuiltInNumberFormat(numberFormat);
}

// Whether a format code shows the character itself (plain or escaped), not inside quoted text.
bool formatShows(const QString& code, QChar wanted)
{
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        QChar c = code.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && c == QLatin1Char('\\') && i + 1 < code.size())
            c = code.at(++i);
        if (!quoted && c == wanted)
            return true;
    }
    return false;
}

} // namespace

void TypeIntoCell(Workbook& book, Sheet& sheet, int row, int column, const QString& text, const QLocale& locale,
                  const QDate& today)
{
    TypedInput input;
    try {
        input = ParseTypedInput(text, locale, today);
    } catch (const UserFacingError& e) {
        throw SpreadsheetError(e.description());
    }
    auto existing = sheet.cells.find(Sheet::key(row, column));
    const bool exists = existing != sheet.cells.end();
    if (input.kind == TypedInput::Kind::Empty) {
        if (exists)
            existing->second = Cell{Cell::Type::Blank, 0, existing->second.format, 0, 0};
        return;
    }
    const std::uint16_t format = exists ? existing->second.format : defaultFormat(sheet, row, column);
    const CellFormat& cellFormat = book.cellFormat(format);
    // A cell formatted as text takes whatever is typed as text.
    if (isTextFormat(book, cellFormat.numberFormat()) && input.kind != TypedInput::Kind::Text) {
        input.kind = TypedInput::Kind::Text;
        input.text = text;
    }

    std::vector<std::uint8_t> tokens;
    std::vector<std::uint8_t> extra;
    if (input.kind == TypedInput::Kind::Formula) {
        // As the application does: a text that cannot be read as a formula stays text.
        try {
            const AddInNames addIns = [&book](const QString& name) { return AddInName(book, name); };
            tokens = CompileTypedFormulaR1C1(input.text, row, column, &addIns, &extra);
            if (input.formatCode.isEmpty())
                input.formatCode = resultFormat(tokens, row, column);
        } catch (const FormulaError&) {
            input.kind = TypedInput::Kind::Text;
            input.text = text;
        }
    }

    Cell& cell = exists ? existing->second : cellAt(sheet, row, column);
    // A cell formatted General takes the number format the typing implies.
    if ((input.kind == TypedInput::Kind::Number || input.kind == TypedInput::Kind::Formula) && !input.formatCode.isEmpty()
        && isGeneral(book, cellFormat.numberFormat())) {
        SetCellNumberFormat(book, cell, input.formatCode);
    }
    // The apostrophe mark stays with the cell, as the application keeps it; other typing clears it.
    if (book.cellFormat(cell.format).quotePrefix() != input.quotePrefix) {
        CellFormat changed = book.cellFormat(cell.format);
        changed.setQuotePrefix(input.quotePrefix);
        cell.format = changedFormat(book, changed, kUsedAlignment);
    }
    switch (input.kind) {
    case TypedInput::Kind::Empty: break;
    case TypedInput::Kind::Number: {
        cell.type = Cell::Type::Number;
        cell.number = input.number;
        const QString cellCode = formatCode(book, book.cellFormat(cell.format).numberFormat());
        if (input.formatCode.isEmpty() && formatShows(cellCode, QLatin1Char('%')))
            cell.number = PercentEntry(input.number);
        if (const QString currency = CurrencyFollowingTyping(cellCode, input, locale); !currency.isEmpty()) {
            SetCellNumberFormat(book, cell, currency);
        }
        break;
    }
    case TypedInput::Kind::Text:
        cell.type = Cell::Type::Text;
        cell.index = book.strings.add(input.text);
        break;
    case TypedInput::Kind::Error:
        cell.type = Cell::Type::Error;
        cell.boolOrError = input.error;
        break;
    case TypedInput::Kind::Boolean:
        cell.type = Cell::Type::Boolean;
        cell.boolOrError = input.boolean ? 1 : 0;
        break;
    case TypedInput::Kind::Formula: {
        Formula& f = formulaSlot(sheet, cell);
        f.tokenSize = std::uint16_t(tokens.size());
        f.tokens = std::move(tokens);
        f.tokens.insert(f.tokens.end(), extra.begin(), extra.end());
        f.value = CellValue::Number(0); // computed by the recalculation before saving
        cell.type = Cell::Type::Formula;
        break;
    }
    }
}

void SetCellNumberFormat(Workbook& book, Cell& cell, const QString& code)
{
    CellFormat changed = book.cellFormat(cell.format);
    changed.setNumberFormat(book.findOrAddNumberFormat(code));
    cell.format = changedFormat(book, changed, kUsedNumberFormat);
}

void MergeCells(Sheet& sheet, const SheetRange& range)
{
    if (range.isSingleCell())
        return;
    SheetRange area = range;
    // Areas the range touches become part of it; repeat, as growing may touch more.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = sheet.merged.begin(); it != sheet.merged.end();) {
            if (!it->intersects(area)) {
                ++it;
                continue;
            }
            const SheetRange united{std::min(area.firstRow, it->firstRow), std::max(area.lastRow, it->lastRow),
                                    std::min(area.firstColumn, it->firstColumn), std::max(area.lastColumn, it->lastColumn)};
            grew = grew || !(united == area);
            area = united;
            it = sheet.merged.erase(it);
        }
    }
    // Only the top-left value stays, as the application keeps it when alerts are off.
    for (int row = area.firstRow; row <= area.lastRow; ++row) {
        auto it = sheet.cells.lower_bound(Sheet::key(row, area.firstColumn));
        const auto end = sheet.cells.upper_bound(Sheet::key(row, area.lastColumn));
        for (; it != end; ++it) {
            if (row == area.firstRow && Sheet::columnOf(it->first) == area.firstColumn)
                continue;
            it->second.type = Cell::Type::Blank;
            it->second.index = 0;
        }
    }
    sheet.merged.push_back(area);
}

void SetWrapText(Workbook& book, Sheet& sheet, const SheetRange& range, bool wrap)
{
    auto apply = [&](Cell& cell) {
        CellFormat changed = book.cellFormat(cell.format);
        if (changed.wrap() == wrap)
            return;
        changed.setWrap(wrap);
        cell.format = changedFormat(book, changed, kUsedAlignment);
    };
    const long long area = (long long)(range.lastRow - range.firstRow + 1) * (range.lastColumn - range.firstColumn + 1);
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        if (area <= kMaxFilledArea) {
            for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
                // A missing cell only needs to exist when its format changes.
                auto it = sheet.cells.find(Sheet::key(row, column));
                if (it != sheet.cells.end())
                    apply(it->second);
                else if (book.cellFormat(defaultFormat(sheet, row, column)).wrap() != wrap)
                    apply(cellAt(sheet, row, column));
            }
        } else {
            auto it = sheet.cells.lower_bound(Sheet::key(row, range.firstColumn));
            const auto end = sheet.cells.upper_bound(Sheet::key(row, range.lastColumn));
            for (; it != end; ++it)
                apply(it->second);
        }
    }
}

void SetColumnWidth(Sheet& sheet, int column, int width256)
{
    constexpr std::uint16_t kUserSetWidth = 0x0002;
    auto& columns = sheet.columns;
    const auto column16 = std::uint16_t(column);
    auto it = std::find_if(columns.begin(), columns.end(), [&](const ColumnInfo& c) { return c.covers(column); });
    if (it != columns.end()) {
        // The columns before and after it keep the shared setting; this one gets its own.
        const ColumnInfo shared = *it;
        std::vector<ColumnInfo> pieces;
        if (shared.first < column) {
            pieces.push_back(shared);
            pieces.back().last = std::uint16_t(column - 1);
        }
        pieces.push_back(shared);
        ColumnInfo& own = pieces.back();
        own.first = own.last = column16;
        own.width = std::uint16_t(width256);
        own.flags |= kUserSetWidth;
        if (column < shared.last) {
            pieces.push_back(shared);
            pieces.back().first = std::uint16_t(column + 1);
        }
        it = columns.erase(it);
        columns.insert(it, pieces.begin(), pieces.end());
    } else {
        ColumnInfo own;
        own.first = own.last = column16;
        own.width = std::uint16_t(width256);
        own.flags = kUserSetWidth;
        columns.insert(std::find_if(columns.begin(), columns.end(), [&](const ColumnInfo& c) { return c.first > column; }),
                       own);
    }
    // Column settings stand together, before the cells.
    if (!sheet.findRecord(Sheet::ColumnsMarker)) {
        auto at = std::find_if(sheet.records.begin(), sheet.records.end(),
                               [](const Record& r) { return r.id == Sheet::CellTableMarker; });
        sheet.records.insert(at, Record{Sheet::ColumnsMarker, {}, {}});
    }
}

} // namespace quorvel::workbook
