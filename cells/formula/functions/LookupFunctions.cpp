/*
 * Computes the lookup and reference worksheet functions. VLOOKUP, HLOOKUP and MATCH read their
 * table or list as a Grid, collect the keys to search and find a position with a shared search
 * that uses MATCH's three modes. Comparing values works only between values of one kind, so mixed
 * lists skip the other kinds. ROW, COLUMN, ROWS and COLUMNS read reference bounds directly, and
 * INDEX and CHOOSE return operands, with INDEX giving back a narrowed area of a reference.
 */
#include "FunctionSupport.h"
#include "Functions.h"

#include <cmath>

namespace quorvel::workbook::functions {

namespace {

using K = CellValue::Kind;

// The order of two values of one type (texts case-insensitively); none across types.
std::optional<int> order(const CellValue& a, const CellValue& b)
{
    if (a.kind != b.kind)
        return std::nullopt;
    switch (a.kind) {
    // Numbers compare without tolerance, and booleans order FALSE before TRUE.
    case K::Number: return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    case K::Text: return a.text.compare(b.text, Qt::CaseInsensitive);
    case K::Boolean: return int(a.boolean) - int(b.boolean);
    // Empty cells and errors are never ordered, so they never match in the exact mode.
    default: return std::nullopt;
    }
}

// The position (from 0) in values that MATCH's type picks: 0 the first equal one (texts with
// wildcards), 1 the last not above in an ascending list, -1 the last not below in a descending one.
std::optional<std::size_t> position(const CellValue& wanted, const std::vector<CellValue>& values, int type)
{
    if (type == 0) {
        // Any wanted text is read as a wildcard pattern and only matches text values; other kinds
        // need an exact equal of the same kind.
        const bool wildcards = wanted.kind == K::Text;
        const QRegularExpression pattern = wildcards ? WildcardPattern(wanted.text, true) : QRegularExpression();
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (wildcards ? values[i].kind == K::Text && pattern.match(values[i].text).hasMatch() : order(values[i], wanted) == 0)
                return i;
        }
        return std::nullopt;
    }
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto o = order(values[i], wanted);
        if (!o)
            continue;
        // Stops at the first value past the wanted one; values of other kinds are passed over.
        // Ascending [1, 3, 5] with 4: 1 and 3 set found, 5 stops the walk, giving position 1.
        if (type > 0 ? *o > 0 : *o < 0)
            break;
        found = i;
        // In the descending mode an exact equal ends the walk. For [5, 3, 1] with 4: 5 sets found
        // and 3 stops the walk, giving 0.
        if (*o == 0 && type < 0)
            break;
    }
    return found;
}

// VLOOKUP (by rows) and HLOOKUP (by columns).
Result lookup(Args args, const EvaluationContext& context, bool vertical)
{
    const CellValue wanted = context.scalar(args[0]);
    if (wanted.kind == K::Error)
        return error(wanted.error);
    // Checks run in a fixed order: the wanted value, the index, the mode and then the table, so
    // the first failure is the one reported.
    const Number index = numberArg(args, 2, context);
    if (const auto* e = failed(index))
        return error(*e);
    const auto approximate = booleanArg(args, 3, context, true);
    if (const auto* e = std::get_if<std::uint8_t>(&approximate))
        return error(*e);
    const auto table = gridOf(args[1], context);
    if (!table)
        return error(error_code::kValue);
    const double n = std::trunc(std::get<double>(index));
    // An index below 1 is #VALUE!, while one past the table's width (or height for HLOOKUP) is
    // #REF!.
    if (n < 1)
        return error(error_code::kValue);
    if (n > (vertical ? table->columns : table->rows))
        return error(error_code::kRef);
    std::vector<CellValue> keys;
    // The keys are the first column for VLOOKUP and the first row for HLOOKUP.
    for (int i = 0; i < (vertical ? table->rows : table->columns); ++i)
        keys.push_back(vertical ? table->at(i, 0) : table->at(0, i));
    // The fourth argument, TRUE by default, selects the ascending approximate mode; FALSE selects
    // the exact mode with wildcards.
    const auto at = position(wanted, keys, std::get<bool>(approximate) ? 1 : 0);
    if (!at)
        return error(error_code::kNA);
    const int i = int(*at);
    const int j = int(n) - 1;
    return value(vertical ? table->at(i, j) : table->at(j, i));
}

} // namespace

Result Row(Args args, const EvaluationContext& context)
{
    // Rows are stored from 0 and shown from 1. Without an argument, the formula's own cell is
    // used.
    if (args.empty())
        return number(context.row + 1);
    return isReference(args[0]) ? number(args[0].row1 + 1) : error(error_code::kValue);
}

Result Column(Args args, const EvaluationContext& context)
{
    if (args.empty())
        return number(context.column + 1);
    return isReference(args[0]) ? number(args[0].column1 + 1) : error(error_code::kValue);
}

Result Rows(Args args, const EvaluationContext&)
{
    if (args[0].kind == Operand::Kind::Array && args[0].array)
        return number(args[0].array->rows);
    // A plain value counts as one row.
    return number(isReference(args[0]) ? args[0].row2 - args[0].row1 + 1 : 1);
}

Result Columns(Args args, const EvaluationContext&)
{
    if (args[0].kind == Operand::Kind::Array && args[0].array)
        return number(args[0].array->columns);
    return number(isReference(args[0]) ? args[0].column2 - args[0].column1 + 1 : 1);
}

Result Choose(Args args, const EvaluationContext& context)
{
    const Number which = numberArg(args, 0, context);
    if (const auto* e = failed(which))
        return error(*e);
    const double i = std::trunc(std::get<double>(which));
    // args[0] is the index, so the choices run from 1 to args.size() - 1. CHOOSE(2, "a", "b")
    // returns the operand "b" unchanged.
    if (i < 1 || i >= double(args.size()))
        return error(error_code::kValue);
    return args[std::size_t(i)];
}

Result VLookup(Args args, const EvaluationContext& context) { return lookup(args, context, true); }
Result HLookup(Args args, const EvaluationContext& context) { return lookup(args, context, false); }

Result Match(Args args, const EvaluationContext& context)
{
    const CellValue wanted = context.scalar(args[0]);
    if (wanted.kind == K::Error)
        return error(wanted.error);
    const Number type = numberArg(args, 2, context, 1);
    if (const auto* e = failed(type))
        return error(*e);
    const auto list = gridOf(args[1], context);
    if (!list)
        return error(error_code::kValue);
    // The list must be a single row or column; a two-dimensional range gives #N/A.
    if (list->rows > 1 && list->columns > 1)
        return error(error_code::kNA);
    const double t = std::get<double>(type);
    // Only the sign of the type counts, so 5 acts like 1 and -0.5 like -1.
    const auto at = position(wanted, list->cells, t > 0 ? 1 : (t < 0 ? -1 : 0));
    return at ? number(double(*at + 1)) : error(error_code::kNA);
}

Result Index(Args args, const EvaluationContext& context)
{
    double rca[3];
    // Row and column default to 0 (the whole column or row) and the area number to 1.
    const double fallbacks[] = {0, 0, 1};
    if (const auto e = numbersOf(args.subspan(1), context, rca, fallbacks))
        return error(*e);
    const Operand& source = args[0];
    const bool reference = isReference(source);
    // gridOf fails only for references, which never reach it here, so grid always holds a value
    // below.
    const auto grid = reference ? std::optional<Grid>() : gridOf(source, context);
    const int rows = reference ? source.row2 - source.row1 + 1 : grid->rows;
    const int columns = reference ? source.column2 - source.column1 + 1 : grid->columns;
    int r = int(std::trunc(rca[0]));
    int c = int(std::trunc(rca[1]));
    // In a single row the one number given counts columns.
    if (rows == 1 && args.size() < 3)
        std::swap(r, c);
    if (r < 0 || c < 0)
        return error(error_code::kValue);
    // Only area 1 is accepted, so any other area number is #REF!.
    if (r > rows || c > columns || std::trunc(rca[2]) != 1)
        return error(error_code::kRef);
    if (!reference) {
        // A whole row or column of an array constant is not one value.
        if ((rows > 1 && r == 0) || (columns > 1 && c == 0))
            return error(error_code::kValue);
        // A zero index on a side of length 1 picks that single row or column.
        return value(grid->at(std::max(r, 1) - 1, std::max(c, 1) - 1));
    }
    // A zero index keeps the whole span on its side, so the result can be a single cell, a row, a
    // column or the whole area, always on the source's sheet.
    const int r1 = r == 0 ? source.row1 : source.row1 + r - 1;
    const int c1 = c == 0 ? source.column1 : source.column1 + c - 1;
    return Operand::Area(r1, c1, r == 0 ? source.row2 : r1, c == 0 ? source.column2 : c1, source.sheet);
}

} // namespace quorvel::workbook::functions
