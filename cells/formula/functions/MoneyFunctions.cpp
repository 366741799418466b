/*
 * Time-value-of-money functions, each solving the annuity identity below for one of its terms. FV,
 * PV, PMT and NPER read five numbers through withNumbers and use closed forms. Each keeps a
 * separate branch for a zero rate, where annuityFactor would divide by zero. RATE has no closed
 * form and searches for the rate at which balance, the identity's left side, reaches zero.
 */
#include "FunctionSupport.h"
#include "Functions.h"

#include <cmath>
#include <tuple>

namespace quorvel::workbook::functions {

namespace {

// The annuity identity pv*(1+r)^n + pmt*(1+r*type)*((1+r)^n-1)/r + fv = 0, which every one of
// these functions solves for one of its terms.
double annuityFactor(double rate, double periods) { return (std::pow(1 + rate, periods) - 1) / rate; }

// Reads N numbers into a zeroed array and passes it to f, or returns the error numbersOf reports.
template <std::size_t N, typename F>
Result withNumbers(Args args, const EvaluationContext& context, F f)
{
    double v[N] = {};
    if (const auto e = numbersOf(args, context, std::span<double>(v, N)))
        return error(*e);
    return f(v);
}

double balance(double rate, double periods, double payment, double present, double future, double type)
{
    if (rate == 0)
        return present + payment * periods + future;
    return present * std::pow(1 + rate, periods) + payment * (1 + rate * type) * annuityFactor(rate, periods) + future;
}

} // namespace

Result Fv(Args args, const EvaluationContext& context)
{
    return withNumbers<5>(args, context, [](const double* v) {
        // Any non-zero type means payments at the start of each period, which scales each payment
        // by 1 + rate.
        const auto [rate, periods, payment, present, type] = std::tuple{v[0], v[1], v[2], v[3], v[4] != 0};
        // At rate 0 no interest accrues: present 100 and payment 10 over 5 periods give -(100 +
        // 50) = -150.
        if (rate == 0)
            return number(-(present + payment * periods));
        return number(-(present * std::pow(1 + rate, periods) + payment * (1 + rate * type) * annuityFactor(rate, periods)));
    });
}

Result Pv(Args args, const EvaluationContext& context)
{
    return withNumbers<5>(args, context, [](const double* v) {
        const auto [rate, periods, payment, future, type] = std::tuple{v[0], v[1], v[2], v[3], v[4] != 0};
        if (rate == 0)
            return number(-(future + payment * periods));
        return number(-(future + payment * (1 + rate * type) * annuityFactor(rate, periods)) / std::pow(1 + rate, periods));
    });
}

Result Pmt(Args args, const EvaluationContext& context)
{
    return withNumbers<5>(args, context, [](const double* v) {
        const auto [rate, periods, present, future, type] = std::tuple{v[0], v[1], v[2], v[3], v[4] != 0};
        // Zero periods is #NUM! for any rate, since both branches would divide by periods or by an
        // annuity factor that is then 0.
        if (periods == 0)
            return error(error_code::kNum);
        if (rate == 0)
            return number(-(present + future) / periods);
        return number(-(future + present * std::pow(1 + rate, periods)) / ((1 + rate * type) * annuityFactor(rate, periods)));
    });
}

Result Nper(Args args, const EvaluationContext& context)
{
    return withNumbers<5>(args, context, [](const double* v) {
        const auto [rate, payment, present, future, type] = std::tuple{v[0], v[1], v[2], v[3], v[4] != 0};
        if (rate == 0)
            return payment == 0 ? error(error_code::kNum) : number(-(present + future) / payment);
        const double scaled = payment * (1 + rate * type);
        // From the identity, (1+rate)^n equals ratio, so n = log(ratio)/log(1+rate). A
        // non-positive ratio, or a rate at or below -1, has no real logarithm.
        const double ratio = (scaled - future * rate) / (scaled + present * rate);
        if (ratio <= 0 || rate <= -1)
            return error(error_code::kNum);
        return number(std::log(ratio) / std::log(1 + rate));
    });
}

Result Rate(Args args, const EvaluationContext& context)
{
    double v[6] = {};
    // The guess defaults to 0.1.
    const double fallbacks[] = {0, 0, 0, 0, 0, 0.1};
    if (const auto e = numbersOf(args, context, v, fallbacks))
        return error(*e);
    const double periods = v[0], payment = v[1], present = v[2], future = v[3], type = v[4] != 0;
    // Newton's method from the guess, as both applications solve it.
    double rate = v[5];
    // Each step estimates the slope by a forward difference whose step is at least 1e-7 and grows
    // with large rates. The search returns once a step moves less than 1e-10. A flat or infinite
    // slope, a step to -1 or below, or 100 steps without converging gives #NUM!.
    for (int i = 0; i < 100; ++i) {
        const double f = balance(rate, periods, payment, present, future, type);
        const double step = std::max(1e-7, std::fabs(rate) * 1e-7);
        const double slope = (balance(rate + step, periods, payment, present, future, type) - f) / step;
        if (slope == 0 || !std::isfinite(slope))
            break;
        const double next = rate - f / slope;
        if (!std::isfinite(next) || next <= -1)
            break;
        if (std::fabs(next - rate) < 1e-10)
            return number(next);
        rate = next;
    }
    return error(error_code::kNum);
}

} // namespace quorvel::workbook::functions
