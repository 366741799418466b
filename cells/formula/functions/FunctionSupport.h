#pragma once

#include "cells/formula/FormulaError.h"
#include "cells/formula/FormulaEvaluator.h"
#include "cells/formula/FormulaFunctions.h"

#include <QRegularExpression>

#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

// What the worksheet functions share: results, argument coercion and walking references.
namespace quorvel::workbook::functions {

using Args = std::span<const Operand>;
using Result = std::optional<Operand>;
using Number = std::variant<double, std::uint8_t>;  // a number, or an error code
using Text = std::variant<QString, std::uint8_t>;   // a text, or an error code

inline Operand value(CellValue v) { return Operand::Of(std::move(v)); }
inline Operand error(std::uint8_t code) { return value(CellValue::Error(code)); }
Operand number(double v);  // #NUM! when not finite; no negative zero
inline Operand boolean(bool b) { return value(CellValue::Boolean(b)); }
Operand text(QString t);   // #VALUE! when longer than a cell holds

inline bool isReference(const Operand& o) { return o.kind == Operand::Kind::Ref || o.kind == Operand::Kind::Area; }
inline bool given(Args args, std::size_t i) { return i < args.size() && args[i].kind != Operand::Kind::Missing; }
inline const std::uint8_t* failed(const Number& n) { return std::get_if<std::uint8_t>(&n); }
inline const std::uint8_t* failed(const Text& t) { return std::get_if<std::uint8_t>(&t); }

// f of what a number or text argument holds; an error code passes through instead.
template <typename Value, typename F>
Result unlessFailed(const std::variant<Value, std::uint8_t>& argument, F f)
{
    if (const auto* e = std::get_if<std::uint8_t>(&argument))
        return error(*e);
    return f(std::get<Value>(argument));
}

// Argument i as a number (fallback when omitted) or as a text; errors pass through.
Number numberArg(Args args, std::size_t i, const EvaluationContext& context, double fallback = 0);
Text textArg(Args args, std::size_t i, const EvaluationContext& context);
// Argument i as a boolean (fallback when omitted); an error code when it is none.
std::variant<bool, std::uint8_t> booleanArg(Args args, std::size_t i, const EvaluationContext& context, bool fallback);

// The numbers of arguments 0..n-1 at once; the first failure's code, or none.
std::optional<std::uint8_t> numbersOf(Args args, const EvaluationContext& context, std::span<double> out,
                                      std::span<const double> fallbacks = {});

// Visits every cell of a reference row by row; stops early when visit returns false.
void forEachCell(const Operand& o, const EvaluationContext& context, const std::function<bool(const CellValue&)>& visit);

// The numbers an aggregate works on: in references only numbers count; arguments given directly
// count when they read as numbers. The first error wins.
std::variant<std::vector<double>, std::uint8_t> collectNumbers(Args args, const EvaluationContext& context);

// A rectangle of values: a reference's cells, an array constant, or one value.
struct Grid {
    int rows = 1;
    int columns = 1;
    std::vector<CellValue> cells; // row by row
    const CellValue& at(int r, int c) const { return cells[std::size_t(r) * std::size_t(columns) + std::size_t(c)]; }
};
// Empty when the reads budget is spent.
std::optional<Grid> gridOf(const Operand& o, const EvaluationContext& context);

// A text with the ? * and ~ wildcards as a case-insensitive pattern: the whole text (criteria,
// look-ups) or its first occurrence (SEARCH).
QRegularExpression WildcardPattern(const QString& wildcards, bool whole);

// The 1900-system serial day of a date; nullopt outside the dates the system shows.
std::optional<double> serialOf(int year, int month, int day);

} // namespace quorvel::workbook::functions
