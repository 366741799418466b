/*
 * Turns R1C1-style formula text into a `FormulaNode` tree by recursive descent, for a formula held
 * at a given 0-based row and column. Each precedence level calls the next tighter one, from
 * comparison down to primaries. References are resolved against the formula's cell into 0-based
 * positions that keep their relative flags. Syntax errors throw `FormulaError` at once. Unknown
 * names, unknown functions and references outside the sheet become #NAME? error nodes instead, and
 * only the first reason is kept, so reading goes on and a formula that is also malformed still
 * throws. Recursion depth is counted in `parseUnary`, which every nested operand passes through.
 */
#include "FormulaParser.h"

#include "FormulaCompiler.h"
#include "FormulaTokens.h"

#include <cmath>
#include <optional>

namespace quorvel::workbook {

namespace {

// Deeper nesting than any real formula; keeps the parser's recursion bounded.
constexpr int kMaxNesting = 100;

using Node = FormulaNode;
// One end of an R1C1 reference: an absolute position or an offset from the formula's cell.
struct Coordinate {
    int value = 0;
    // When relative, value is an offset from the formula's cell, 0 for a bare "R" or "C".
    // Otherwise it is the 1-based position as written.
    bool relative = false;
};

// One reference as read. A part left out marks the whole row or the whole column.
struct CellRef {
    Coordinate row;
    Coordinate column;
    bool wholeRow = false;    // "R3": the row, all columns
    bool wholeColumn = false; // "C4": the column, all rows
};

using NodePtr = std::unique_ptr<FormulaNode>;

NodePtr makeNode(Node::Kind kind)
{
    auto node = std::make_unique<Node>();
    node->kind = kind;
    return node;
}

struct ErrorLiteral {
    const char* text;
    std::uint8_t code;
};
// Matched in this order by prefix and in any letter case. The codes equal the error_code constants
// in FormulaEvaluator.h.
constexpr ErrorLiteral kErrorLiterals[] = {
    {"#NULL!", 0x00}, {"#DIV/0!", 0x07}, {"#VALUE!", 0x0F}, {"#REF!", 0x17},
    {"#NAME?", 0x1D}, {"#NUM!", 0x24},   {"#N/A", 0x2A},
};

// Holds the read position, the formula's own cell for relative references, the nesting depth and
// the first unknown-name reason. A Parser reads one formula, through one `parseFormula` call.
class Parser {
public:
    // Only a reference to the text is kept, so the formula must outlive the Parser, as it does
    // within `ParseFormulaR1C1`.
    Parser(const QString& formula, int row, int column) : mText(formula), mRow(row), mColumn(column) {}

    NodePtr parseFormula()
    {
        skipSpaces();
        if (atEnd())
            fail(QStringLiteral("the formula is empty"));
        NodePtr node = parseComparison();
        skipSpaces();
        if (!atEnd())
            fail(QStringLiteral("unexpected \"%1\" at position %2").arg(mText.mid(mPos, 10)).arg(mPos + 2));
        return node;
    }

    [[noreturn]] void fail(const QString& why) const
    {
        throw FormulaError(QStringLiteral("The formula \"=%1\" is not valid: %2.").arg(mText, why));
    }

    // The first name that exists nowhere, once the whole formula has been read.
    const QString& unknownNameReason() const { return mUnknownName; }

private:
    bool atEnd() const { return mPos >= mText.size(); }
    // Past the end this returns a null `QChar`, which matches none of the characters the parser
    // tests for.
    QChar peek(qsizetype ahead = 0) const { return mPos + ahead < mText.size() ? mText.at(mPos + ahead) : QChar(); }
    void skipSpaces()
    {
        // Only space, line feed and carriage return are skipped; a tab stops the parser as an
        // unexpected character.
        while (!atEnd() && (peek() == QLatin1Char(' ') || peek() == QLatin1Char('\n') || peek() == QLatin1Char('\r')))
            ++mPos;
    }
    bool take(QChar c)
    {
        skipSpaces();
        if (peek() == c) {
            ++mPos;
            return true;
        }
        return false;
    }

    // Scoped depth counter: entering a level raises it and fails past `kMaxNesting`, and leaving
    // the scope lowers it again.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : mParser(parser)
        {
            if (++mParser.mDepth > kMaxNesting)
                mParser.fail(QStringLiteral("it is nested too deeply"));
        }
        ~Nesting() { --mParser.mDepth; }

    private:
        Parser& mParser;
    };

    NodePtr binary(std::uint8_t token, NodePtr left, NodePtr right)
    {
        NodePtr node = makeNode(Node::Kind::Binary);
        node->code = token;
        node->children.push_back(std::move(left));
        node->children.push_back(std::move(right));
        return node;
    }

    // Two-character operators are tested first, so "<=" is not read as "<" followed by "=".
    // Comparisons group from the left: "1<2<3" compares the result of 1<2 with 3.
    NodePtr parseComparison()
    {
        NodePtr left = parseConcat();
        for (;;) {
            skipSpaces();
            std::uint8_t token = 0;
            if (mText.mid(mPos, 2) == QLatin1String("<=")) {
                token = ptg::kLE;
                mPos += 2;
            } else if (mText.mid(mPos, 2) == QLatin1String(">=")) {
                token = ptg::kGE;
                mPos += 2;
            } else if (mText.mid(mPos, 2) == QLatin1String("<>")) {
                token = ptg::kNE;
                mPos += 2;
            } else if (peek() == QLatin1Char('<')) {
                token = ptg::kLT;
                ++mPos;
            } else if (peek() == QLatin1Char('>')) {
                token = ptg::kGT;
                ++mPos;
            } else if (peek() == QLatin1Char('=')) {
                token = ptg::kEQ;
                ++mPos;
            } else {
                return left;
            }
            left = binary(token, std::move(left), parseConcat());
        }
    }

    // Concatenation binds looser than + and -, so "1+2&3" joins "3" and "3".
    NodePtr parseConcat()
    {
        NodePtr left = parseAdditive();
        while (take(QLatin1Char('&')))
            left = binary(ptg::kConcat, std::move(left), parseAdditive());
        return left;
    }

    NodePtr parseAdditive()
    {
        NodePtr left = parseMultiplicative();
        for (;;) {
            if (take(QLatin1Char('+')))
                left = binary(ptg::kAdd, std::move(left), parseMultiplicative());
            else if (take(QLatin1Char('-')))
                left = binary(ptg::kSub, std::move(left), parseMultiplicative());
            else
                return left;
        }
    }

    NodePtr parseMultiplicative()
    {
        NodePtr left = parsePower();
        for (;;) {
            if (take(QLatin1Char('*')))
                left = binary(ptg::kMul, std::move(left), parsePower());
            else if (take(QLatin1Char('/')))
                left = binary(ptg::kDiv, std::move(left), parsePower());
            else
                return left;
        }
    }

    // Exponentiation binds looser than negation (-2^2 is 4) and groups from the left.
    NodePtr parsePower()
    {
        NodePtr left = parseUnary();
        while (take(QLatin1Char('^')))
            left = binary(ptg::kPower, std::move(left), parseUnary());
        return left;
    }

    // Signs recurse, so "--1" gives two nested Unary nodes, and each level counts towards the
    // nesting limit.
    NodePtr parseUnary()
    {
        Nesting nesting(*this);
        skipSpaces();
        if (peek() == QLatin1Char('-') || peek() == QLatin1Char('+')) {
            const bool minus = peek() == QLatin1Char('-');
            ++mPos;
            NodePtr node = makeNode(Node::Kind::Unary);
            node->code = minus ? ptg::kUminus : ptg::kUplus;
            node->children.push_back(parseUnary());
            return node;
        }
        return parsePercent();
    }

    NodePtr parsePercent()
    {
        NodePtr node = parseRange();
        // Each "%" wraps the operand once more: "50%%" gives two Percent nodes.
        while (take(QLatin1Char('%'))) {
            NodePtr percent = makeNode(Node::Kind::Percent);
            percent->children.push_back(std::move(node));
            node = std::move(percent);
        }
        return node;
    }

    // A reference, or two references joined by ":" into the area they span.
    NodePtr parseRange()
    {
        // The left side is parsed as a full primary, but the right side must be raw reference
        // text. A name or a parenthesis after ":" therefore throws.
        NodePtr first = parsePrimary();
        skipSpaces();
        if (peek() != QLatin1Char(':'))
            return first;
        ++mPos;
        skipSpaces();
        const qsizetype start = mPos;
        std::optional<CellRef> second = readReference();
        if (!second)
            fail(QStringLiteral("a cell reference must follow \":\" at position %1").arg(start + 2));
        if (first->kind != Node::Kind::Ref && first->kind != Node::Kind::Area)
            fail(QStringLiteral("\":\" joins cell references only"));
        const NodePtr end = referenceNode(*second);
        NodePtr area = makeNode(Node::Kind::Area);
        // The area spans both ends, top-left corner first; each side keeps its own relative flag.
        auto pick = [](bool takeFirst, int a, bool aRel, int b, bool bRel, int& value, bool& relative) {
            value = takeFirst ? a : b;
            relative = takeFirst ? aRel : bRel;
        };
        // Each corner is chosen on its own. For example, R5C1:R2C3 resolves to rows 4 and 1 and
        // columns 0 and 2. Row1 comes from the second end (4 > 1) and row2 from the first, giving
        // rows 1 to 4 and columns 0 to 2, each with the flag of the end it came from.
        pick(first->row1 <= end->row1, first->row1, first->rowRel1, end->row1, end->rowRel1, area->row1, area->rowRel1);
        pick(first->row2 >= end->row2, first->row2, first->rowRel2, end->row2, end->rowRel2, area->row2, area->rowRel2);
        pick(first->column1 <= end->column1, first->column1, first->columnRel1, end->column1, end->columnRel1,
             area->column1, area->columnRel1);
        pick(first->column2 >= end->column2, first->column2, first->columnRel2, end->column2, end->columnRel2,
             area->column2, area->columnRel2);
        return area;
    }

    NodePtr parsePrimary()
    {
        skipSpaces();
        if (atEnd())
            fail(QStringLiteral("it ends where a value is expected"));
        const QChar c = peek();
        // The parentheses stay in the tree as a Paren node around the inner expression.
        if (c == QLatin1Char('(')) {
            ++mPos;
            NodePtr node = makeNode(Node::Kind::Paren);
            node->children.push_back(parseComparison());
            if (!take(QLatin1Char(')')))
                fail(QStringLiteral("a \")\" is missing"));
            return node;
        }
        if (c == QLatin1Char('"'))
            return parseString();
        if (c == QLatin1Char('{'))
            return parseArray();
        // A number may start with a digit or with "." followed by a digit, as in ".5". Signs are
        // left to `parseUnary`.
        if (c.isDigit() || (c == QLatin1Char('.') && peek(1).isDigit()))
            return parseNumber();
        if (c == QLatin1Char('#'))
            return parseErrorLiteral();
        // References are tried before names, so "RC" or "R1C1" is a reference. "ROUND(" is not,
        // because `readReference` refuses when a letter or "(" follows.
        if (std::optional<CellRef> ref = readReference())
            return referenceNode(*ref);
        if (c.isLetter() || c == QLatin1Char('_'))
            return parseName();
        fail(QStringLiteral("unexpected \"%1\" at position %2").arg(c).arg(mPos + 2));
    }

    NodePtr parseString()
    {
        ++mPos;
        QString value;
        for (;;) {
            if (atEnd())
                fail(QStringLiteral("a text is not closed with \""));
            // A doubled quote inside the text stands for one quote: "say ""hi""" gives say "hi".
            const QChar c = mText.at(mPos++);
            if (c == QLatin1Char('"')) {
                if (peek() == QLatin1Char('"')) {
                    value += c;
                    ++mPos;
                    continue;
                }
                break;
            }
            value += c;
        }
        // The 255-character limit applies to the text after doubled quotes are collapsed.
        if (value.size() > 255)
            fail(QStringLiteral("a text in a formula holds at most 255 characters"));
        NodePtr node = makeNode(Node::Kind::String);
        node->text = value;
        return node;
    }

    NodePtr parseNumber()
    {
        const qsizetype start = mPos;
        while (peek().isDigit())
            ++mPos;
        if (peek() == QLatin1Char('.')) {
            ++mPos;
            while (peek().isDigit())
                ++mPos;
        }
        // An exponent needs at least one digit after its optional sign. "1e" and "1e+" throw, and
        // "1e400" fails the finite check below.
        if (peek().toLower() == QLatin1Char('e')) {
            qsizetype p = mPos + 1;
            if (p < mText.size() && (mText.at(p) == QLatin1Char('+') || mText.at(p) == QLatin1Char('-')))
                ++p;
            if (p < mText.size() && mText.at(p).isDigit()) {
                mPos = p;
                while (peek().isDigit())
                    ++mPos;
            } else {
                fail(QStringLiteral("the number \"%1\" is not complete").arg(mText.mid(start, p - start)));
            }
        }
        bool ok = false;
        const double value = mText.mid(start, mPos - start).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            fail(QStringLiteral("the number \"%1\" is out of range").arg(mText.mid(start, mPos - start)));
        NodePtr node = makeNode(Node::Kind::Number);
        node->number = value;
        return node;
    }

    // An array constant: rows parted by ";", values by ","; each a number, a text, TRUE, FALSE or an error.
    NodePtr parseArray()
    {
        ++mPos; // "{"
        auto values = std::make_shared<ArrayValues>();
        for (;;) {
            int inRow = 0;
            // Every row's length must equal the first row's: {1,2;3} throws. "{}" also throws,
            // because a value is required before any separator.
            do {
                values->cells.push_back(parseArrayValue());
                ++inRow;
            } while (take(QLatin1Char(',')));
            if (values->rows == 0)
                values->columns = inRow;
            else if (inRow != values->columns)
                fail(QStringLiteral("the rows of an array constant differ in length"));
            ++values->rows;
            if (take(QLatin1Char(';')))
                continue;
            if (take(QLatin1Char('}')))
                break;
            fail(QStringLiteral("a \"}\" is missing"));
        }
        // The size is checked only once the whole constant has been read.
        if (values->columns > kMaxColumns || values->rows > kMaxRows)
            fail(QStringLiteral("the array constant is larger than a sheet"));
        NodePtr node = makeNode(Node::Kind::Array);
        node->array = std::move(values);
        return node;
    }

    CellValue parseArrayValue()
    {
        skipSpaces();
        if (peek() == QLatin1Char('"'))
            return CellValue::Text(parseString()->text);
        if (peek() == QLatin1Char('#'))
            return CellValue::Error(parseErrorLiteral()->code);
        for (const bool truth : {true, false}) {
            const QLatin1String word(truth ? "TRUE" : "FALSE");
            // TRUE and FALSE match only as whole words, so "TRUEX" falls through to the number
            // check and fails.
            if (mText.mid(mPos, word.size()).compare(word, Qt::CaseInsensitive) == 0 && !peek(word.size()).isLetterOrNumber()) {
                mPos += word.size();
                return CellValue::Boolean(truth);
            }
        }
        // Array values are not expressions, so a sign is accepted only directly before a number
        // and applied here.
        const bool negative = peek() == QLatin1Char('-');
        if (negative || peek() == QLatin1Char('+'))
            ++mPos;
        if (!peek().isDigit() && !(peek() == QLatin1Char('.') && peek(1).isDigit()))
            fail(QStringLiteral("an array constant holds only numbers, texts, TRUE, FALSE and errors"));
        const double number = parseNumber()->number;
        return CellValue::Number(negative ? -number : number);
    }

    NodePtr parseErrorLiteral()
    {
        for (const ErrorLiteral& literal : kErrorLiterals) {
            const QLatin1String text(literal.text);
            if (mText.mid(mPos, text.size()).compare(text, Qt::CaseInsensitive) == 0) {
                mPos += text.size();
                NodePtr node = makeNode(Node::Kind::Error);
                node->code = literal.code;
                return node;
            }
        }
        fail(QStringLiteral("unknown error value at position %1").arg(mPos + 2));
    }

    // Names take letters, digits, "_" and "."; a "(" after optional spaces makes the name a
    // function call.
    NodePtr parseName()
    {
        const qsizetype start = mPos;
        while (!atEnd() && (peek().isLetterOrNumber() || peek() == QLatin1Char('_') || peek() == QLatin1Char('.')))
            ++mPos;
        const QString name = mText.mid(start, mPos - start);
        skipSpaces();
        if (peek() == QLatin1Char('('))
            return parseFunction(name);
        // Any other bare name becomes #NAME?, since defined names are not looked up here.
        if (name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
            NodePtr node = makeNode(Node::Kind::Boolean);
            node->number = name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ? 1 : 0;
            return node;
        }
        return unknownName(QStringLiteral("\"%1\" is not a cell reference or a defined name").arg(name));
    }

    NodePtr parseFunction(const QString& name)
    {
        const FunctionInfo* function = FindFunction(name);
        ++mPos; // "("
        NodePtr node = makeNode(Node::Kind::Function);
        node->function = function;
        skipSpaces();
        // An empty slot becomes a Missing node: "IF(RC,,1)" has three children with the middle one
        // Missing, and "F(1,)" has two.
        if (!take(QLatin1Char(')'))) {
            for (;;) {
                skipSpaces();
                if (peek() == QLatin1Char(',') || peek() == QLatin1Char(')'))
                    node->children.push_back(makeNode(Node::Kind::Missing));
                else
                    node->children.push_back(parseComparison());
                if (take(QLatin1Char(',')))
                    continue;
                if (take(QLatin1Char(')')))
                    break;
                fail(QStringLiteral("a \")\" is missing after the arguments of %1").arg(name));
            }
        }
        // The arguments of an unknown function are read first, so a syntax error inside them still
        // throws before the soft #NAME? is recorded.
        if (!function)
            return unknownName(QStringLiteral("\"%1\" is not a known function").arg(name));
        const int count = int(node->children.size());
        // For a known function, a wrong argument count is a syntax error that throws, unlike an
        // unknown name.
        if (count < function->minArgs || count > function->maxArgs) {
            const QString expected = function->minArgs == function->maxArgs
                ? QString::number(function->minArgs)
                : QStringLiteral("%1 to %2").arg(function->minArgs).arg(function->maxArgs);
            fail(QStringLiteral("%1 takes %2 arguments, not %3").arg(QLatin1String(function->name), expected).arg(count));
        }
        return node;
    }

    // "R[-1]C", "RC[2]", "R3C4", "R3", "C[1]" at the current position; nothing when the text
    // there is not a reference (for instance a function name such as ROUND).
    std::optional<CellRef> readReference()
    {
        qsizetype p = mPos;
        CellRef ref;
        bool hasRow = false;
        bool hasColumn = false;
        auto readPart = [&](QChar letter, Coordinate& coordinate) -> bool {
            if (p >= mText.size() || mText.at(p).toUpper() != letter)
                return false;
            ++p;
            coordinate.relative = true;
            coordinate.value = 0;
            if (p < mText.size() && mText.at(p) == QLatin1Char('[')) {
                qsizetype q = p + 1;
                bool negative = false;
                if (q < mText.size() && (mText.at(q) == QLatin1Char('-') || mText.at(q) == QLatin1Char('+'))) {
                    negative = mText.at(q) == QLatin1Char('-');
                    ++q;
                }
                const qsizetype digits = q;
                while (q < mText.size() && mText.at(q).isDigit())
                    ++q;
                // A bracket needs at least one digit and a closing "]". More than six digits is
                // refused, which keeps `toInt` within range.
                if (q == digits || q >= mText.size() || mText.at(q) != QLatin1Char(']') || q - digits > 6)
                    return false;
                coordinate.value = mText.mid(digits, q - digits).toInt() * (negative ? -1 : 1);
                p = q + 1;
            } else if (p < mText.size() && mText.at(p).isDigit()) {
                const qsizetype digits = p;
                while (p < mText.size() && mText.at(p).isDigit())
                    ++p;
                if (p - digits > 6)
                    return false;
                coordinate.relative = false;
                coordinate.value = mText.mid(digits, p - digits).toInt();
            }
            return true;
        };
        hasRow = readPart(QLatin1Char('R'), ref.row);
        hasColumn = readPart(QLatin1Char('C'), ref.column);
        if (!hasRow && !hasColumn)
            return std::nullopt;
        // A letter, digit or "(" right after means a name or a function, not a reference.
        if (p < mText.size()) {
            const QChar next = mText.at(p);
            if (next.isLetterOrNumber() || next == QLatin1Char('_') || next == QLatin1Char('.') || next == QLatin1Char('('))
                return std::nullopt;
        }
        // "R3" names only a row and so spans all columns; "C[1]" spans all rows.
        ref.wholeRow = !hasColumn;
        ref.wholeColumn = !hasRow;
        mPos = p;
        return ref;
    }

    // A reference outside the sheet names no cell: noted like an unknown name, read on as row or column 1.
    int resolve(const Coordinate& coordinate, int own, int limit, const char* what)
    {
        if (!coordinate.relative) {
            if (coordinate.value < 1 || coordinate.value > limit) {
                unknownName(QStringLiteral("%1 %2 is outside the sheet (1 to %3)").arg(QLatin1String(what)).arg(coordinate.value).arg(limit));
                return 0;
            }
            return coordinate.value - 1;
        }
        const int position = own + coordinate.value;
        if (position < 0 || position >= limit) {
            unknownName(QStringLiteral("a relative %1 reference points outside the sheet").arg(QLatin1String(what)));
            return 0;
        }
        return position;
    }

    // Reading goes on, so that a formula that is also malformed counts as malformed.
    NodePtr unknownName(const QString& why)
    {
        if (mUnknownCount++ == 0)
            mUnknownName = QStringLiteral("The formula \"=%1\" is not valid: %2.").arg(mText, why);
        NodePtr node = makeNode(Node::Kind::Error);
        node->code = 0x1D; // #NAME?
        return node;
    }

    NodePtr referenceNode(const CellRef& ref)
    {
        const int before = mUnknownCount;
        NodePtr node = cellsNode(ref);
        // If resolving either coordinate counted an unknown name, the whole reference becomes
        // #NAME?. Passing `mUnknownName` back changes nothing, since the count is already past
        // zero.
        return mUnknownCount != before ? unknownName(mUnknownName) : std::move(node);
    }

    // A single cell gives a Ref with both ends equal. A whole row or column spans 0 to the sheet
    // limit minus 1 in that dimension, and its relative flags are not set here.
    NodePtr cellsNode(const CellRef& ref)
    {
        const bool area = ref.wholeRow || ref.wholeColumn;
        NodePtr node = makeNode(area ? Node::Kind::Area : Node::Kind::Ref);
        if (ref.wholeColumn) {
            node->row1 = 0;
            node->row2 = kMaxRows - 1;
        } else {
            node->row1 = node->row2 = resolve(ref.row, mRow, kMaxRows, "row");
            node->rowRel1 = node->rowRel2 = ref.row.relative;
        }
        if (ref.wholeRow) {
            node->column1 = 0;
            node->column2 = kMaxColumns - 1;
        } else {
            node->column1 = node->column2 = resolve(ref.column, mColumn, kMaxColumns, "column");
            node->columnRel1 = node->columnRel2 = ref.column.relative;
        }
        return node;
    }

    const QString& mText;
    qsizetype mPos = 0;
    int mRow;
    int mColumn;
    // Current recursion depth, raised and lowered only through `Nesting`.
    int mDepth = 0;
    QString mUnknownName;
    // Number of unknown names met; only the transition from zero stores a reason.
    int mUnknownCount = 0;
};

} // namespace

// The formula text comes without its leading "="; row and column are the formula cell's 0-based
// position. Syntax errors throw `FormulaError`, while `unknownName` carries the first soft failure
// and stays empty when there was none.
ParsedFormula ParseFormulaR1C1(const QString& formula, int row, int column)
{
    Parser parser(formula, row, column);
    ParsedFormula parsed;
    parsed.root = parser.parseFormula();
    parsed.unknownName = parser.unknownNameReason();
    return parsed;
}

} // namespace quorvel::workbook
