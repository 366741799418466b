/*
 * A test FormulaSheet keeping values and formula tokens in maps keyed by (row, column). formula
 * compiles R1C1 text relative to its own cell and rawFormula takes tokens as given; both also set
 * the cell's cached value. RecalculateSheet reads through valueAt and formulaCells and writes
 * through storeResult, which counts each call for stores().
 */
#pragma once

#include "cells/CellValue.h"
#include "cells/formula/FormulaCompiler.h"
#include "cells/formula/Recalculation.h"

#include <QHash>
#include <QString>

#include <map>

// A sheet for tests: plain values and R1C1 formulas by A1-style position.
class SheetCells : public quorvel::workbook::FormulaSheet {
public:
    using CellValue = quorvel::workbook::CellValue;

    void set(int row, int column, CellValue value) { mValues[{row, column}] = std::move(value); }
    void formula(int row, int column, const QString& r1c1, CellValue cached = CellValue::Number(0))
    {
        mFormulas[{row, column}] = quorvel::workbook::CompileFormulaR1C1(r1c1, row, column);
        mValues[{row, column}] = std::move(cached);
    }
    void rawFormula(int row, int column, std::vector<std::uint8_t> rgce, CellValue cached)
    {
        mFormulas[{row, column}] = std::move(rgce);
        mValues[{row, column}] = std::move(cached);
    }

    CellValue valueAt(int row, int column) const override
    {
        const auto it = mValues.find({row, column});
        // A position never set gives a default-constructed CellValue.
        return it == mValues.end() ? CellValue{} : it->second;
    }
    std::vector<FormulaCell> formulaCells() const override
    {
        std::vector<FormulaCell> cells;
        // std::map order gives the cells sorted by row, then column; the fourth member is left
        // empty.
        for (const auto& [position, rgce] : mFormulas)
            cells.push_back({position.first, position.second, rgce, {}});
        return cells;
    }
    void storeResult(int row, int column, const CellValue& value) override
    {
        mValues[{row, column}] = value;
        ++mStores;
    }
    int stores() const { return mStores; }

private:
    std::map<std::pair<int, int>, CellValue> mValues;
    std::map<std::pair<int, int>, std::vector<std::uint8_t>> mFormulas;
    int mStores = 0;
};
