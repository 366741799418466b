/*
 * Spreadsheet math functions. Each public function takes the formula's arguments and the
 * evaluation context and returns a Result, either a number or an error. Aggregates gather every
 * numeric argument through collectNumbers and hand the list to a reducing lambda. One-argument
 * functions go through numeric1, and two-argument ones read a fixed array with numbersOf. ROUND,
 * ROUNDUP, ROUNDDOWN and TRUNC share roundDecimal and differ only in mode.
 */
#include "FunctionSupport.h"
#include "Functions.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace quorvel::workbook::functions {

namespace {

// Any error from collecting the arguments is returned before reduce runs, so a reducer only ever
// sees numbers, though the list may be empty.
template <typename Reduce>
Result aggregate(Args args, const EvaluationContext& context, Reduce reduce)
{
    auto collected = collectNumbers(args, context);
    if (const auto* e = std::get_if<std::uint8_t>(&collected))
        return error(*e);
    return reduce(std::get<std::vector<double>>(collected));
}

// COUNT when anyValue is false, COUNTA when true. Cells of references and arrays count when
// non-empty, or only when of Number kind. A direct argument counts if anyValue is set, if it is
// Missing, or if ToNumber converts its non-error value.
Result count(Args args, const EvaluationContext& context, bool anyValue)
{
    int counted = 0;
    for (const Operand& arg : args) {
        if (isReference(arg) || arg.kind == Operand::Kind::Array) {
            const auto grid = gridOf(arg, context);
            for (const CellValue& v : grid ? grid->cells : std::vector<CellValue>{})
                if (anyValue ? v.kind != CellValue::Kind::Empty : v.kind == CellValue::Kind::Number)
                    ++counted;
        } else if (anyValue || arg.kind == Operand::Kind::Missing) {
            ++counted;
        } else if (arg.value.kind != CellValue::Kind::Error && std::holds_alternative<double>(ToNumber(arg.value))) {
            ++counted;
        }
    }
    return number(counted);
}

// Rounds as the applications do: half away from zero on the decimal digits shown, so that
// ROUND(1.005, 2) is 1.01 although 1.005 is stored a little below.
double roundDecimal(double x, int digits, int mode /* 0 nearest, 1 up, -1 down */)
{
    // Past 15 digits a double has no decimal digits left to round, so x comes back unchanged.
    if (digits > 15)
        return x;
    // Negative digits round left of the point: with digits -2 the scale is 100, and 1250 becomes
    // 12.5, then 13, then 1300 in mode 0.
    const double scale = std::pow(10.0, std::abs(digits));
    if (!std::isfinite(scale))
        return 0; // rounding to a place beyond every number
    double y = digits >= 0 ? x * scale : x / scale;
    // Printing to 15 significant digits removes binary error: 1.005*100 is just under 100.5 but
    // prints as 100.5, which std::round takes to 101.
    y = QString::number(y, 'g', 15).toDouble();
    double r = 0;
    // Mode 1 rounds away from zero (2.1 to 3, -2.1 to -3), and mode -1 rounds toward zero by
    // truncating.
    if (mode == 0)
        r = std::round(y);
    else if (mode > 0)
        r = y < 0 ? -std::ceil(-y) : std::ceil(y);
    else
        r = std::trunc(y);
    return digits >= 0 ? r / scale : r * scale;
}

Result rounding(Args args, const EvaluationContext& context, int mode)
{
    double xd[2];
    if (const auto e = numbersOf(args, context, xd))
        return error(*e);
    // Digits are truncated and clamped to ±400 so the int cast cannot overflow.
    return number(roundDecimal(xd[0], int(std::clamp(std::trunc(xd[1]), -400.0, 400.0)), mode));
}

template <typename F>
Result numeric1(Args args, const EvaluationContext& context, F f)
{
    return unlessFailed(numberArg(args, 0, context), f);
}

Operand positiveLog(double x, double base)
{
    // Logarithm by change of base; zero and negative x give #NUM!.
    return x <= 0 ? error(error_code::kNum) : number(std::log(x) / std::log(base));
}

} // namespace

Result Count(Args args, const EvaluationContext& context) { return count(args, context, false); }
Result CountA(Args args, const EvaluationContext& context) { return count(args, context, true); }

Result Sum(Args args, const EvaluationContext& context)
{
    return aggregate(args, context, [](const std::vector<double>& n) {
        double total = 0;
        for (double v : n)
            total += v;
        return number(total);
    });
}

Result Average(Args args, const EvaluationContext& context)
{
    return aggregate(args, context, [](const std::vector<double>& n) {
        // The average of no numbers is #DIV/0!.
        if (n.empty())
            return error(error_code::kDiv0);
        double total = 0;
        for (double v : n)
            total += v;
        return number(total / double(n.size()));
    });
}

Result Min(Args args, const EvaluationContext& context)
{
    return aggregate(args, context, [](const std::vector<double>& n) {
        // With no numbers, MIN and MAX give 0 rather than an error.
        return number(n.empty() ? 0 : *std::min_element(n.begin(), n.end()));
    });
}

Result Max(Args args, const EvaluationContext& context)
{
    return aggregate(args, context, [](const std::vector<double>& n) {
        return number(n.empty() ? 0 : *std::max_element(n.begin(), n.end()));
    });
}

Result Product(Args args, const EvaluationContext& context)
{
    return aggregate(args, context, [](const std::vector<double>& n) {
        // Starting at 0 for an empty list makes the product of nothing 0, not 1.
        double product = n.empty() ? 0 : 1;
        for (double v : n)
            product *= v;
        return number(product);
    });
}

Result Pi(Args, const EvaluationContext&) { return number(M_PI); }

Result Sqrt(Args args, const EvaluationContext& context)
{
    // A negative input gives #NUM! instead of the NaN that std::sqrt returns.
    return numeric1(args, context, [](double x) { return x < 0 ? error(error_code::kNum) : number(std::sqrt(x)); });
}

Result Exp(Args args, const EvaluationContext& context)
{
    return numeric1(args, context, [](double x) { return number(std::exp(x)); });
}

Result Ln(Args args, const EvaluationContext& context)
{
    return numeric1(args, context, [](double x) { return positiveLog(x, M_E); });
}

Result Log10(Args args, const EvaluationContext& context)
{
    return numeric1(args, context, [](double x) { return positiveLog(x, 10); });
}

Result Log(Args args, const EvaluationContext& context)
{
    double xb[2];
    // The base defaults to 10.
    const double fallbacks[] = {0, 10};
    if (const auto e = numbersOf(args, context, xb, fallbacks))
        return error(*e);
    // A base of 1 would divide by log(1) = 0, hence #DIV/0!. Bases of zero or below give #NUM!.
    if (xb[1] <= 0 || xb[1] == 1)
        return error(xb[1] == 1 ? error_code::kDiv0 : error_code::kNum);
    return positiveLog(xb[0], xb[1]);
}

Result Abs(Args args, const EvaluationContext& context)
{
    return numeric1(args, context, [](double x) { return number(std::fabs(x)); });
}

Result Int(Args args, const EvaluationContext& context)
{
    return numeric1(args, context, [](double x) { return number(std::floor(x)); });
}

Result Sign(Args args, const EvaluationContext& context)
{
    return numeric1(args, context, [](double x) { return number(x > 0 ? 1 : (x < 0 ? -1 : 0)); });
}

Result Round(Args args, const EvaluationContext& context) { return rounding(args, context, 0); }
Result RoundUp(Args args, const EvaluationContext& context) { return rounding(args, context, 1); }
Result RoundDown(Args args, const EvaluationContext& context) { return rounding(args, context, -1); }
// TRUNC rounds toward zero exactly as ROUNDDOWN does.
Result Trunc(Args args, const EvaluationContext& context) { return rounding(args, context, -1); }

Result Mod(Args args, const EvaluationContext& context)
{
    double ab[2];
    if (const auto e = numbersOf(args, context, ab))
        return error(*e);
    if (ab[1] == 0)
        return error(error_code::kDiv0);
    // Floored modulo, so the result takes the divisor's sign: MOD(-7, 3) is -7 - 3*floor(-2.33) =
    // -7 + 9 = 2.
    return number(ab[0] - ab[1] * std::floor(ab[0] / ab[1]));
}

Result Power(Args args, const EvaluationContext& context)
{
    double ab[2];
    if (const auto e = numbersOf(args, context, ab))
        return error(*e);
    // 0^0 is #NUM! and 0 to a negative power is #DIV/0!, checked before std::pow would give 1 or
    // infinity.
    if (ab[0] == 0 && ab[1] == 0)
        return error(error_code::kNum);
    if (ab[0] == 0 && ab[1] < 0)
        return error(error_code::kDiv0);
    return number(std::pow(ab[0], ab[1]));
}

Result Rand(Args, const EvaluationContext& context)
{
    // Without a random source in the context, RAND yields no value rather than a number.
    if (!context.volatiles || !context.volatiles->random)
        return std::nullopt;
    return number(context.volatiles->random());
}

} // namespace quorvel::workbook::functions
