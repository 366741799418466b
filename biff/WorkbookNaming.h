#pragma once

#include "biff/Model.h"
#include "cells/formula/FormulaDecompiler.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quorvel::workbook {

// The text of a defined name as its NAME record holds it (a built-in name: its code's name).
QString DefinedNameText(const DefinedName& name);
// The formula tokens of a defined name; nullopt when the record is cut short.
std::optional<std::vector<std::uint8_t>> DefinedNameTokens(const DefinedName& name);

// The first and last sheet (from 0) an EXTERNSHEET index names in this workbook; nullopt for
// another workbook, a deleted sheet or an index the file does not have.
std::optional<std::pair<int, int>> InternalSheetsOf(const Workbook& book, int externIndex);

// A sheet name as formulas write it before "!": quoted where it would not read as a name.
QString SheetReferenceText(const QString& first, const QString& last);

// The names the workbook's formulas use for its sheets and its defined names.
class WorkbookNaming final : public FormulaNaming {
public:
    explicit WorkbookNaming(const Workbook& book) : mBook(book) {}
    QString sheetPrefix(int externIndex) const override;
    QString definedName(int nameIndex) const override;
    QString addInName(int externIndex, int nameIndex) const override;

private:
    const Workbook& mBook;
};

} // namespace quorvel::workbook
