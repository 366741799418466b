#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace quorvel::workbook {

enum class FormulaNotation { A1, R1C1 };

// What a formula names beyond its own sheet, as its workbook calls them.
class FormulaNaming {
public:
    virtual ~FormulaNaming() = default;
    // The sheet (or sheets) an EXTERNSHEET index names with the "!", quoted where needed
    // ("Cover!", "'Gift list'!"); empty when it names no sheet of the workbook.
    virtual QString sheetPrefix(int externIndex) const = 0;
    // The defined name with the 1-based index, as ptgName counts; empty when there is none.
    virtual QString definedName(int nameIndex) const = 0;
    // The add-in name (ptgNameX: functions newer than the format) with the EXTERNSHEET index and
    // the 1-based EXTERNNAME index; empty when there is none.
    virtual QString addInName(int externIndex, int nameIndex) const = 0;
};

// The formula text (without "=") of BIFF8 tokens held by the cell at row, column. Names, add-in
// functions and references to other sheets need naming; extra is the data stored after the tokens
// (array constants). Tokens it cannot show become "?"; a malformed token array gives an empty text.
QString DecompileFormula(std::span<const std::uint8_t> rgce, int row, int column,
                         FormulaNotation notation = FormulaNotation::A1, const FormulaNaming* naming = nullptr,
                         std::span<const std::uint8_t> extra = {});

} // namespace quorvel::workbook
