#include "FormulaFunctions.h"

#include "FormulaEvaluator.h"
#include "FunctionTable.h"
#include "platform/NumberText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace quorvel::workbook {

CellValue EvaluationContext::scalar(const Operand& operand) const
{
    switch (operand.kind) {
    case Operand::Kind::Value:
        return operand.value;
    case Operand::Kind::Missing:
        return CellValue{};
    case Operand::Kind::Ref:
        return valueAt(operand, operand.row1, operand.column1);
    case Operand::Kind::Area:
        if (operand.row1 == operand.row2 && column >= operand.column1 && column <= operand.column2)
            return valueAt(operand, operand.row1, column);
        if (operand.column1 == operand.column2 && row >= operand.row1 && row <= operand.row2)
            return valueAt(operand, row, operand.column1);
        return CellValue::Error(error_code::kValue);
    }
    return CellValue{};
}

std::variant<double, std::uint8_t> ToNumber(const CellValue& value)
{
    switch (value.kind) {
    case CellValue::Kind::Number: return value.number;
    case CellValue::Kind::Boolean: return value.boolean ? 1.0 : 0.0;
    case CellValue::Kind::Empty: return 0.0;
    case CellValue::Kind::Error: return value.error;
    case CellValue::Kind::Text: {
        // Texts are read as the application's formula language writes numbers.
        static const QLocale english(QLocale::English, QLocale::UnitedStates);
        if (const auto parsed = ParseNumberText(value.text, english, true))
            return parsed->value;
        return error_code::kValue;
    }
    }
    return error_code::kValue;
}

std::variant<bool, std::uint8_t> ToBoolean(const CellValue& value)
{
    switch (value.kind) {
    case CellValue::Kind::Number: return value.number != 0;
    case CellValue::Kind::Boolean: return value.boolean;
    case CellValue::Kind::Empty: return false;
    case CellValue::Kind::Error: return value.error;
    case CellValue::Kind::Text:
        if (value.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return true;
        if (value.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return false;
        return error_code::kValue;
    }
    return error_code::kValue;
}

QString NumberToText(double value)
{
    // Up to 15 significant digits, exponent written as the applications do ("1E+20").
    QString text = QString::number(value, 'g', 15).toUpper();
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    if (e >= 0) {
        QString exponent = text.mid(e + 1);
        const QChar sign = exponent.at(0) == QLatin1Char('-') ? QLatin1Char('-') : QLatin1Char('+');
        if (exponent.at(0) == QLatin1Char('-') || exponent.at(0) == QLatin1Char('+'))
            exponent.remove(0, 1);
        while (exponent.size() > 2 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        if (exponent.size() < 2)
            exponent.prepend(QLatin1Char('0'));
        text = text.left(e + 1) + sign + exponent;
    }
    return text;
}

QString ToText(const CellValue& value)
{
    switch (value.kind) {
    case CellValue::Kind::Number: return NumberToText(value.number);
    case CellValue::Kind::Boolean: return value.boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellValue::Kind::Text: return value.text;
    case CellValue::Kind::Error: return ErrorText(value.error);
    case CellValue::Kind::Empty: return QString();
    }
    return QString();
}

namespace {

using Args = std::span<const Operand>;

Operand value(CellValue v) { return Operand::Of(std::move(v)); }
Operand error(std::uint8_t code) { return value(CellValue::Error(code)); }
Operand number(double v)
{
    if (!std::isfinite(v))
        return error(error_code::kNum);
    return value(CellValue::Number(v == 0 ? 0 : v));
}
Operand boolean(bool b) { return value(CellValue::Boolean(b)); }
Operand text(QString t)
{
    if (t.size() > 32767)
        return error(error_code::kValue);
    return value(CellValue::Text(std::move(t)));
}

bool isReference(const Operand& o) { return o.kind == Operand::Kind::Ref || o.kind == Operand::Kind::Area; }

// Calls visit for every cell of a reference, row by row; stops early when visit returns false.
void forEachCell(const Operand& o, const EvaluationContext& context, const std::function<bool(const CellValue&)>& visit)
{
    if (!context.spend((long long)(o.row2 - o.row1 + 1) * (o.column2 - o.column1 + 1)))
        return;
    for (int r = o.row1; r <= o.row2; ++r)
        for (int c = o.column1; c <= o.column2; ++c)
            if (!visit(context.valueAt(o, r, c)))
                return;
}

// The numbers an aggregate (SUM, AVERAGE, MIN, MAX, PRODUCT) works on: in references only numbers
// count; arguments given directly count when they read as numbers. The first error wins.
std::variant<std::vector<double>, std::uint8_t> collectNumbers(Args args, const EvaluationContext& context)
{
    std::vector<double> numbers;
    std::optional<std::uint8_t> failure;
    for (const Operand& arg : args) {
        if (isReference(arg)) {
            forEachCell(arg, context, [&](const CellValue& v) {
                if (v.kind == CellValue::Kind::Error) {
                    failure = v.error;
                    return false;
                }
                if (v.kind == CellValue::Kind::Number)
                    numbers.push_back(v.number);
                return true;
            });
        } else if (arg.kind == Operand::Kind::Missing) {
            numbers.push_back(0);
        } else {
            const auto n = ToNumber(arg.value);
            if (const auto* e = std::get_if<std::uint8_t>(&n))
                failure = *e;
            else
                numbers.push_back(std::get<double>(n));
        }
        if (failure)
            return *failure;
    }
    return numbers;
}

template <typename Reduce>
Operand aggregate(Args args, const EvaluationContext& context, Reduce reduce)
{
    auto collected = collectNumbers(args, context);
    if (const auto* e = std::get_if<std::uint8_t>(&collected))
        return error(*e);
    return reduce(std::get<std::vector<double>>(collected));
}

Operand sum(const std::vector<double>& numbers)
{
    double total = 0;
    for (double n : numbers)
        total += n;
    return number(total);
}

Operand count(Args args, const EvaluationContext& context, bool anyValue)
{
    int counted = 0;
    for (const Operand& arg : args) {
        if (isReference(arg)) {
            forEachCell(arg, context, [&](const CellValue& v) {
                if (anyValue ? v.kind != CellValue::Kind::Empty : v.kind == CellValue::Kind::Number)
                    ++counted;
                return true;
            });
        } else if (anyValue) {
            ++counted;
        } else if (arg.kind == Operand::Kind::Missing || std::holds_alternative<double>(ToNumber(arg.value))) {
            if (arg.kind == Operand::Kind::Missing || arg.value.kind != CellValue::Kind::Error)
                ++counted;
        }
    }
    return number(counted);
}

// Rounds as the applications do: half away from zero on the decimal digits shown, so that
// ROUND(1.005, 2) is 1.01 although 1.005 is stored a little below.
double roundDecimal(double x, int digits, int mode /* 0 nearest, 1 up, -1 down */)
{
    if (digits > 15)
        return x;
    const double scale = std::pow(10.0, std::abs(digits));
    if (!std::isfinite(scale))
        return 0; // rounding to a place beyond every number
    double y = digits >= 0 ? x * scale : x / scale;
    y = QString::number(y, 'g', 15).toDouble();
    double r = 0;
    if (mode == 0)
        r = std::round(y);
    else if (mode > 0)
        r = y < 0 ? -std::ceil(-y) : std::ceil(y);
    else
        r = std::trunc(y);
    return digits >= 0 ? r / scale : r * scale;
}

std::optional<Operand> rounding(Args args, const EvaluationContext& context, int mode)
{
    const auto x = ToNumber(context.scalar(args[0]));
    if (const auto* e = std::get_if<std::uint8_t>(&x))
        return error(*e);
    int digits = 0;
    if (args.size() > 1) {
        const auto d = ToNumber(context.scalar(args[1]));
        if (const auto* e = std::get_if<std::uint8_t>(&d))
            return error(*e);
        digits = int(std::clamp(std::trunc(std::get<double>(d)), -400.0, 400.0));
    }
    return number(roundDecimal(std::get<double>(x), digits, mode));
}

template <typename F>
Operand numeric1(Args args, const EvaluationContext& context, F f)
{
    const auto x = ToNumber(context.scalar(args[0]));
    if (const auto* e = std::get_if<std::uint8_t>(&x))
        return error(*e);
    return f(std::get<double>(x));
}

template <typename F>
Operand numeric2(Args args, const EvaluationContext& context, F f)
{
    const auto x = ToNumber(context.scalar(args[0]));
    if (const auto* e = std::get_if<std::uint8_t>(&x))
        return error(*e);
    const auto y = ToNumber(context.scalar(args[1]));
    if (const auto* e = std::get_if<std::uint8_t>(&y))
        return error(*e);
    return f(std::get<double>(x), std::get<double>(y));
}

// Text arguments: an error passes through; otherwise the value's text.
std::variant<QString, std::uint8_t> textOf(const Operand& arg, const EvaluationContext& context)
{
    const CellValue v = context.scalar(arg);
    if (v.kind == CellValue::Kind::Error)
        return v.error;
    return ToText(v);
}

Operand logical(Args args, const EvaluationContext& context, bool all)
{
    bool any = false;
    bool result = all;
    std::optional<std::uint8_t> failure;
    auto take = [&](const CellValue& v, bool fromReference) {
        if (v.kind == CellValue::Kind::Error) {
            failure = v.error;
            return false;
        }
        if (fromReference && (v.kind == CellValue::Kind::Text || v.kind == CellValue::Kind::Empty))
            return true;
        const auto b = ToBoolean(v);
        if (const auto* e = std::get_if<std::uint8_t>(&b)) {
            failure = *e;
            return false;
        }
        any = true;
        result = all ? (result && std::get<bool>(b)) : (result || std::get<bool>(b));
        return true;
    };
    for (const Operand& arg : args) {
        if (isReference(arg))
            forEachCell(arg, context, [&](const CellValue& v) { return take(v, true); });
        else
            take(context.scalar(arg), false);
        if (failure)
            return error(*failure);
    }
    if (!any)
        return error(error_code::kValue);
    return boolean(result);
}

// A SUMIF / COUNTIF criterion: "<5", ">=3", "<>x", "text" with * and ? wildcards, or a value.
class Criterion {
public:
    explicit Criterion(const CellValue& criterion)
    {
        if (criterion.kind != CellValue::Kind::Text) {
            mOperand = criterion.kind == CellValue::Kind::Empty ? CellValue::Number(0) : criterion;
            return;
        }
        QString rest = criterion.text;
        for (const char* op : {"<=", ">=", "<>", "<", ">", "="}) {
            if (rest.startsWith(QLatin1String(op))) {
                mOperator = QLatin1String(op);
                rest = rest.mid(mOperator.size());
                break;
            }
        }
        static const QLocale english(QLocale::English, QLocale::UnitedStates);
        if (const auto parsed = ParseNumberText(rest, english, true))
            mOperand = CellValue::Number(parsed->value);
        else if (rest.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || rest.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            mOperand = CellValue::Boolean(rest.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
        else
            mOperand = CellValue::Text(rest);
        if (mOperand.kind == CellValue::Kind::Text && (mOperator == QLatin1String("=") || mOperator == QLatin1String("<>") || mOperator.isEmpty())) {
            QString pattern;
            for (qsizetype i = 0; i < rest.size(); ++i) {
                const QChar c = rest.at(i);
                if (c == QLatin1Char('~') && i + 1 < rest.size())
                    pattern += QRegularExpression::escape(QString(rest.at(++i)));
                else if (c == QLatin1Char('*'))
                    pattern += QStringLiteral(".*");
                else if (c == QLatin1Char('?'))
                    pattern += QLatin1Char('.');
                else
                    pattern += QRegularExpression::escape(QString(c));
            }
            mPattern = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        }
    }

    bool matches(const CellValue& v) const
    {
        const bool negate = mOperator == QLatin1String("<>");
        if (mOperand.kind == CellValue::Kind::Text && mPattern.isValid() && !mPattern.pattern().isEmpty()) {
            if (mOperand.text.isEmpty() && !negate)
                return v.kind == CellValue::Kind::Empty || (v.kind == CellValue::Kind::Text && v.text.isEmpty());
            const bool hit = v.kind == CellValue::Kind::Text && mPattern.match(v.text).hasMatch();
            return negate ? !hit : hit;
        }
        if (mOperand.kind == CellValue::Kind::Text && mOperand.text.isEmpty() && negate)
            return v.kind != CellValue::Kind::Empty;
        // Only values of the criterion's type take part in the comparison.
        if (v.kind != mOperand.kind)
            return negate;
        int order = 0;
        if (v.kind == CellValue::Kind::Number)
            order = v.number < mOperand.number ? -1 : (v.number > mOperand.number ? 1 : 0);
        else if (v.kind == CellValue::Kind::Boolean)
            order = int(v.boolean) - int(mOperand.boolean);
        else if (v.kind == CellValue::Kind::Text)
            order = v.text.compare(mOperand.text, Qt::CaseInsensitive);
        else if (v.kind == CellValue::Kind::Error)
            order = int(v.error) - int(mOperand.error);
        if (mOperator == QLatin1String("<")) return order < 0;
        if (mOperator == QLatin1String("<=")) return order <= 0;
        if (mOperator == QLatin1String(">")) return order > 0;
        if (mOperator == QLatin1String(">=")) return order >= 0;
        if (negate) return order != 0;
        return order == 0;
    }

private:
    QString mOperator;
    CellValue mOperand;
    QRegularExpression mPattern;
};

std::optional<Operand> conditional(Args args, const EvaluationContext& context, bool summing)
{
    if (!isReference(args[0]))
        return error(error_code::kValue);
    const CellValue criterionValue = context.scalar(args[1]);
    if (criterionValue.kind == CellValue::Kind::Error)
        return error(criterionValue.error);
    const Criterion criterion(criterionValue);
    const Operand& range = args[0];
    Operand sumRange = range;
    if (summing && args.size() > 2) {
        if (!isReference(args[2]))
            return error(error_code::kValue);
        // The sum range has the criteria range's size, from its own top-left cell.
        sumRange = Operand::Area(args[2].row1, args[2].column1, args[2].row1 + (range.row2 - range.row1),
                                 args[2].column1 + (range.column2 - range.column1), args[2].sheet);
    }
    if (!context.spend((long long)(range.row2 - range.row1 + 1) * (range.column2 - range.column1 + 1)))
        return error(error_code::kValue); // discarded: the budget is spent
    double total = 0;
    int matched = 0;
    for (int r = range.row1; r <= range.row2; ++r) {
        for (int c = range.column1; c <= range.column2; ++c) {
            if (!criterion.matches(context.valueAt(range, r, c)))
                continue;
            ++matched;
            if (summing) {
                const CellValue v = context.valueAt(sumRange, sumRange.row1 + r - range.row1, sumRange.column1 + c - range.column1);
                if (v.kind == CellValue::Kind::Error)
                    return error(v.error);
                if (v.kind == CellValue::Kind::Number)
                    total += v.number;
            }
        }
    }
    return summing ? number(total) : number(matched);
}

std::optional<Operand> ifFunction(Args args, const EvaluationContext& context)
{
    const auto condition = ToBoolean(context.scalar(args[0]));
    if (const auto* e = std::get_if<std::uint8_t>(&condition))
        return error(*e);
    const bool taken = std::get<bool>(condition);
    if (!taken && args.size() < 3)
        return boolean(false);
    const Operand& branch = args[taken ? 1 : 2];
    if (branch.kind == Operand::Kind::Missing)
        return number(0);
    return branch;
}

std::optional<Operand> substring(Args args, const EvaluationContext& context, int which /* -1 left, 0 mid, 1 right */)
{
    const auto source = textOf(args[0], context);
    if (const auto* e = std::get_if<std::uint8_t>(&source))
        return error(*e);
    const QString& s = std::get<QString>(source);
    auto numberArg = [&](std::size_t i, double fallback) -> std::variant<double, std::uint8_t> {
        if (i >= args.size() || args[i].kind == Operand::Kind::Missing)
            return fallback;
        return ToNumber(context.scalar(args[i]));
    };
    if (which == 0) {
        const auto start = numberArg(1, 1);
        const auto length = numberArg(2, 0);
        if (const auto* e = std::get_if<std::uint8_t>(&start))
            return error(*e);
        if (const auto* e = std::get_if<std::uint8_t>(&length))
            return error(*e);
        const double from = std::trunc(std::get<double>(start));
        const double count = std::trunc(std::get<double>(length));
        if (from < 1 || count < 0)
            return error(error_code::kValue);
        return text(s.mid(qsizetype(std::min(from - 1, 1e9)), qsizetype(std::min(count, 1e9))));
    }
    const auto length = numberArg(1, 1);
    if (const auto* e = std::get_if<std::uint8_t>(&length))
        return error(*e);
    const double count = std::trunc(std::get<double>(length));
    if (count < 0)
        return error(error_code::kValue);
    const qsizetype n = qsizetype(std::min(count, 1e9));
    return text(which < 0 ? s.left(n) : s.right(n));
}

Operand isFunction(Args args, const EvaluationContext& context, const std::function<bool(const CellValue&)>& test)
{
    return boolean(test(context.scalar(args[0])));
}

} // namespace

std::optional<Operand> CallFunction(int index, Args args, const EvaluationContext& context)
{
    using K = CellValue::Kind;
    // A stored call may claim any argument count; only counts the function takes are computed.
    const FunctionInfo* info = FunctionByIndex(index);
    if (!info || int(args.size()) < info->minArgs || int(args.size()) > info->maxArgs)
        return std::nullopt;
    switch (index) {
    case 0: return count(args, context, false);
    case 1: return ifFunction(args, context);
    case 2: return isFunction(args, context, [](const CellValue& v) { return v.kind == K::Error && v.error == error_code::kNA; });
    case 3: return isFunction(args, context, [](const CellValue& v) { return v.kind == K::Error; });
    case 4: return aggregate(args, context, sum);
    case 5:
        return aggregate(args, context, [](const std::vector<double>& n) {
            if (n.empty())
                return error(error_code::kDiv0);
            double total = 0;
            for (double v : n)
                total += v;
            return number(total / double(n.size()));
        });
    case 6:
    case 7:
        return aggregate(args, context, [index](const std::vector<double>& n) {
            if (n.empty())
                return number(0);
            return number(index == 6 ? *std::min_element(n.begin(), n.end()) : *std::max_element(n.begin(), n.end()));
        });
    case 8:
    case 9:
        if (args.empty())
            return number(index == 8 ? context.row + 1 : context.column + 1);
        if (!isReference(args[0]))
            return error(error_code::kValue);
        return number(index == 8 ? args[0].row1 + 1 : args[0].column1 + 1);
    case 10: return error(error_code::kNA);
    case 19: return number(M_PI);
    case 20: return numeric1(args, context, [](double x) { return x < 0 ? error(error_code::kNum) : number(std::sqrt(x)); });
    case 21: return numeric1(args, context, [](double x) { return number(std::exp(x)); });
    case 22: return numeric1(args, context, [](double x) { return x <= 0 ? error(error_code::kNum) : number(std::log(x)); });
    case 23: return numeric1(args, context, [](double x) { return x <= 0 ? error(error_code::kNum) : number(std::log10(x)); });
    case 24: return numeric1(args, context, [](double x) { return number(std::fabs(x)); });
    case 25: return numeric1(args, context, [](double x) { return number(std::floor(x)); });
    case 26: return numeric1(args, context, [](double x) { return number(x > 0 ? 1 : (x < 0 ? -1 : 0)); });
    case 27: return rounding(args, context, 0);
    case 30: {
        const auto s = textOf(args[0], context);
        if (const auto* e = std::get_if<std::uint8_t>(&s))
            return error(*e);
        return numeric1(args.subspan(1), context, [&](double times) {
            const QString& piece = std::get<QString>(s);
            if (times < 0 || double(piece.size()) * std::trunc(times) > 32767)
                return error(error_code::kValue);
            return text(piece.isEmpty() ? QString() : piece.repeated(qsizetype(times)));
        });
    }
    case 31: return substring(args, context, 0);
    case 32: {
        const auto s = textOf(args[0], context);
        if (const auto* e = std::get_if<std::uint8_t>(&s))
            return error(*e);
        return number(double(std::get<QString>(s).size()));
    }
    case 33: {
        const CellValue v = context.scalar(args[0]);
        if (v.kind == K::Boolean)
            return error(error_code::kValue);
        const auto n = ToNumber(v);
        if (const auto* e = std::get_if<std::uint8_t>(&n))
            return error(*e);
        return number(std::get<double>(n));
    }
    case 34: return boolean(true);
    case 35: return boolean(false);
    case 36: return logical(args, context, true);
    case 37: return logical(args, context, false);
    case 38: {
        const auto b = ToBoolean(context.scalar(args[0]));
        if (const auto* e = std::get_if<std::uint8_t>(&b))
            return error(*e);
        return boolean(!std::get<bool>(b));
    }
    case 39:
        return numeric2(args, context, [](double a, double b) {
            if (b == 0)
                return error(error_code::kDiv0);
            return number(a - b * std::floor(a / b));
        });
    case 76:
    case 77:
        if (!isReference(args[0]))
            return number(1);
        return number(index == 76 ? args[0].row2 - args[0].row1 + 1 : args[0].column2 - args[0].column1 + 1);
    case 100: {
        const auto which = ToNumber(context.scalar(args[0]));
        if (const auto* e = std::get_if<std::uint8_t>(&which))
            return error(*e);
        const double i = std::trunc(std::get<double>(which));
        if (i < 1 || i >= double(args.size()))
            return error(error_code::kValue);
        return args[std::size_t(i)];
    }
    case 112:
    case 113:
    case 118: {
        const auto s = textOf(args[0], context);
        if (const auto* e = std::get_if<std::uint8_t>(&s))
            return error(*e);
        const QString& t = std::get<QString>(s);
        if (index == 112)
            return text(t.toLower());
        if (index == 113)
            return text(t.toUpper());
        // TRIM drops leading and trailing spaces and keeps single spaces between words.
        QString trimmed;
        for (const QString& word : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            trimmed += (trimmed.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        return text(trimmed);
    }
    case 115: return substring(args, context, -1);
    case 116: return substring(args, context, 1);
    case 117: {
        const auto a = textOf(args[0], context);
        const auto b = textOf(args[1], context);
        if (const auto* e = std::get_if<std::uint8_t>(&a))
            return error(*e);
        if (const auto* e = std::get_if<std::uint8_t>(&b))
            return error(*e);
        return boolean(std::get<QString>(a) == std::get<QString>(b));
    }
    case 126: return isFunction(args, context, [](const CellValue& v) { return v.kind == K::Error && v.error != error_code::kNA; });
    case 127: return isFunction(args, context, [](const CellValue& v) { return v.kind == K::Text; });
    case 128: return isFunction(args, context, [](const CellValue& v) { return v.kind == K::Number; });
    case 129: return isFunction(args, context, [](const CellValue& v) { return v.kind == K::Empty; });
    case 190: return isFunction(args, context, [](const CellValue& v) { return v.kind != K::Text; });
    case 198: return isFunction(args, context, [](const CellValue& v) { return v.kind == K::Boolean; });
    case 130: {
        const CellValue v = context.scalar(args[0]);
        if (v.kind == K::Error)
            return error(v.error);
        return text(v.kind == K::Text ? v.text : QString());
    }
    case 131: {
        const CellValue v = context.scalar(args[0]);
        if (v.kind == K::Error)
            return error(v.error);
        if (v.kind == K::Number)
            return number(v.number);
        return number(v.kind == K::Boolean && v.boolean ? 1 : 0);
    }
    case 169: return count(args, context, true);
    case 183:
        return aggregate(args, context, [](const std::vector<double>& n) {
            if (n.empty())
                return number(0);
            double product = 1;
            for (double v : n)
                product *= v;
            return number(product);
        });
    case 197: return rounding(args, context, -1);
    case 212: return rounding(args, context, 1);
    case 213: return rounding(args, context, -1);
    case 336: {
        QString joined;
        for (const Operand& arg : args) {
            const auto s = textOf(arg, context);
            if (const auto* e = std::get_if<std::uint8_t>(&s))
                return error(*e);
            joined += std::get<QString>(s);
        }
        return text(joined);
    }
    case 337:
        return numeric2(args, context, [](double a, double b) {
            if (a == 0 && b == 0)
                return error(error_code::kNum);
            if (a == 0 && b < 0)
                return error(error_code::kDiv0);
            return number(std::pow(a, b));
        });
    case 345: return conditional(args, context, true);
    case 346: return conditional(args, context, false);
    case 347: {
        if (!isReference(args[0]))
            return error(error_code::kValue);
        int blanks = 0;
        forEachCell(args[0], context, [&](const CellValue& v) {
            if (v.kind == K::Empty || (v.kind == K::Text && v.text.isEmpty()))
                ++blanks;
            return true;
        });
        return number(blanks);
    }
    // The volatile functions, from the inputs fixed for this recalculation.
    case 63: // RAND
        if (!context.volatiles || !context.volatiles->random)
            return std::nullopt;
        return number(context.volatiles->random());
    case 74: // NOW
        if (!context.volatiles)
            return std::nullopt;
        return number(context.volatiles->now);
    case 221: // TODAY
        if (!context.volatiles)
            return std::nullopt;
        return number(std::floor(context.volatiles->now));
    default:
        return std::nullopt;
    }
}

} // namespace quorvel::workbook
