/*
 * Turns BIFF8 formula tokens back into formula text by replaying them on a stack of strings. Each
 * operand token pushes its text, and each operator or function pops its operands and pushes the
 * joined text. Cell references are written in A1 or R1C1 relative to the formula's own cell, while
 * sheets, defined names and add-in names come from the optional FormulaNaming. Parentheses appear
 * only where a paren token stands, since the token order already fixes precedence.
 */
#include "FormulaDecompiler.h"

#include "FormulaEvaluator.h"
#include "FormulaTokens.h"
#include "FunctionTable.h"
#include "TokenDecoder.h"

#include "platform/ColumnLetters.h"

#include <QStringList>

#include <vector>

namespace quorvel::workbook {

namespace {

QString coordinateR1C1(QChar letter, int value, bool relative, int own)
{
    // Absolute coordinates are written 1-based, and relative ones as offsets from the own cell.
    // Row 7 seen from row 4 is "R[3]", the same row is just "R", and absolute row 4 is "R5".
    if (!relative)
        return letter + QString::number(value + 1);
    if (value == own)
        return QString(letter);
    return QStringLiteral("%1[%2]").arg(letter).arg(value - own);
}

QString cellText(int row, int column, bool rowRel, bool columnRel, int ownRow, int ownColumn, FormulaNotation notation)
{
    if (notation == FormulaNotation::R1C1)
        return coordinateR1C1(u'R', row, rowRel, ownRow) + coordinateR1C1(u'C', column, columnRel, ownColumn);
    // A1 writes the position itself whether it is relative or not, marking only the absolute parts
    // with "$".
    return (columnRel ? QString() : QStringLiteral("$")) + ColumnLetters(column) + (rowRel ? QString() : QStringLiteral("$"))
        + QString::number(row + 1);
}

QString binaryOperator(std::uint8_t base)
{
    switch (base) {
    case ptg::kAdd: return QStringLiteral("+");
    case ptg::kSub: return QStringLiteral("-");
    case ptg::kMul: return QStringLiteral("*");
    case ptg::kDiv: return QStringLiteral("/");
    case ptg::kPower: return QStringLiteral("^");
    case ptg::kConcat: return QStringLiteral("&");
    case ptg::kLT: return QStringLiteral("<");
    case ptg::kLE: return QStringLiteral("<=");
    case ptg::kEQ: return QStringLiteral("=");
    case ptg::kGE: return QStringLiteral(">=");
    case ptg::kGT: return QStringLiteral(">");
    case ptg::kNE: return QStringLiteral("<>");
    case ptg::kIsect: return QStringLiteral(" ");
    case ptg::kUnion: return QStringLiteral(",");
    case ptg::kRange: return QStringLiteral(":");
    default: return QString();
    }
}

} // namespace

// The name a ptgNameX stands for: a function of the table by its own name, another as stored.
QString addInText(const DecodedToken& t, const FormulaNaming* naming)
{
    // Without naming, or when naming has no name for the token, it shows as "?".
    const QString stored = naming ? naming->addInName(t.data, t.externName) : QString();
    if (stored.isEmpty())
        return QStringLiteral("?");
    const FunctionInfo* info = FunctionByAddInName(stored);
    return info ? QString::fromLatin1(info->name) : stored;
}

// An array constant as typed: values parted by "," and rows by ";".
QString arrayText(const ArrayValues& array)
{
    QStringList rows;
    for (int r = 0; r < array.rows; ++r) {
        QStringList values;
        for (int c = 0; c < array.columns; ++c) {
            // Cells are stored row by row, so {1,"a";2,"b"} holds 1, "a", 2, "b" in that order,
            // and cell (1,0) is at 1*2+0 = 2.
            const CellValue& v = array.cells[std::size_t(r * array.columns + c)];
            // Texts are quoted with inner quotes doubled, numbers are written to 15 significant
            // digits, and anything else goes through ToText.
            if (v.kind == CellValue::Kind::Text)
                values << QLatin1Char('"') + QString(v.text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
            else if (v.kind == CellValue::Kind::Number)
                values << QString::number(v.number, 'g', 15);
            else
                values << ToText(v);
        }
        rows << values.join(QLatin1Char(','));
    }
    return QLatin1Char('{') + rows.join(QLatin1Char(';')) + QLatin1Char('}');
}

QString DecompileFormula(std::span<const std::uint8_t> rgce, int row, int column, FormulaNotation notation,
                         const FormulaNaming* naming, std::span<const std::uint8_t> extra)
{
    // What the naming cannot name stays unknown.
    const auto orUnknown = [](const QString& text) { return text.isEmpty() ? QStringLiteral("?") : text; };
    const auto tokens = DecodeTokens(rgce, row, column, extra);
    // Tokens the decoder cannot read give an empty text rather than a partial one.
    if (!tokens)
        return QString();
    std::vector<QString> stack;
    auto pop = [&stack](QString& out) {
        if (stack.empty())
            return false;
        out = std::move(stack.back());
        stack.pop_back();
        return true;
    };
    for (const DecodedToken& t : *tokens) {
        QString a, b;
        const QString op = binaryOperator(t.base);
        if (!op.isEmpty()) {
            // The right operand is on top, so it pops first: A1, 2, add becomes "A1+2".
            if (!pop(b) || !pop(a))
                return QString();
            stack.push_back(a + op + b);
            continue;
        }
        switch (t.base) {
        case ptg::kUplus:
        case ptg::kUminus:
            if (!pop(a))
                return QString();
            stack.push_back((t.base == ptg::kUminus ? QStringLiteral("-") : QStringLiteral("+")) + a);
            break;
        case ptg::kPercent:
            if (!pop(a))
                return QString();
            stack.push_back(a + QLatin1Char('%'));
            break;
        case ptg::kParen:
            if (!pop(a))
                return QString();
            stack.push_back(QLatin1Char('(') + a + QLatin1Char(')'));
            break;
        case ptg::kMissArg:
            // An empty string holds the slot of an omitted argument, so IF(A1,,2) keeps both of
            // its commas.
            stack.emplace_back();
            break;
        case ptg::kStr:
            stack.push_back(QLatin1Char('"') + QString(t.text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"'));
            break;
        case ptg::kErr:
            stack.push_back(ErrorText(t.code));
            break;
        case ptg::kBool:
            stack.push_back(t.code ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            break;
        case ptg::kInt:
        case ptg::kNum:
            stack.push_back(QString::number(t.number, 'g', 15));
            break;
        case ptg::kRef:
        case ptg::kRefN:
            stack.push_back(cellText(t.row1, t.column1, t.rowRel1, t.columnRel1, row, column, notation));
            break;
        case ptg::kArea:
        case ptg::kAreaN:
            stack.push_back(cellText(t.row1, t.column1, t.rowRel1, t.columnRel1, row, column, notation) + QLatin1Char(':')
                            + cellText(t.row2, t.column2, t.rowRel2, t.columnRel2, row, column, notation));
            break;
        case ptg::kRef3d:
        case ptg::kArea3d: {
            const QString prefix = naming ? naming->sheetPrefix(t.data) : QString();
            QString cells = cellText(t.row1, t.column1, t.rowRel1, t.columnRel1, row, column, notation);
            if (t.base == ptg::kArea3d)
                cells += QLatin1Char(':') + cellText(t.row2, t.column2, t.rowRel2, t.columnRel2, row, column, notation);
            // When the sheet cannot be named, the whole reference shows as "?" instead of bare
            // cells that would read as the own sheet.
            stack.push_back(prefix.isEmpty() ? orUnknown(prefix) : prefix + cells);
            break;
        }
        case ptg::kName:
            stack.push_back(orUnknown(naming ? naming->definedName(t.data) : QString()));
            break;
        case ptg::kRefErr:
        case ptg::kAreaErr:
        case ptg::kRefErr3d:
        case ptg::kAreaErr3d:
            stack.push_back(QStringLiteral("#REF!"));
            break;
        case ptg::kAttr:
            // Only the sum attribute adds text; the other attributes change nothing in the written
            // formula.
            if (t.code & ptg::attr::kSum) {
                if (!pop(a))
                    return QString();
                stack.push_back(QStringLiteral("SUM(") + a + QLatin1Char(')'));
            }
            break;
        // These tokens only wrap a subexpression whose own tokens follow, so they add no text.
        case ptg::kMemArea: case ptg::kMemErr: case ptg::kMemNoMem: case ptg::kMemFunc:
        case ptg::kMemAreaN: case ptg::kMemNoMemN:
            break;
        case ptg::kArray:
            stack.push_back(t.array ? arrayText(*t.array) : QStringLiteral("?"));
            break;
        case ptg::kNameX:
            stack.push_back(addInText(t, naming));
            break;
        case ptg::kFunc:
        case ptg::kFuncVar: {
            // Too few operands means the tokens are malformed, so the whole text is abandoned.
            if (int(stack.size()) < t.argCount)
                return QString();
            QStringList args;
            for (int i = 0; i < t.argCount; ++i) {
                // Popping from the top yields the arguments last first; prepending restores their
                // order.
                args.prepend(stack.back());
                stack.pop_back();
            }
            // An add-in call carries its name, pushed by ptgNameX, as its first argument, so that
            // argument becomes the function name.
            if (t.function == kAddInFunctionIndex && !args.isEmpty()) {
                const QString name = args.takeFirst();
                stack.push_back(name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')'));
                break;
            }
            const FunctionInfo* info = FunctionByIndex(t.function);
            // An index missing from the table still shows, as FUNCTION followed by its number.
            const QString name = info ? QString::fromLatin1(info->name) : QStringLiteral("FUNCTION%1").arg(t.function);
            stack.push_back(name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')'));
            break;
        }
        default:
            stack.push_back(QStringLiteral("?"));
            break;
        }
    }
    // A well-formed formula leaves exactly one text; more than one, or none, means the tokens did
    // not balance.
    return stack.size() == 1 ? stack.front() : QString();
}

} // namespace quorvel::workbook
