#pragma once

#include "FormulaFunctions.h"

#include <QStringView>

#include <optional>
#include <span>

namespace quorvel::workbook {

// A worksheet function: its name, its BIFF8 number, what it takes and what computes it.
struct FunctionInfo {
    using Evaluator = std::optional<Operand> (*)(std::span<const Operand> args, const EvaluationContext& context);

    const char* name;
    int index;
    int minArgs;
    int maxArgs;
    char returnClass;       // 'V' value, 'R' reference, 'A' array
    const char* argClasses; // class per argument; the last one repeats
    Evaluator evaluate;     // nullptr: not computed here
    bool isVolatile = false; // recalculated on every change (RAND, NOW ...)

    // Stored with ptgFunc (no argument count) rather than ptgFuncVar.
    bool fixedArgs() const { return minArgs == maxArgs; }
    char argClass(int argument) const;
};

// Case-insensitive look-up by name; nullptr when unknown.
const FunctionInfo* FindFunction(QStringView name);
// Look-up by BIFF index; nullptr when unknown.
const FunctionInfo* FunctionByIndex(int index);

} // namespace quorvel::workbook
