/*
 * Writes a parsed formula tree as BIFF8 tokens in reverse Polish order. emit walks the tree
 * recursively and passes down the class each consumer expects: 'R' for reference, 'A' for array,
 * otherwise value. One-argument SUM, IF, add-in calls and array constants are routed to their own
 * writers. Array values go to the writer's extra buffer, which EmitTokens hands to the caller, or
 * it throws when the buffer has nowhere to go. A volatile mark is written before everything when
 * any node calls a volatile function.
 */
#include "TokenEmitter.h"

#include "FormulaTokens.h"
#include "TokenWriter.h"

#include <cmath>

namespace quorvel::workbook {

namespace {

using Node = FormulaNode;
using NodePtr = std::unique_ptr<FormulaNode>;

std::uint16_t columnField(int column, bool rowRelative, bool columnRelative)
{
    // The row and column relative flags both live in the column field, beside the column number.
    return std::uint16_t(column | (rowRelative ? ptg::kRowRelative : 0) | (columnRelative ? ptg::kColumnRelative : 0));
}

std::uint8_t classed(std::uint8_t token, char wanted)
{
    // Takes a token id in its reference-class form, subtracts 0x20 and adds the wanted class. Any
    // letter other than 'R' or 'A' gives the value class.
    switch (wanted) {
    case 'R':
        return std::uint8_t(token - 0x20 + ptg::kClassReference);
    case 'A':
        return std::uint8_t(token - 0x20 + ptg::kClassArray);
    default:
        return std::uint8_t(token - 0x20 + ptg::kClassValue);
    }
}

constexpr int kIfIndex = 1;
constexpr int kSumIndex = 4;

void emitIf(const Node& node, TokenWriter& out, const AddInNames* addIns);
void emitArray(const ArrayValues& array, TokenWriter& out);
void emitAddInCall(const Node& node, char wanted, TokenWriter& out, const AddInNames* addIns);

// Writes the tokens of a node in reverse Polish order; wanted is the class its consumer expects.
void emit(const Node& node, char wanted, TokenWriter& out, const AddInNames* addIns)
{
    switch (node.kind) {
    case Node::Kind::Number:
        // Whole numbers from 0 to 65535 fit the 2-byte ptgInt. So 3 becomes ptgInt 3, while 3.5 or
        // -1 need the 8-byte ptgNum.
        if (node.number >= 0 && node.number <= 65535 && node.number == std::floor(node.number)) {
            out.u8(ptg::kInt);
            out.u16(std::uint16_t(node.number));
        } else {
            out.u8(ptg::kNum);
            out.f64(node.number);
        }
        return;
    case Node::Kind::String:
        out.u8(ptg::kStr);
        out.shortString(node.text);
        return;
    case Node::Kind::Boolean:
        out.u8(ptg::kBool);
        out.u8(node.number != 0 ? 1 : 0);
        return;
    case Node::Kind::Error:
        out.u8(ptg::kErr);
        out.u8(node.code);
        return;
    case Node::Kind::Array:
        emitArray(*node.array, out);
        return;
    case Node::Kind::Missing:
        out.u8(ptg::kMissArg);
        return;
    case Node::Kind::Ref:
        out.u8(classed(ptg::kRef, wanted));
        out.u16(std::uint16_t(node.row1));
        out.u16(columnField(node.column1, node.rowRel1, node.columnRel1));
        return;
    case Node::Kind::Area:
        out.u8(classed(ptg::kArea, wanted));
        out.u16(std::uint16_t(node.row1));
        out.u16(std::uint16_t(node.row2));
        out.u16(columnField(node.column1, node.rowRel1, node.columnRel1));
        out.u16(columnField(node.column2, node.rowRel2, node.columnRel2));
        return;
    case Node::Kind::Unary:
        // Operators take their operands as values, whatever class the operator's own consumer
        // wants.
        emit(*node.children[0], 'V', out, addIns);
        out.u8(node.code);
        return;
    case Node::Kind::Binary:
        emit(*node.children[0], 'V', out, addIns);
        emit(*node.children[1], 'V', out, addIns);
        out.u8(node.code);
        return;
    case Node::Kind::Percent:
        emit(*node.children[0], 'V', out, addIns);
        out.u8(ptg::kPercent);
        return;
    case Node::Kind::Paren:
        // Brackets pass the wanted class through to what they enclose.
        emit(*node.children[0], wanted, out, addIns);
        out.u8(ptg::kParen);
        return;
    case Node::Kind::Function: {
        const FunctionInfo& function = *node.function;
        // In an array context the short form is not used, and SUM is written as an ordinary call.
        if (function.index == kSumIndex && node.children.size() == 1 && wanted != 'A') {
            // Excel's short form of a one-argument SUM.
            emit(*node.children[0], 'R', out, addIns);
            out.u8(ptg::kAttr);
            out.u8(ptg::attr::kSum);
            out.u16(0);
            return;
        }
        if (function.index == kIfIndex && wanted != 'A') {
            emitIf(node, out, addIns);
            return;
        }
        if (function.addInName) {
            emitAddInCall(node, wanted, out, addIns);
            return;
        }
        // Each argument is written in the class the function declares for its position.
        for (std::size_t i = 0; i < node.children.size(); ++i)
            emit(*node.children[i], function.argClass(int(i)), out, addIns);
        // A function returning a reference keeps the reference class where a reference is wanted.
        const char ownClass = (wanted == 'R' && function.returnClass == 'R') ? 'R' : (wanted == 'A' ? 'A' : 'V');
        // A fixed-count function stores only its index; a variable one also stores the number of
        // arguments given.
        if (function.fixedArgs()) {
            out.u8(classed(ptg::kFunc, ownClass));
            out.u16(std::uint16_t(function.index));
        } else {
            out.u8(classed(ptg::kFuncVar, ownClass));
            out.u8(std::uint8_t(node.children.size()));
            out.u16(std::uint16_t(function.index));
        }
        return;
    }
    }
}

// A function newer than the format as later Excel versions write it: a call of function 255
// whose first argument is the add-in name.
void emitAddInCall(const Node& node, char wanted, TokenWriter& out, const AddInNames* addIns)
{
    // Without a way to find the add-in name, such a call cannot be written.
    if (!addIns)
        throw FormulaError(QStringLiteral("%1 is newer than the file format").arg(QLatin1String(node.function->name)),
                           FormulaError::Kind::UnknownName);
    const auto [externSheet, name] = (*addIns)(QString::fromLatin1(node.function->addInName));
    // The ptgNameX token for the add-in name comes first, so it is the call's first argument. The
    // count written below is therefore the arguments plus one.
    out.u8(ptg::kNameX);
    out.u16(externSheet);
    out.u16(name);
    out.u16(0);
    for (std::size_t i = 0; i < node.children.size(); ++i)
        emit(*node.children[i], node.function->argClass(int(i)), out, addIns);
    out.u8(classed(ptg::kFuncVar, wanted == 'A' ? 'A' : 'V'));
    out.u8(std::uint8_t(node.children.size() + 1));
    out.u16(kAddInFunctionIndex);
}

// An array constant: the token, then its values after all tokens (columns - 1, rows - 1, values
// row by row, each with its type byte in 9 bytes; texts as long as they are).
void emitArray(const ArrayValues& array, TokenWriter& out)
{
    // The id is moved from the reference class to the array class and followed by 7 zero bytes,
    // which the decoder skips.
    out.u8(ptg::kArray + ptg::kClassArray - ptg::kClassReference);
    for (int i = 0; i < 7; ++i)
        out.u8(0);
    TokenWriter& values = out.extra();
    values.u8(std::uint8_t(array.columns - 1));
    values.u16(std::uint16_t(array.rows - 1));
    for (const CellValue& v : array.cells) {
        switch (v.kind) {
        case CellValue::Kind::Number:
            values.u8(0x01);
            values.f64(v.number);
            // Each handled kind continues the loop. Only Empty breaks out to the shared tail,
            // which writes type 0 and 8 zero bytes.
            continue;
        case CellValue::Kind::Text:
            values.u8(0x02);
            values.string(v.text);
            continue;
        case CellValue::Kind::Boolean:
        case CellValue::Kind::Error:
            values.u8(v.kind == CellValue::Kind::Boolean ? 0x04 : 0x10);
            values.u8(v.kind == CellValue::Kind::Boolean ? std::uint8_t(v.boolean) : v.error);
            for (int i = 0; i < 7; ++i)
                values.u8(0);
            continue;
        case CellValue::Kind::Empty:
            break;
        }
        values.u8(0x00);
        for (int i = 0; i < 8; ++i)
            values.u8(0);
    }
}

// IF as Excel writes it: jumps let a reader skip the branch not taken. tAttrIf skips the
// true branch and its jump; each tAttrGoto jumps to the last byte of the function token.
void emitIf(const Node& node, TokenWriter& out, const AddInNames* addIns)
{
    constexpr int kAttrSize = 4;
    constexpr int kFuncVarSize = 4;
    // The branches are written into their own writers first, so their sizes are known before the
    // jumps that skip them. Their array values reach out's extra data through append, after those
    // of the condition, which keeps token order.
    TokenWriter whenTrue;
    TokenWriter whenFalse;
    emit(*node.children[1], 'R', whenTrue, addIns);
    const bool hasFalse = node.children.size() > 2;
    if (hasFalse)
        emit(*node.children[2], 'R', whenFalse, addIns);
    const int falseSize = hasFalse ? int(whenFalse.bytes().size()) + kAttrSize : 0;
    emit(*node.children[0], 'V', out, addIns);
    out.u8(ptg::kAttr);
    out.u8(ptg::attr::kIf);
    // The if jump skips the true branch and the 4-byte goto after it. With true and false branches
    // of 3 bytes each, the if holds 7, the first goto 3 + 4 + 3 = 10 and the second goto 3. Each
    // goto lands on the last byte of the ptgFuncVar.
    out.u16(std::uint16_t(whenTrue.bytes().size() + kAttrSize));
    out.append(whenTrue);
    out.u8(ptg::kAttr);
    out.u8(ptg::attr::kGoto);
    out.u16(std::uint16_t(falseSize + kFuncVarSize - 1));
    if (hasFalse) {
        out.append(whenFalse);
        out.u8(ptg::kAttr);
        out.u8(ptg::attr::kGoto);
        out.u16(kFuncVarSize - 1);
    }
    // This closing call token is 4 bytes, matching the kFuncVarSize used in the jump sizes above.
    out.u8(std::uint8_t(ptg::kFuncVar + 0x20));
    out.u8(std::uint8_t(node.children.size()));
    out.u16(kIfIndex);
}

bool usesVolatile(const Node& node)
{
    // The search is depth-first; the first volatile call found anywhere in the tree is enough.
    if (node.kind == Node::Kind::Function && node.function->isVolatile)
        return true;
    for (const NodePtr& child : node.children)
        if (usesVolatile(*child))
            return true;
    return false;
}

} // namespace

std::vector<std::uint8_t> EmitTokens(const FormulaNode& root, const AddInNames* addIns, std::vector<std::uint8_t>* extra)
{
    TokenWriter out;
    // Excel marks formulas with volatile functions so that they are recalculated on every change.
    if (usesVolatile(root)) {
        out.u8(ptg::kAttr);
        out.u8(ptg::attr::kVolatile);
        out.u16(0);
    }
    emit(root, 'V', out, addIns);
    if (extra)
        *extra = out.extra().bytes();
    else if (!out.extra().bytes().empty())
        throw FormulaError(QStringLiteral("array constants are not taken here"));
    return out.bytes();
}

} // namespace quorvel::workbook
