/*
 * Compiles formula text to BIFF8 tokens through one shared routine. It checks the cell against the
 * sheet bounds, parses the text relative to that cell, emits the tree as tokens and holds the
 * result to the format's length limit. The two entry points differ only in whether an unknown name
 * throws and whether add-in names and array data are passed on.
 */
#include "FormulaCompiler.h"

#include "FormulaParser.h"
#include "TokenEmitter.h"

namespace quorvel::workbook {

namespace {

// Excel 97-2003 keeps at most this many token bytes per formula.
constexpr std::size_t kMaxTokenBytes = 1800;

std::vector<std::uint8_t> compile(const QString& formula, int row, int column, bool unknownNamesAsErrors, const AddInNames* addIns,
                                  std::vector<std::uint8_t>* extra)
{
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns)
        throw FormulaError(QStringLiteral("The formula \"=%1\" is not valid: its cell is outside the sheet.").arg(formula));
    const ParsedFormula parsed = ParseFormulaR1C1(formula, row, column);
    // Only the strict path throws here; the typed path keeps the parse as it stands.
    if (!unknownNamesAsErrors && !parsed.unknownName.isEmpty())
        throw FormulaError(parsed.unknownName, FormulaError::Kind::UnknownName);
    std::vector<std::uint8_t> tokens = EmitTokens(*parsed.root, addIns, extra);
    if (tokens.size() > kMaxTokenBytes)
        throw FormulaError(QStringLiteral("The formula \"=%1\" is not valid: it is too long.").arg(formula));
    return tokens;
}

} // namespace

std::vector<std::uint8_t> CompileFormulaR1C1(const QString& formula, int row, int column)
{
    return compile(formula, row, column, false, nullptr, nullptr);
}

std::vector<std::uint8_t> CompileTypedFormulaR1C1(const QString& formula, int row, int column, const AddInNames* addIns,
                                                  std::vector<std::uint8_t>* extra)
{
    return compile(formula, row, column, true, addIns, extra);
}

} // namespace quorvel::workbook
