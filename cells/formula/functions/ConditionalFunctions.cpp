/*
 * Implements SUMIF, COUNTIF, COUNTBLANK and SUMPRODUCT over worksheet ranges. Criterion parses the
 * second argument once into an operator, a typed operand and, for equality tests on text, a
 * wildcard pattern. conditional then walks the criteria range cell by cell and tests each cell
 * with matches. For SUMIF it adds the matching cell at the same offset in the sum range.
 * CountBlank and SumProduct work on the cells directly, the latter through grids of equal size.
 */
#include "FunctionSupport.h"
#include "Functions.h"

#include "platform/NumberText.h"

namespace quorvel::workbook::functions {

namespace {

// A SUMIF / COUNTIF criterion: "<5", ">=3", "<>x", "text" with * and ? wildcards, or a value.
class Criterion {
public:
    explicit Criterion(const CellValue& criterion)
    {
        if (criterion.kind != CellValue::Kind::Text) {
            // A non-text criterion is compared as it is, and an empty one as the number 0.
            mOperand = criterion.kind == CellValue::Kind::Empty ? CellValue::Number(0) : criterion;
            return;
        }
        QString rest = criterion.text;
        // Two-character operators are tried before one-character ones, so "<=5" gives operator <=
        // and operand 5, not < and "=5".
        for (const char* op : {"<=", ">=", "<>", "<", ">", "="}) {
            if (rest.startsWith(QLatin1String(op))) {
                mOperator = QLatin1String(op);
                rest = rest.mid(mOperator.size());
                break;
            }
        }
        static const QLocale english(QLocale::English, QLocale::UnitedStates);
        // The rest is taken as a number in US English form if it parses. Failing that, TRUE or
        // FALSE in any case becomes a boolean, and anything else is text.
        if (const auto parsed = ParseNumberText(rest, english, true))
            mOperand = CellValue::Number(parsed->value);
        else if (rest.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || rest.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            mOperand = CellValue::Boolean(rest.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
        else
            mOperand = CellValue::Text(rest);
        // Only text tested for equality or inequality gets a wildcard pattern; "<x" compares text
        // in order instead.
        if (mOperand.kind == CellValue::Kind::Text && (mOperator == QLatin1String("=") || mOperator == QLatin1String("<>") || mOperator.isEmpty())) {
            mPattern = WildcardPattern(rest, true);
        }
    }

    bool matches(const CellValue& v) const
    {
        const bool negate = mOperator == QLatin1String("<>");
        if (mOperand.kind == CellValue::Kind::Text && mPattern.isValid() && !mPattern.pattern().isEmpty()) {
            // An empty text criterion with = or with no operator matches empty cells and empty
            // text.
            if (mOperand.text.isEmpty() && !negate)
                return v.kind == CellValue::Kind::Empty || (v.kind == CellValue::Kind::Text && v.text.isEmpty());
            const bool hit = v.kind == CellValue::Kind::Text && mPattern.match(v.text).hasMatch();
            return negate ? !hit : hit;
        }
        // "<>" with nothing after it matches every cell that is not empty.
        if (mOperand.kind == CellValue::Kind::Text && mOperand.text.isEmpty() && negate)
            return v.kind != CellValue::Kind::Empty;
        // Only values of the criterion's type take part in the comparison.
        if (v.kind != mOperand.kind)
            return negate;
        // Order is -1, 0 or 1 for numbers, and a difference or a case-insensitive comparison
        // otherwise; only its sign is used below.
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

Result conditional(Args args, const EvaluationContext& context, bool summing)
{
    if (!isReference(args[0]))
        return error(error_code::kValue);
    const CellValue criterionValue = context.scalar(args[1]);
    if (criterionValue.kind == CellValue::Kind::Error)
        return error(criterionValue.error);
    const Criterion criterion(criterionValue);
    const Operand& range = args[0];
    Operand sumRange = range;
    // With a third argument, the sum range is resized to the criteria range's size, starting from
    // its own top-left cell. Criteria A1:A3 with a sum range of C5 sums C5:C7.
    if (summing && args.size() > 2) {
        if (!isReference(args[2]))
            return error(error_code::kValue);
        // The sum range has the criteria range's size, from its own top-left cell.
        sumRange = Operand::Area(args[2].row1, args[2].column1, args[2].row1 + (range.row2 - range.row1),
                                 args[2].column1 + (range.column2 - range.column1), args[2].sheet);
    }
    // The whole criteria range is charged against the evaluation budget before any cell is read.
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
                // An error in a matched cell of the sum range ends the call with that error; text
                // and other non-numbers add nothing.
                if (v.kind == CellValue::Kind::Error)
                    return error(v.error);
                if (v.kind == CellValue::Kind::Number)
                    total += v.number;
            }
        }
    }
    return summing ? number(total) : number(matched);
}

} // namespace

Result SumIf(Args args, const EvaluationContext& context) { return conditional(args, context, true); }
Result CountIf(Args args, const EvaluationContext& context) { return conditional(args, context, false); }

Result CountBlank(Args args, const EvaluationContext& context)
{
    if (!isReference(args[0]))
        return error(error_code::kValue);
    int blanks = 0;
    forEachCell(args[0], context, [&](const CellValue& v) {
        // Empty text counts as blank, just as an empty cell does.
        if (v.kind == CellValue::Kind::Empty || (v.kind == CellValue::Kind::Text && v.text.isEmpty()))
            ++blanks;
        return true;
    });
    return number(blanks);
}

Result SumProduct(Args args, const EvaluationContext& context)
{
    // Arrays of one size multiplied cell by cell; what is not a number counts as 0.
    std::vector<Grid> grids;
    for (const Operand& arg : args) {
        auto grid = gridOf(arg, context);
        if (!grid)
            return error(error_code::kValue);
        // Every argument must have the same rows and columns as the first one, otherwise the
        // result is a value error.
        if (!grids.empty() && (grid->rows != grids.front().rows || grid->columns != grids.front().columns))
            return error(error_code::kValue);
        grids.push_back(std::move(*grid));
    }
    double total = 0;
    for (std::size_t i = 0; i < grids.front().cells.size(); ++i) {
        double product = 1;
        for (const Grid& grid : grids) {
            const CellValue& v = grid.cells[i];
            // An error at any position of any grid ends the call with that error.
            if (v.kind == CellValue::Kind::Error)
                return error(v.error);
            product *= v.kind == CellValue::Kind::Number ? v.number : 0;
        }
        total += product;
    }
    return number(total);
}

} // namespace quorvel::workbook::functions
