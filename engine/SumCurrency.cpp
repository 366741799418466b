#include "SumCurrency.h"

#include "engine/SheetEditing.h"
#include "cells/formula/FormulaCompiler.h"
#include "cells/formula/SummedCells.h"
#include "cells/input/CurrencyFollowing.h"

namespace quorvel::workbook {

namespace {

bool holdsNumber(const Sheet& sheet, const Cell& cell)
{
    if (cell.type == Cell::Type::Number)
        return true;
    return cell.type == Cell::Type::Formula && cell.index < sheet.formulas.size()
        && sheet.formulas[cell.index].value.kind == CellValue::Kind::Number;
}

QString numberFormatOf(const Workbook& book, const Cell& cell)
{
    return book.numberFormatCode(book.cellFormat(cell.format).numberFormat());
}

// The number formats of the numbers among the cells of the areas.
QStringList formatsOfNumbers(const Workbook& book, const Sheet& sheet, const std::vector<SummedArea>& areas)
{
    QStringList codes;
    for (const SummedArea& area : areas) {
        auto it = sheet.cells.lower_bound(Sheet::key(area.firstRow, 0));
        const auto end = sheet.cells.upper_bound(Sheet::key(area.lastRow, kMaxColumns - 1));
        for (; it != end; ++it) {
            const int column = Sheet::columnOf(it->first);
            if (column >= area.firstColumn && column <= area.lastColumn && holdsNumber(sheet, it->second))
                codes.append(numberFormatOf(book, it->second));
        }
    }
    return codes;
}

// One pass over the sheet's sums; true when one of them changed its format.
bool followCurrencyOnce(Workbook& book, Sheet& sheet, const QLocale& locale)
{
    bool changed = false;
    for (auto& [key, cell] : sheet.cells) {
        if (!holdsNumber(sheet, cell) || cell.type != Cell::Type::Formula)
            continue;
        const QString own = numberFormatOf(book, cell);
        if (!FollowsCurrency(own, locale))
            continue;
        const Formula& formula = sheet.formulas[cell.index];
        const std::size_t size = std::min<std::size_t>(formula.tokenSize, formula.tokens.size());
        const auto areas = SummedCells(std::span(formula.tokens.data(), size), Sheet::rowOf(key), Sheet::columnOf(key));
        if (!areas)
            continue;
        const QString currency = CurrencyOfSum(own, formatsOfNumbers(book, sheet, *areas), locale);
        if (currency.isEmpty())
            continue;
        SetCellNumberFormat(book, cell, currency);
        changed = true;
    }
    return changed;
}

} // namespace

void GiveSumsTheirCurrency(Workbook& book, const QLocale& locale)
{
    for (auto& sheet : book.sheets) {
        if (sheet->kind != Sheet::Kind::Worksheet || sheet->formulas.empty())
            continue;
        // A sum of sums follows once the sums it adds have followed. A sum changes once at most
        // (it then no longer shows dollars), so there are no more passes than formulas.
        bool changed = true;
        for (std::size_t pass = 0; changed && pass <= sheet->formulas.size(); ++pass)
            changed = followCurrencyOnce(book, *sheet, locale);
    }
}

} // namespace quorvel::workbook
