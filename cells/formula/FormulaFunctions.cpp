/*
 * Implements the value coercions and the function dispatch that formula evaluation relies on.
 * `scalar` reduces any operand to one `CellValue`, reading cells through `valueAt` so that a
 * reference with a sheet goes to the workbook when one is given. `ToNumber`, `ToBoolean` and
 * `ToText` convert values as spreadsheet applications do: the first two hand an error value back
 * as its code, and `ToText` turns it into its text. `CallFunction` looks up a function by BIFF
 * index and checks the argument count against the table entry. It then runs the entry's evaluate
 * callback, or answers #NAME? when the entry has none.
 */
#include "FormulaFunctions.h"

#include "FormulaEvaluator.h"
#include "FunctionTable.h"
#include "platform/NumberText.h"

#include <cmath>

namespace quorvel::workbook {

CellValue EvaluationContext::scalar(const Operand& operand) const
{
    switch (operand.kind) {
    case Operand::Kind::Value:
        return operand.value;
    // An omitted argument reads as an empty cell, which `ToNumber` turns into 0 and `ToText` into
    // an empty text.
    case Operand::Kind::Missing:
        return CellValue{};
    case Operand::Kind::Array:
        // An array where one value is wanted gives its first.
        return operand.array && !operand.array->cells.empty() ? operand.array->cells.front() : CellValue::Error(error_code::kValue);
    case Operand::Kind::Ref:
        return valueAt(operand, operand.row1, operand.column1);
    case Operand::Kind::Area:
        // Implicit intersection uses the context's own row and column. For example, an area on row
        // 4 spanning columns 2 to 6, in a formula at column 3, gives the cell at row 4, column 3.
        // The same area seen from column 8 falls to #VALUE!.
        if (operand.row1 == operand.row2 && column >= operand.column1 && column <= operand.column2)
            return valueAt(operand, operand.row1, column);
        if (operand.column1 == operand.column2 && row >= operand.row1 && row <= operand.row2)
            return valueAt(operand, row, operand.column1);
        return CellValue::Error(error_code::kValue);
    }
    // Reached only when kind holds a value outside the enumeration.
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
        // Text that does not parse as a number, such as "abc", gives #VALUE! rather than 0.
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
    // Any nonzero number counts as TRUE, -0.5 included.
    case CellValue::Kind::Number: return value.number != 0;
    case CellValue::Kind::Boolean: return value.boolean;
    case CellValue::Kind::Empty: return false;
    case CellValue::Kind::Error: return value.error;
    case CellValue::Kind::Text:
        // Only the words TRUE and FALSE convert, in any letter case; "1" or "yes" give #VALUE!.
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
    // The exponent is rebuilt with an explicit sign and at least two digits. Leading zeros beyond
    // two are dropped, so an exponent written "-5" becomes "E-05" and "+007" becomes "E+07".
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

std::optional<Operand> CallFunction(int index, std::span<const Operand> args, const EvaluationContext& context)
{
    // A stored call may claim any argument count; only counts the function takes are computed.
    const FunctionInfo* info = FunctionByIndex(index);
    // An index with no table entry gives no result, so the caller keeps the stored value.
    if (!info)
        return std::nullopt;
    return CallFunction(*info, args, context);
}

std::optional<Operand> CallFunction(const FunctionInfo& info, std::span<const Operand> args, const EvaluationContext& context)
{
    // The count is checked before the callback. An uncomputed function called with a wrong count
    // therefore gives no result, not #NAME?.
    if (int(args.size()) < info.minArgs || int(args.size()) > info.maxArgs)
        return std::nullopt;
    // A function this engine does not compute says so rather than giving a number.
    if (!info.evaluate)
        return Operand::Of(CellValue::Error(error_code::kName));
    return info.evaluate(args, context);
}

} // namespace quorvel::workbook
