#pragma once

#include "cells/CellValue.h"
#include "cells/formula/WorkbookCells.h"

#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace quorvel::workbook {

struct FunctionInfo;

// The values of an array constant ({1,"a";2,"b"}), row by row.
struct ArrayValues {
    int rows = 0;
    int columns = 0;
    std::vector<CellValue> cells;
};

// A formula operand: a value, a cell, an area of cells, an array constant or an omitted argument.
struct Operand {
    enum class Kind { Value, Ref, Area, Array, Missing };
    Kind kind = Kind::Value;
    CellValue value;
    std::shared_ptr<const ArrayValues> array;
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    int sheet = -1; // a reference's sheet (from 0); -1 the formula's own

    static Operand Of(CellValue v)
    {
        Operand o;
        o.value = std::move(v);
        return o;
    }
    static Operand Area(int r1, int c1, int r2, int c2, int onSheet = -1)
    {
        Operand o;
        o.kind = r1 == r2 && c1 == c2 ? Kind::Ref : Kind::Area;
        o.row1 = r1, o.column1 = c1, o.row2 = r2, o.column2 = c2;
        o.sheet = onSheet;
        return o;
    }
};

// What a formula runs against: the sheet and the cell that holds it.
struct EvaluationContext {
    const CellSource& cells;
    int row;
    int column;
    // Other sheets and defined names; without them formulas that use them are not computed here.
    const WorkbookCells* book = nullptr;
    // Without them the volatile functions are not computed here.
    const VolatileInputs* volatiles = nullptr;
    // Cell reads left for ranges; a formula that reads more (whole-sheet areas) is not computed here.
    mutable long long readsLeft = 4'000'000;

    // Takes count reads from the budget; false once it is spent.
    bool spend(long long count) const
    {
        readsLeft -= count;
        return readsLeft >= 0;
    }

    // The single value an operand stands for; an area gives the cell in the formula's row or
    // column (implicit intersection), or #VALUE!.
    CellValue scalar(const Operand& operand) const;
    // A cell on the sheet of a reference.
    CellValue valueAt(const Operand& reference, int r, int c) const
    {
        return reference.sheet < 0 || !book ? cells.valueAt(r, c) : book->valueAt(reference.sheet, r, c);
    }
};

// Coercions as the spreadsheet applications make them.
std::variant<double, std::uint8_t> ToNumber(const CellValue& value);  // number, or error code
std::variant<bool, std::uint8_t> ToBoolean(const CellValue& value);
QString ToText(const CellValue& value);                              // errors are not passed here
QString NumberToText(double value);

// The result of the worksheet function with the given BIFF index: #NAME? for a function this engine
// does not compute; empty for an unknown index, an argument count it does not take, or a volatile
// function without its inputs.
std::optional<Operand> CallFunction(int index, std::span<const Operand> args, const EvaluationContext& context);
// The same for a function of the table.
std::optional<Operand> CallFunction(const FunctionInfo& info, std::span<const Operand> args, const EvaluationContext& context);

} // namespace quorvel::workbook
