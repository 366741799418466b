/*
 * Turns a BIFF8 token stream into decoded tokens, one per stored token and in stored order.
 * DecodeTokens reads each token id and then its operands through a TokenReader. Cell and area
 * operands go to readCell and readArea, which resolve them through readCellPosition or, for the N
 * forms, readOffsetPosition. Array constants take their values from a second reader over the extra
 * data, which readArray consumes in token order. An unknown token, an unknown fixed-count function
 * or a read past the end turns the whole result into nullopt.
 */
#include "TokenDecoder.h"

#include "FormulaCompiler.h"
#include "FormulaTokens.h"
#include "FunctionTable.h"
#include "TokenReader.h"

#include <algorithm>

namespace quorvel::workbook {

namespace {

struct Position {
    int value;
    bool relative;
};

// Cell formulas store relative references as absolute positions with the relative flag set.
void readCellPosition(std::uint16_t rowField, std::uint16_t columnField, Position& row, Position& column)
{
    // The row's relative flag lives in the column field, not the row field; the column itself is
    // the masked low bits.
    row = {rowField, (columnField & ptg::kRowRelative) != 0};
    // Columns beyond the last one of the format are taken as the last.
    column = {std::min(columnField & ptg::kColumnMask, kMaxColumns - 1), (columnField & ptg::kColumnRelative) != 0};
}

// Shared formulas store relative references as offsets (16-bit row, 8-bit column, both signed).
void readOffsetPosition(std::uint16_t rowField, std::uint16_t columnField, int ownRow, int ownColumn,
                        Position& row, Position& column)
{
    readCellPosition(rowField, columnField, row, column);
    // A relative part replaces the stored value with the cell's own position plus the signed
    // offset, wrapped into the sheet. Row 5 with a stored 0xFFFF (-1) gives row 4, and row 0 with
    // -1 wraps to the last row.
    if (row.relative)
        row.value = (ownRow + std::int16_t(rowField) + kMaxRows) % kMaxRows;
    // Only the low byte of the column field is the column offset, read as signed, so 0xFF means
    // one column to the left.
    if (column.relative)
        column.value = (ownColumn + std::int8_t(columnField & 0xFF) + kMaxColumns) % kMaxColumns;
}

// A cell reference's row and column fields into the token, as stored or as offsets from the cell.
void readCell(TokenReader& in, bool offsets, int row, int column, DecodedToken& t)
{
    const std::uint16_t r = in.u16();
    const std::uint16_t c = in.u16();
    Position pr{}, pc{};
    if (offsets)
        readOffsetPosition(r, c, row, column, pr, pc);
    else
        readCellPosition(r, c, pr, pc);
    // A single cell fills both corners, so consumers can treat it as a one-cell area.
    t.row1 = t.row2 = pr.value;
    t.column1 = t.column2 = pc.value;
    t.rowRel1 = t.rowRel2 = pr.relative;
    t.columnRel1 = t.columnRel2 = pc.relative;
}

// An area's two rows and two columns into the token.
void readArea(TokenReader& in, bool offsets, int row, int column, DecodedToken& t)
{
    const std::uint16_t r1 = in.u16();
    const std::uint16_t r2 = in.u16();
    const std::uint16_t c1 = in.u16();
    const std::uint16_t c2 = in.u16();
    Position pr1{}, pc1{}, pr2{}, pc2{};
    if (offsets) {
        readOffsetPosition(r1, c1, row, column, pr1, pc1);
        readOffsetPosition(r2, c2, row, column, pr2, pc2);
    } else {
        readCellPosition(r1, c1, pr1, pc1);
        readCellPosition(r2, c2, pr2, pc2);
    }
    t.row1 = pr1.value;
    t.column1 = pc1.value;
    t.row2 = pr2.value;
    t.column2 = pc2.value;
    t.rowRel1 = pr1.relative;
    t.columnRel1 = pc1.relative;
    t.rowRel2 = pr2.relative;
    t.columnRel2 = pc2.relative;
}

// The values of the next array constant: columns - 1, rows - 1, then each value after its type byte.
std::shared_ptr<const ArrayValues> readArray(TokenReader& in)
{
    auto array = std::make_shared<ArrayValues>();
    array->columns = in.u8() + 1;
    array->rows = in.u16() + 1;
    const long long count = (long long)array->rows * array->columns;
    // The loop also stops as soon as the reader fails, so a stated size larger than the data ends
    // at the data's end.
    for (long long i = 0; i < count && !in.failed(); ++i) {
        switch (in.u8()) {
        case 0x01:
            array->cells.push_back(CellValue::Number(in.f64()));
            break;
        case 0x02:
            array->cells.push_back(CellValue::Text(in.longString()));
            break;
        // Booleans and errors use one byte and pad to the same 8 bytes as a number, so every value
        // takes 9 bytes with its type byte.
        case 0x04:
            array->cells.push_back(CellValue::Boolean(in.u8() != 0));
            in.skip(7);
            break;
        case 0x10:
            array->cells.push_back(CellValue::Error(in.u8()));
            in.skip(7);
            break;
        case 0x00:
            array->cells.emplace_back();
            in.skip(8);
            break;
        // An unknown type byte gives no size to skip by; the oversized skip marks the values
        // reader failed.
        default:
            in.skip(std::size_t(-1)); // the arrays after this one cannot be found either
            return nullptr;
        }
    }
    // A value cut short by the end of the data yields nullptr rather than a partial array.
    return in.failed() ? nullptr : array;
}

} // namespace

std::optional<std::vector<DecodedToken>> DecodeTokens(std::span<const std::uint8_t> rgce, int row, int column,
                                                      std::span<const std::uint8_t> extra)
{
    std::vector<DecodedToken> tokens;
    TokenReader in(rgce);
    TokenReader arrays(extra);
    while (!in.atEnd()) {
        DecodedToken t;
        t.id = in.u8();
        t.base = ptg::Base(t.id);
        switch (t.base) {
        // Only the first of the two 16-bit fields is kept in data; the second is read and dropped.
        case ptg::kExp:
        case ptg::kTbl:
            t.data = in.u16();
            in.u16();
            break;
        case ptg::kAdd: case ptg::kSub: case ptg::kMul: case ptg::kDiv: case ptg::kPower: case ptg::kConcat:
        case ptg::kLT: case ptg::kLE: case ptg::kEQ: case ptg::kGE: case ptg::kGT: case ptg::kNE:
        case ptg::kIsect: case ptg::kUnion: case ptg::kRange: case ptg::kUplus: case ptg::kUminus:
        case ptg::kPercent: case ptg::kParen: case ptg::kMissArg:
            break;
        case ptg::kStr:
            t.text = in.shortString();
            break;
        case ptg::kAttr:
            t.code = in.u8();
            t.data = in.u16();
            // A choose attribute is followed by a jump table of data + 1 16-bit offsets, so data 2
            // skips 6 bytes.
            if (t.code & ptg::attr::kChoose)
                in.skip((std::size_t(t.data) + 1) * 2);
            if (t.code & ptg::attr::kSum)
                t.argCount = 1;
            break;
        case ptg::kErr:
        case ptg::kBool:
            t.code = in.u8();
            break;
        case ptg::kInt:
            t.number = in.u16();
            break;
        case ptg::kNum:
            t.number = in.f64();
            break;
        case ptg::kArray:
            // The seven bytes after a ptgArray id are skipped, and the values come from the extra
            // data. Once that reader has failed, later array tokens keep a null array.
            in.skip(7);
            if (!arrays.failed())
                t.array = readArray(arrays);
            break;
        case ptg::kFunc: {
            t.function = in.u16();
            const FunctionInfo* info = FunctionByIndex(t.function);
            if (!info || !info->fixedArgs())
                return std::nullopt; // a fixed-count call of a function we do not know has no count to go by
            // A fixed-count call stores no count, so the count is taken from the function table's
            // minimum.
            t.argCount = info->minArgs;
            break;
        }
        case ptg::kFuncVar:
            // The top bit of the count byte and the top bit of the function index are masked off.
            t.argCount = in.u8() & 0x7F;
            t.function = in.u16() & 0x7FFF;
            break;
        case ptg::kName:
            t.data = in.u16();
            in.u16();
            break;
        case ptg::kRef:
        case ptg::kRefN:
            readCell(in, t.base == ptg::kRefN, row, column, t);
            break;
        case ptg::kArea:
        case ptg::kAreaN:
            readArea(in, t.base == ptg::kAreaN, row, column, t);
            break;
        case ptg::kMemArea:
        case ptg::kMemErr:
        case ptg::kMemNoMem:
            in.skip(4);
            t.data = in.u16();
            break;
        case ptg::kMemFunc:
        case ptg::kMemAreaN:
        case ptg::kMemNoMemN:
            t.data = in.u16();
            break;
        case ptg::kRefErr:
            in.skip(4);
            break;
        case ptg::kAreaErr:
            in.skip(8);
            break;
        case ptg::kNameX:
            t.data = in.u16();
            t.externName = in.u16();
            in.u16();
            break;
        case ptg::kRef3d:
            t.data = in.u16(); // EXTERNSHEET index
            // 3-D references are never offsets, so their positions are read as stored, whatever
            // cell decodes them.
            readCell(in, false, row, column, t);
            break;
        case ptg::kArea3d:
            t.data = in.u16();
            readArea(in, false, row, column, t);
            break;
        case ptg::kRefErr3d:
            in.skip(6);
            break;
        case ptg::kAreaErr3d:
            in.skip(10);
            break;
        default:
            return std::nullopt;
        }
        // Failure is checked after each token, so a token cut short by the end is never pushed.
        if (in.failed())
            return std::nullopt;
        tokens.push_back(std::move(t));
    }
    return tokens;
}

} // namespace quorvel::workbook
