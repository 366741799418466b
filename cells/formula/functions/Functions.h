#pragma once

#include "cells/formula/FormulaFunctions.h"

#include <optional>
#include <span>

// The worksheet functions this engine computes, one evaluator each; FunctionTable.cpp names them
// beside their BIFF numbers. Empty result: not computed here (volatile functions without inputs).
namespace quorvel::workbook::functions {

#define QUORVEL_FUNCTIONS(X) \
    /* sums and numbers */ \
    X(Count) X(CountA) X(Sum) X(Average) X(Min) X(Max) X(Product) X(Pi) X(Sqrt) X(Exp) X(Ln) X(Log10) X(Log) \
    X(Abs) X(Int) X(Sign) X(Round) X(RoundUp) X(RoundDown) X(Trunc) X(Mod) X(Power) X(Rand) \
    /* logic and information */ \
    X(If) X(IsNA) X(IsError) X(IsErr) X(IsText) X(IsNonText) X(IsNumber) X(IsBlank) X(IsLogical) X(IsRef) \
    X(IfError) X(NA) X(True) X(False) X(And) X(Or) X(Not) X(N) X(T) \
    /* text */ \
    X(Rept) X(Mid) X(Len) X(Value) X(Lower) X(Upper) X(Proper) X(Trim) X(Clean) X(Left) X(Right) X(Exact) \
    X(Concatenate) X(Replace) X(Substitute) X(Code) X(Char) X(Find) X(Search) X(TextOf) X(Dollar) X(Fixed) \
    /* conditional sums */ \
    X(SumIf) X(CountIf) X(CountBlank) X(SumProduct) \
    /* lookup */ \
    X(Row) X(Column) X(Rows) X(Columns) X(Choose) X(VLookup) X(HLookup) X(Match) X(Index) \
    /* date and time */ \
    X(Date) X(Time) X(Year) X(Month) X(Day) X(Hour) X(Minute) X(Second) X(Weekday) X(Now) X(Today) \
    X(DateValue) X(TimeValue) X(Days360) X(DateDif) X(EDate) X(EOMonth) X(NetworkDays) X(WeekNum) \
    /* money */ \
    X(Pv) X(Fv) X(Nper) X(Pmt) X(Rate)

#define QUORVEL_DECLARE_FUNCTION(name) \
    std::optional<Operand> name(std::span<const Operand> args, const EvaluationContext& context);
QUORVEL_FUNCTIONS(QUORVEL_DECLARE_FUNCTION)
#undef QUORVEL_DECLARE_FUNCTION

} // namespace quorvel::workbook::functions
