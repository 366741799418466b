#pragma once

#include "FormulaError.h"
#include "FunctionTable.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvel::workbook {

// A formula read into a tree: operators, operands and function calls.
struct FormulaNode {
    enum class Kind { Number, String, Boolean, Error, Missing, Ref, Area, Unary, Binary, Percent, Paren, Function, Array };
    Kind kind = Kind::Number;
    double number = 0;
    QString text;
    std::uint8_t code = 0; // error code, or operator token
    // Resolved sheet positions and relative flags of Ref / Area.
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0;
    bool rowRel1 = false, columnRel1 = false, rowRel2 = false, columnRel2 = false;
    const FunctionInfo* function = nullptr;
    std::shared_ptr<const ArrayValues> array; // Array: {1,"a";2,"b"}
    std::vector<std::unique_ptr<FormulaNode>> children;
};

struct ParsedFormula {
    std::unique_ptr<FormulaNode> root;
    // The first name that exists nowhere (a function, a name, a reference off the sheet), as a
    // message; empty when every name exists.
    QString unknownName;
};

// Reads a formula in R1C1 notation (without the leading "=") for the cell at row, column; names
// that exist nowhere become #NAME? errors and are reported. Throws FormulaError when the text
// cannot be read as a formula at all.
ParsedFormula ParseFormulaR1C1(const QString& formula, int row, int column);

} // namespace quorvel::workbook
