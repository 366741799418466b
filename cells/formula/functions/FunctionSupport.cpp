/*
 * Provides the helpers the worksheet functions share: wrapping results as operands, reading an
 * argument as a number, text or boolean with a fallback when it is omitted, and turning references
 * and array constants into a Grid of values. Reading a reference's cells first asks context.spend
 * for that many reads, so a large range yields nothing once the budget runs out. Also builds
 * wildcard patterns for matching and turns calendar parts into 1900-system serials.
 */
#include "FunctionSupport.h"

#include "cells/numfmt/DateSerial.h"

#include <cmath>

namespace quorvel::workbook::functions {

Operand number(double v)
{
    // Infinities and NaN become #NUM!, and a zero is stored as 0, so negative zero never reaches a
    // cell.
    if (!std::isfinite(v))
        return error(error_code::kNum);
    return value(CellValue::Number(v == 0 ? 0 : v));
}

Operand text(QString t)
{
    // 32767 characters is the longest text a cell holds.
    if (t.size() > 32767)
        return error(error_code::kValue);
    return value(CellValue::Text(std::move(t)));
}

Number numberArg(Args args, std::size_t i, const EvaluationContext& context, double fallback)
{
    // An omitted or Missing argument gives the fallback without reading anything.
    if (!given(args, i))
        return fallback;
    return ToNumber(context.scalar(args[i]));
}

Text textArg(Args args, std::size_t i, const EvaluationContext& context)
{
    // An omitted text argument is the empty text.
    if (!given(args, i))
        return QString();
    const CellValue v = context.scalar(args[i]);
    // An error comes back as its code, not as the text of the error.
    if (v.kind == CellValue::Kind::Error)
        return v.error;
    return ToText(v);
}

std::variant<bool, std::uint8_t> booleanArg(Args args, std::size_t i, const EvaluationContext& context, bool fallback)
{
    if (!given(args, i))
        return fallback;
    return ToBoolean(context.scalar(args[i]));
}

std::optional<std::uint8_t> numbersOf(Args args, const EvaluationContext& context, std::span<double> out,
                                      std::span<const double> fallbacks)
{
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Arguments past the end of fallbacks default to 0. INDEX, for example, passes {0, 0, 1}.
        const Number n = numberArg(args, i, context, i < fallbacks.size() ? fallbacks[i] : 0);
        // Stops at the first failing argument, so later arguments are never read.
        if (const auto* e = failed(n))
            return *e;
        out[i] = std::get<double>(n);
    }
    return std::nullopt;
}

void forEachCell(const Operand& o, const EvaluationContext& context, const std::function<bool(const CellValue&)>& visit)
{
    // A 3 x 4 area asks for 12 reads. When that is refused, nothing is visited and the caller is
    // not told.
    if (!context.spend((long long)(o.row2 - o.row1 + 1) * (o.column2 - o.column1 + 1)))
        return;
    for (int r = o.row1; r <= o.row2; ++r)
        for (int c = o.column1; c <= o.column2; ++c)
            if (!visit(context.valueAt(o, r, c)))
                return;
}

std::variant<std::vector<double>, std::uint8_t> collectNumbers(Args args, const EvaluationContext& context)
{
    std::vector<double> numbers;
    std::optional<std::uint8_t> failure;
    for (const Operand& arg : args) {
        if (isReference(arg) || arg.kind == Operand::Kind::Array) {
            const auto grid = gridOf(arg, context);
            // A reference the budget refuses yields no cells, so it adds no numbers.
            for (const CellValue& v : grid ? grid->cells : std::vector<CellValue>{}) {
                if (v.kind == CellValue::Kind::Error) {
                    failure = v.error;
                    // Only breaks out of this argument's cells; the check after the argument
                    // returns the error.
                    break;
                }
                if (v.kind == CellValue::Kind::Number)
                    numbers.push_back(v.number);
            }
        } else if (arg.kind == Operand::Kind::Missing) {
            // A Missing argument counts as 0.
            numbers.push_back(0);
        } else {
            // A direct value is read from arg.value itself, not through context.scalar.
            const Number n = ToNumber(arg.value);
            if (const auto* e = failed(n))
                failure = *e;
            else
                numbers.push_back(std::get<double>(n));
        }
        if (failure)
            return *failure;
    }
    return numbers;
}

std::optional<Grid> gridOf(const Operand& o, const EvaluationContext& context)
{
    Grid grid;
    if (o.kind == Operand::Kind::Array && o.array) {
        grid.rows = o.array->rows;
        grid.columns = o.array->columns;
        // Array constants are copied whole and cost no reads.
        grid.cells = o.array->cells;
        return grid;
    }
    if (!isReference(o)) {
        // Any other value becomes a 1 x 1 grid (rows and columns default to 1); Missing becomes an
        // empty cell.
        grid.cells.push_back(o.kind == Operand::Kind::Missing ? CellValue{} : o.value);
        return grid;
    }
    grid.rows = o.row2 - o.row1 + 1;
    grid.columns = o.column2 - o.column1 + 1;
    // The reads are asked for before any cell is read, so a refused budget returns nothing at all.
    if (!context.spend((long long)grid.rows * grid.columns))
        return std::nullopt;
    grid.cells.reserve(std::size_t(grid.rows) * std::size_t(grid.columns));
    for (int r = o.row1; r <= o.row2; ++r)
        for (int c = o.column1; c <= o.column2; ++c)
            grid.cells.push_back(context.valueAt(o, r, c));
    return grid;
}

QRegularExpression WildcardPattern(const QString& wildcards, bool whole)
{
    QString pattern;
    for (qsizetype i = 0; i < wildcards.size(); ++i) {
        const QChar c = wildcards.at(i);
        // ~ makes the next character literal, and a ~ at the end stays a literal ~. For example,
        // "a~*b?" becomes the pattern a\*b. and matches "a*bc".
        if (c == QLatin1Char('~') && i + 1 < wildcards.size())
            pattern += QRegularExpression::escape(QString(wildcards.at(++i)));
        else if (c == QLatin1Char('*'))
            pattern += whole ? QStringLiteral(".*") : QStringLiteral(".*?");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    // anchoredPattern makes the pattern cover the whole text, and DotMatchesEverythingOption lets
    // ? and * match line breaks too.
    return QRegularExpression(whole ? QRegularExpression::anchoredPattern(pattern) : pattern,
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

std::optional<double> serialOf(int year, int month, int day)
{
    // Years 0-1899 count from 1900, as both applications read them.
    if (year >= 0 && year < 1900)
        year += 1900;
    if (year < 1900 || year > 9999)
        return std::nullopt;
    const QDate first(year, 1, 1);
    // addMonths from day 1 always gives a valid date, so any spill-over of the day count is
    // handled by addDays alone.
    const QDate date = first.addMonths(month - 1).addDays(day - 1);
    if (!date.isValid())
        return std::nullopt;
    const auto serial = DateToSerial(date);
    if (!serial)
        return std::nullopt;
    return double(*serial);
}

} // namespace quorvel::workbook::functions
