/*
 * Computes the logical and information worksheet functions. The IS functions share a helper that
 * tests a single scalar value of the first argument. AND and OR share a helper that folds booleans
 * over direct values and over the cells of references and arrays, stopping at the first error. IF
 * returns the chosen argument operand itself, which may be a reference, while the others return
 * new values.
 */
#include "FunctionSupport.h"
#include "Functions.h"

namespace quorvel::workbook::functions {

namespace {

using K = CellValue::Kind;

Result is(Args args, const EvaluationContext& context, bool (*test)(const CellValue&))
{
    // Only args[0] is read, reduced to one value by context.scalar.
    return boolean(test(context.scalar(args[0])));
}

Result logical(Args args, const EvaluationContext& context, bool all)
{
    bool any = false;
    bool result = all;
    std::optional<std::uint8_t> failure;
    // Returning false ends the walk over the current grid; failure then makes the loop below
    // return the error.
    auto take = [&](const CellValue& v, bool fromReference) {
        if (v.kind == K::Error) {
            failure = v.error;
            return false;
        }
        // Text and empty cells inside references or arrays are skipped, while a directly given
        // text still goes through ToBoolean and may fail.
        if (fromReference && (v.kind == K::Text || v.kind == K::Empty))
            return true;
        const auto b = ToBoolean(v);
        if (const auto* e = std::get_if<std::uint8_t>(&b)) {
            failure = *e;
            return false;
        }
        any = true;
        // result starts as true for AND and false for OR, so each value can only keep it or flip
        // it once.
        result = all ? (result && std::get<bool>(b)) : (result || std::get<bool>(b));
        return true;
    };
    for (const Operand& arg : args) {
        if (isReference(arg) || arg.kind == Operand::Kind::Array) {
            const auto grid = gridOf(arg, context);
            // A reference the read budget refuses yields no cells.
            for (const CellValue& v : grid ? grid->cells : std::vector<CellValue>{})
                if (!take(v, true))
                    break;
        } else {
            // take's return value is not needed here, since failure is checked right below.
            take(context.scalar(arg), false);
        }
        if (failure)
            return error(*failure);
    }
    // Nothing counted gives #VALUE!, as for AND over a range that holds only text.
    if (!any)
        return error(error_code::kValue);
    return boolean(result);
}

} // namespace

Result If(Args args, const EvaluationContext& context)
{
    const auto condition = ToBoolean(context.scalar(args[0]));
    if (const auto* e = std::get_if<std::uint8_t>(&condition))
        return error(*e);
    const bool taken = std::get<bool>(condition);
    // IF(FALSE, x) with no third argument gives FALSE, and the check comes before args[2] is
    // indexed.
    if (!taken && args.size() < 3)
        return boolean(false);
    const Operand& branch = args[taken ? 1 : 2];
    // An empty branch, as in IF(TRUE, , 5), gives 0.
    if (branch.kind == Operand::Kind::Missing)
        return number(0);
    return branch;
}

Result IsNA(Args a, const EvaluationContext& c) { return is(a, c, [](const CellValue& v) { return v.kind == K::Error && v.error == error_code::kNA; }); }
Result IsError(Args a, const EvaluationContext& c) { return is(a, c, [](const CellValue& v) { return v.kind == K::Error; }); }
Result IsErr(Args a, const EvaluationContext& c) { return is(a, c, [](const CellValue& v) { return v.kind == K::Error && v.error != error_code::kNA; }); }
Result IsText(Args a, const EvaluationContext& c) { return is(a, c, [](const CellValue& v) { return v.kind == K::Text; }); }
Result IsNonText(Args a, const EvaluationContext& c) { return is(a, c, [](const CellValue& v) { return v.kind != K::Text; }); }
Result IsNumber(Args a, const EvaluationContext& c) { return is(a, c, [](const CellValue& v) { return v.kind == K::Number; }); }
Result IsBlank(Args a, const EvaluationContext& c) { return is(a, c, [](const CellValue& v) { return v.kind == K::Empty; }); }
Result IsLogical(Args a, const EvaluationContext& c) { return is(a, c, [](const CellValue& v) { return v.kind == K::Boolean; }); }
// Tests the operand's kind before any value is read, so a reference counts even when its cell
// holds an error.
Result IsRef(Args a, const EvaluationContext&) { return boolean(isReference(a[0])); }

Result IfError(Args args, const EvaluationContext& context)
{
    const CellValue v = context.scalar(args[0]);
    // The fallback is read only when the first value is an error.
    return value(v.kind == K::Error ? context.scalar(args[1]) : v);
}

Result NA(Args, const EvaluationContext&) { return error(error_code::kNA); }
Result True(Args, const EvaluationContext&) { return boolean(true); }
Result False(Args, const EvaluationContext&) { return boolean(false); }
Result And(Args args, const EvaluationContext& context) { return logical(args, context, true); }
Result Or(Args args, const EvaluationContext& context) { return logical(args, context, false); }

Result Not(Args args, const EvaluationContext& context)
{
    const auto b = ToBoolean(context.scalar(args[0]));
    if (const auto* e = std::get_if<std::uint8_t>(&b))
        return error(*e);
    return boolean(!std::get<bool>(b));
}

Result N(Args args, const EvaluationContext& context)
{
    const CellValue v = context.scalar(args[0]);
    if (v.kind == K::Error)
        return error(v.error);
    if (v.kind == K::Number)
        return number(v.number);
    // TRUE gives 1, while FALSE, text and empty cells give 0.
    return number(v.kind == K::Boolean && v.boolean ? 1 : 0);
}

Result T(Args args, const EvaluationContext& context)
{
    const CellValue v = context.scalar(args[0]);
    if (v.kind == K::Error)
        return error(v.error);
    // Anything but text, errors aside, gives the empty text.
    return text(v.kind == K::Text ? v.text : QString());
}

} // namespace quorvel::workbook::functions
