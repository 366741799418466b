// Feeds arbitrary bytes to the formula and number-format modules: as stored formula tokens (the
// evaluator, recalculation and decompiler meet them in every workbook read) and as typed text and
// format codes. None may crash, hang or read out of bounds; refusals are FormulaError only.
#include "tests/cells/SheetCells.h"
#include "cells/formula/FormulaCompiler.h"
#include "cells/formula/FormulaDecompiler.h"
#include "cells/formula/FormulaEvaluator.h"
#include "cells/formula/Recalculation.h"
#include "cells/formula/SummedCells.h"
#include "cells/input/CurrencyFollowing.h"
#include "cells/input/TypedInput.h"
#include "cells/numfmt/NumberFormat.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>

using namespace quorvel::workbook;

namespace {

// A few numbers and a text, and the same tokens in two cells that may read each other.
SheetCells fuzzSheet(const std::vector<std::uint8_t>& rgce)
{
    SheetCells sheet;
    for (int row = 0; row < 4; ++row)
        sheet.set(row, 0, CellValue::Number(row * 1.5));
    sheet.set(1, 1, CellValue::Text(QStringLiteral("abc")));
    sheet.rawFormula(2, 1, rgce, CellValue::Number(0));
    sheet.rawFormula(0, 2, rgce, CellValue::Number(0));
    return sheet;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    SheetCells sheet = fuzzSheet(bytes);
    EvaluateFormula(bytes, 5, 5, sheet);
    DecompileFormula(bytes, 5, 5, FormulaNotation::A1);
    DecompileFormula(bytes, 5, 5, FormulaNotation::R1C1);
    RecalculateSheet(sheet);
    SummedCells(bytes, 5, 5);

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    static const QLocale german(QLocale::German, QLocale::Germany);
    try {
        const auto tokens = CompileFormulaR1C1(text, 10, 3);
        EvaluateFormula(tokens, 10, 3, sheet);
    } catch (const FormulaError&) {
    }
    try {
        ParseTypedInput(text, english);
        ParseTypedInput(text, german);
    } catch (const quorvel::UserFacingError&) {
    }
    for (double value : {0.0, -1234.5678, 46381.75, 1e300, 1e-300})
        FormatNumber(value, text, english);
    FormatCellValue(CellValue::Text(QStringLiteral("x")), text, german);
    CurrencyOfSum(text, {text, QStringLiteral("#,##0.00 \"\u20AC\"")}, german);
    return 0;
}
