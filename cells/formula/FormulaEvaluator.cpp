/*
 * Computes a cell's formula value from its BIFF8 tokens with a stack machine. EvaluateFormula
 * decodes the tokens, builds an EvaluationContext for the cell and runs a Machine over them.
 * Operands on the stack are values, references or arrays. Operators turn references into single
 * values through the context before computing, while functions go to CallFunction with the
 * operands as they stand. An unhandled token, a stack that does not balance, or readsLeft falling
 * below zero ends the evaluation with no result.
 */
#include "FormulaEvaluator.h"

#include "FormulaFunctions.h"
#include "FormulaTokens.h"
#include "FunctionTable.h"
#include "TokenDecoder.h"

#include <cmath>
#include <vector>

namespace quorvel::workbook {

// Codes outside the seven listed ones give an empty text.
QString ErrorText(std::uint8_t code)
{
    switch (code) {
    case error_code::kNull: return QStringLiteral("#NULL!");
    case error_code::kDiv0: return QStringLiteral("#DIV/0!");
    case error_code::kValue: return QStringLiteral("#VALUE!");
    case error_code::kRef: return QStringLiteral("#REF!");
    case error_code::kName: return QStringLiteral("#NAME?");
    case error_code::kNum: return QStringLiteral("#NUM!");
    case error_code::kNA: return QStringLiteral("#N/A");
    default: return QString();
    }
}

namespace {

CellValue numberResult(double value)
{
    // Overflow or an invalid operation gives #NUM!: 1e308*10 is infinite, and pow(-8, 1/3) is not
    // a number.
    if (!std::isfinite(value))
        return CellValue::Error(error_code::kNum);
    return CellValue::Number(value == 0 ? 0 : value); // no negative zero
}

CellValue arithmetic(std::uint8_t op, const CellValue& left, const CellValue& right)
{
    // The left operand is converted and its error returned before the right one is even looked at.
    const auto a = ToNumber(left);
    if (const auto* error = std::get_if<std::uint8_t>(&a))
        return CellValue::Error(*error);
    const auto b = ToNumber(right);
    if (const auto* error = std::get_if<std::uint8_t>(&b))
        return CellValue::Error(*error);
    const double x = std::get<double>(a);
    const double y = std::get<double>(b);
    switch (op) {
    case ptg::kAdd: return numberResult(x + y);
    case ptg::kSub: return numberResult(x - y);
    case ptg::kMul: return numberResult(x * y);
    case ptg::kDiv:
        if (y == 0)
            return CellValue::Error(error_code::kDiv0);
        return numberResult(x / y);
    // Only power reaches this branch, since step sends every other operator elsewhere. Here 0^0
    // gives #NUM! and 0^-1 gives #DIV/0!.
    default: // power
        if (x == 0 && y == 0)
            return CellValue::Error(error_code::kNum);
        if (x == 0 && y < 0)
            return CellValue::Error(error_code::kDiv0);
        return numberResult(std::pow(x, y));
    }
}

// Numbers sort before texts, texts before booleans; an empty cell takes the other side's type.
int typeRank(const CellValue& v)
{
    switch (v.kind) {
    case CellValue::Kind::Text: return 1;
    case CellValue::Kind::Boolean: return 2;
    default: return 0;
    }
}

// Stands in for an empty cell beside a value of the given kind. Two empty cells both end up as the
// number 0 and compare equal.
CellValue emptyLike(const CellValue& other)
{
    switch (other.kind) {
    case CellValue::Kind::Text: return CellValue::Text(QString());
    case CellValue::Kind::Boolean: return CellValue::Boolean(false);
    default: return CellValue::Number(0);
    }
}

CellValue comparison(std::uint8_t op, CellValue left, CellValue right)
{
    // An error on either side is returned unchanged, the left one first.
    if (left.kind == CellValue::Kind::Error)
        return left;
    if (right.kind == CellValue::Kind::Error)
        return right;
    if (left.kind == CellValue::Kind::Empty)
        left = emptyLike(right);
    if (right.kind == CellValue::Kind::Empty)
        right = emptyLike(left);
    int order = 0;
    // Different kinds decide by rank alone, so any boolean is greater than any number or text.
    if (typeRank(left) != typeRank(right)) {
        order = typeRank(left) < typeRank(right) ? -1 : 1;
    } else if (left.kind == CellValue::Kind::Text) {
        // Texts compare without regard to case, so "abc" equals "ABC".
        order = left.text.compare(right.text, Qt::CaseInsensitive);
    } else {
        const double x = left.kind == CellValue::Kind::Boolean ? double(left.boolean) : left.number;
        const double y = right.kind == CellValue::Kind::Boolean ? double(right.boolean) : right.number;
        // Equal within the 15 digits the applications keep: 0.1+0.2 equals 0.3.
        const double tolerance = 1e-15 * std::max(std::fabs(x), std::fabs(y));
        order = std::fabs(x - y) <= tolerance ? 0 : (x < y ? -1 : 1);
    }
    switch (op) {
    case ptg::kLT: return CellValue::Boolean(order < 0);
    case ptg::kLE: return CellValue::Boolean(order <= 0);
    case ptg::kEQ: return CellValue::Boolean(order == 0);
    case ptg::kGE: return CellValue::Boolean(order >= 0);
    case ptg::kGT: return CellValue::Boolean(order > 0);
    // Only not-equal is left for the default.
    default: return CellValue::Boolean(order != 0);
    }
}

CellValue concatenation(const CellValue& left, const CellValue& right)
{
    if (left.kind == CellValue::Kind::Error)
        return left;
    if (right.kind == CellValue::Kind::Error)
        return right;
    const QString joined = ToText(left) + ToText(right);
    if (joined.size() > 32767)
        return CellValue::Error(error_code::kValue);
    return CellValue::Text(joined);
}

// Runs decoded tokens in postfix order on an operand stack. A token list succeeds only if it
// leaves exactly one operand.
class Machine {
public:
    explicit Machine(const EvaluationContext& context) : mContext(context) {}

    // False when the tokens hold something this evaluator does not compute.
    bool run(const std::vector<DecodedToken>& tokens)
    {
        for (const DecodedToken& t : tokens) {
            if (!step(t))
                return false;
        }
        // More than one operand left means tokens that never combined into a single result.
        return mStack.size() == 1;
    }

    CellValue result() const
    {
        // The top operand is made a single value by the context's scalar before the empty check.
        CellValue value = mContext.scalar(mStack.back());
        // A formula that shows an empty cell shows 0.
        if (value.kind == CellValue::Kind::Empty)
            return CellValue::Number(0);
        return value;
    }

private:
    bool pop(Operand& out)
    {
        if (mStack.empty())
            return false;
        out = std::move(mStack.back());
        mStack.pop_back();
        return true;
    }
    void push(Operand operand) { mStack.push_back(std::move(operand)); }
    void pushValue(CellValue value) { mStack.push_back(Operand::Of(std::move(value))); }

    bool binary(std::uint8_t op)
    {
        Operand b, a;
        // The right operand is on top, so it is popped first.
        if (!pop(b) || !pop(a))
            return false;
        // Range and intersection work on the references themselves, before any value is read.
        if (op == ptg::kRange || op == ptg::kIsect)
            return referenceOperator(op, a, b);
        const CellValue x = mContext.scalar(a);
        const CellValue y = mContext.scalar(b);
        if (op == ptg::kConcat) {
            pushValue(concatenation(x, y));
        } else if (op >= ptg::kLT && op <= ptg::kNE) {
            pushValue(comparison(op, x, y));
        } else {
            pushValue(arithmetic(op, x, y));
        }
        return true;
    }

    bool referenceOperator(std::uint8_t op, const Operand& a, const Operand& b)
    {
        const bool references = (a.kind == Operand::Kind::Ref || a.kind == Operand::Kind::Area)
            && (b.kind == Operand::Kind::Ref || b.kind == Operand::Kind::Area);
        // A mismatch pushes a #VALUE! result rather than failing, so the rest of the formula still
        // runs.
        if (!references || a.sheet != b.sheet) {
            pushValue(CellValue::Error(error_code::kValue));
            return true;
        }
        if (op == ptg::kRange) {
            // Each operand's corners are already ordered, so the range is their bounding box:
            // (0,0) and (2,2) give rows 0-2 and columns 0-2.
            push(Operand::Area(std::min(a.row1, b.row1), std::min(a.column1, b.column1), std::max(a.row2, b.row2),
                               std::max(a.column2, b.column2), a.sheet));
            return true;
        }
        // The intersection keeps the overlap: rows 0-2 and rows 1-3 give rows 1-2, and no overlap
        // gives #NULL!.
        const int r1 = std::max(a.row1, b.row1), r2 = std::min(a.row2, b.row2);
        const int c1 = std::max(a.column1, b.column1), c2 = std::min(a.column2, b.column2);
        if (r1 > r2 || c1 > c2)
            pushValue(CellValue::Error(error_code::kNull));
        else
            push(Operand::Area(r1, c1, r2, c2, a.sheet));
        return true;
    }

    bool unary(std::uint8_t op)
    {
        Operand a;
        if (!pop(a))
            return false;
        const CellValue value = mContext.scalar(a);
        if (op == ptg::kUplus) {
            // Unary plus leaves the value as it is, text included; minus and percent convert it to
            // a number first.
            pushValue(value);
            return true;
        }
        const auto number = ToNumber(value);
        if (const auto* error = std::get_if<std::uint8_t>(&number))
            pushValue(CellValue::Error(*error));
        else
            pushValue(numberResult(op == ptg::kUminus ? -std::get<double>(number) : std::get<double>(number) / 100));
        return true;
    }

    bool call(int function, int argCount)
    {
        if (int(mStack.size()) < argCount)
            return false;
        // The top argCount operands are the arguments in order, with the first one lowest.
        std::vector<Operand> args(mStack.end() - argCount, mStack.end());
        mStack.resize(mStack.size() - std::size_t(argCount));
        std::optional<Operand> result = CallFunction(function, args, mContext);
        // A readsLeft below zero after the call also ends the evaluation with no result.
        if (!result || mContext.readsLeft < 0)
            return false;
        push(std::move(*result));
        return true;
    }

    bool step(const DecodedToken& t)
    {
        switch (t.base) {
        case ptg::kAdd: case ptg::kSub: case ptg::kMul: case ptg::kDiv: case ptg::kPower: case ptg::kConcat:
        case ptg::kLT: case ptg::kLE: case ptg::kEQ: case ptg::kGE: case ptg::kGT: case ptg::kNE:
        case ptg::kRange: case ptg::kIsect:
            return binary(t.base);
        case ptg::kUplus: case ptg::kUminus: case ptg::kPercent:
            return unary(t.base);
        case ptg::kParen:
            // Parentheses only shape the text; the value already on top stays where it is.
            return !mStack.empty();
        case ptg::kMissArg: {
            Operand missing;
            missing.kind = Operand::Kind::Missing;
            push(missing);
            return true;
        }
        case ptg::kStr:
            pushValue(CellValue::Text(t.text));
            return true;
        case ptg::kErr:
            pushValue(CellValue::Error(t.code));
            return true;
        case ptg::kBool:
            pushValue(CellValue::Boolean(t.code != 0));
            return true;
        case ptg::kInt:
        case ptg::kNum:
            // Literal numbers also pass through numberResult, so a stored negative zero becomes 0.
            pushValue(numberResult(t.number));
            return true;
        case ptg::kRef:
        case ptg::kRefN:
        case ptg::kArea:
        case ptg::kAreaN:
            // Corners are ordered, so a reference stored with reversed ends still gives a proper
            // area.
            push(Operand::Area(std::min(t.row1, t.row2), std::min(t.column1, t.column2), std::max(t.row1, t.row2),
                               std::max(t.column1, t.column2)));
            return true;
        case ptg::kRef3d:
        case ptg::kArea3d: {
            // Without the workbook, another sheet cannot be found.
            if (!mContext.book)
                return false;
            const auto sheets = mContext.book->sheetsOf(t.data);
            // A reference spanning several sheets (Sheet1:Sheet3!A1) is not computed here.
            if (!sheets || sheets->first != sheets->second)
                return false;
            push(Operand::Area(std::min(t.row1, t.row2), std::min(t.column1, t.column2), std::max(t.row1, t.row2),
                               std::max(t.column1, t.column2), sheets->first));
            return true;
        }
        case ptg::kName:
            return name(t.data);
        case ptg::kArray: {
            if (!t.array)
                return false;
            Operand array;
            array.kind = Operand::Kind::Array;
            array.array = t.array;
            push(std::move(array));
            return true;
        }
        case ptg::kRefErr:
        case ptg::kAreaErr:
        case ptg::kRefErr3d:
        case ptg::kAreaErr3d:
            pushValue(CellValue::Error(error_code::kRef));
            return true;
        case ptg::kAttr:
            // Jumps of IF and CHOOSE only save work: every branch is evaluated in turn and the
            // function picks its result. Spaces and the volatile mark change nothing here.
            if (t.code & ptg::attr::kSum)
                return call(4, 1);
            return true;
        case ptg::kMemArea: case ptg::kMemErr: case ptg::kMemNoMem: case ptg::kMemFunc:
        case ptg::kMemAreaN: case ptg::kMemNoMemN:
            // Wrappers around a reference subexpression whose tokens follow.
            return true;
        case ptg::kNameX:
            return addInName(t);
        case ptg::kFunc:
        case ptg::kFuncVar:
            // Add-in calls are resolved through the name queued by their ptgNameX, not through the
            // function table.
            if (t.function == kAddInFunctionIndex)
                return addInCall(t.argCount);
            return call(t.function, t.argCount);
        default:
            // Shared and array formula pointers, arrays, names, other sheets.
            return false;
        }
    }

    // An add-in name stands in the stack as #NAME?, so that it gives that wherever it is not called.
    bool addInName(const DecodedToken& t)
    {
        if (!mContext.book)
            return false;
        // The lookup may be null for an unknown name. It is queued anyway, so each call still
        // pairs with its own name, innermost first.
        mAddIns.push_back(FunctionByAddInName(mContext.book->addInName(t.data, t.externName)));
        pushValue(CellValue::Error(error_code::kName));
        return true;
    }

    // A call of an add-in name: the name is the first argument; one we do not know gives #NAME?.
    bool addInCall(int argCount)
    {
        // The name's #NAME? placeholder is the lowest argument, so argCount must be at least one
        // and only the operands above it are passed: argCount 3 passes two values.
        if (argCount < 1 || int(mStack.size()) < argCount || mAddIns.empty())
            return false;
        const FunctionInfo* function = mAddIns.back();
        mAddIns.pop_back();
        std::vector<Operand> args(mStack.end() - argCount + 1, mStack.end());
        // Resizing drops the placeholder together with the arguments.
        mStack.resize(mStack.size() - std::size_t(argCount));
        if (!function) {
            pushValue(CellValue::Error(error_code::kName));
            return true;
        }
        std::optional<Operand> result = CallFunction(*function, args, mContext);
        if (!result || mContext.readsLeft < 0)
            return false;
        push(std::move(*result));
        return true;
    }

    // A defined name stands for its own formula, run in place; names within names up to a depth.
    bool name(int index)
    {
        constexpr int kMaxNameDepth = 16;
        // The depth limit stops names that refer to themselves, directly or through others, from
        // recursing without end.
        if (!mContext.book || mNameDepth >= kMaxNameDepth)
            return false;
        const auto rgce = mContext.book->nameTokens(index);
        if (!rgce || rgce->empty())
            return false;
        // A name's tokens are decoded for the calling cell, so its relative references count from
        // that cell.
        const auto tokens = DecodeTokens(*rgce, mContext.row, mContext.column);
        if (!tokens)
            return false;
        // The stack height is recorded so that the name's net effect can be checked afterwards.
        const std::size_t depth = mStack.size();
        ++mNameDepth;
        for (const DecodedToken& t : *tokens) {
            if (!step(t)) {
                --mNameDepth;
                return false;
            }
        }
        --mNameDepth;
        // The name must add exactly one operand to what was on the stack before it.
        return mStack.size() == depth + 1;
    }

    const EvaluationContext& mContext;
    std::vector<Operand> mStack;
    std::vector<const FunctionInfo*> mAddIns; // add-in names awaiting their call
    int mNameDepth = 0;
};

} // namespace

std::optional<CellValue> EvaluateFormula(std::span<const std::uint8_t> rgce, int row, int column, const CellSource& cells,
                                         const WorkbookCells* book, const VolatileInputs* volatiles,
                                         std::span<const std::uint8_t> extra)
{
    const auto tokens = DecodeTokens(rgce, row, column, extra);
    // An empty token list has nothing to compute and gives no result.
    if (!tokens || tokens->empty())
        return std::nullopt;
    // context is local, so Machine's reference to it is valid only during this call.
    EvaluationContext context{cells, row, column};
    context.book = book;
    context.volatiles = volatiles;
    Machine machine(context);
    if (!machine.run(*tokens))
        return std::nullopt;
    return machine.result();
}

} // namespace quorvel::workbook
