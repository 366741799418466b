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
    // Functions newer than the format: the add-in name a call is stored under (ptgNameX).
    const char* addInName = nullptr;

    // Stored with ptgFunc (no argument count) rather than ptgFuncVar.
    bool fixedArgs() const { return minArgs == maxArgs; }
    char argClass(int argument) const;
};

// The function number of calls of add-in names: the name is the call's first argument.
inline constexpr int kAddInFunctionIndex = 255;

// Case-insensitive look-up by name; nullptr when unknown.
const FunctionInfo* FindFunction(QStringView name);
// Look-up by BIFF index; nullptr when unknown.
const FunctionInfo* FunctionByIndex(int index);
// Look-up of a function newer than the format by its add-in name; nullptr when unknown.
const FunctionInfo* FunctionByAddInName(QStringView name);

} // namespace quorvel::workbook
