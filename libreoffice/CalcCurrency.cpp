/*
 * Keeps the number formats of cells in step with the currency rules of a locale, and does nothing
 * at all for a locale whose dollars do not follow currency. FollowTypedCurrency asks the rules
 * which currency a typed number carries and moves the cell to that format's key.
 * GiveSumsTheirCurrency first gathers every formula with a number result whose format follows
 * currency and which compiles to a plain sum of areas of its sheet. It then makes passes over
 * them, reading the formats of the numbers each sum adds, and gives a sum its currency and drops
 * it once the rules name one. Passes repeat until one changes nothing, and all codes and keys go
 * through the caller's CalcNumberFormats.
 */
#include "CalcCurrency.h"

#include "cells/formula/FormulaCompiler.h"
#include "cells/formula/SummedCells.h"
#include "cells/input/CurrencyFollowing.h"

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellAddressable.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XFormulaTokens.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>

#include <optional>
#include <vector>

namespace quorvel::libreoffice {

namespace {

sal_Int32 numberFormatOf(const Reference<css::beans::XPropertySet>& cell)
{
    // Any::get throws when the property does not hold a sal_Int32.
    return cell->getPropertyValue("NumberFormat").get<sal_Int32>();
}

// Each cell of the ranges the query found.
template <class Visit>
void forEachCell(const Reference<css::sheet::XSheetCellRanges>& ranges, Visit&& visit)
{
    // Each enumerated element is queried for XPropertySet with UNO_QUERY_THROW, so an element
    // without properties ends the walk with an exception.
    const Reference<css::container::XEnumeration> cells = ranges->getCells()->createEnumeration();
    while (cells->hasMoreElements())
        visit(Reference<css::beans::XPropertySet>(cells->nextElement(), UNO_QUERY_THROW));
}

// The areas a formula cell adds up, when it is a sum of cells of its sheet.
std::optional<std::vector<workbook::SummedArea>> summedAreas(const Reference<css::beans::XPropertySet>& cell,
                                                             const Reference<css::sheet::XFormulaParser>& r1c1)
{
    // The formula is printed relative to its own cell, so relative references come out as offsets
    // from that row and column, the same position the compiler is given below.
    const css::table::CellAddress at = Reference<css::sheet::XCellAddressable>(cell, UNO_QUERY_THROW)->getCellAddress();
    QString formula = ToQString(r1c1->printFormula(Reference<css::sheet::XFormulaTokens>(cell, UNO_QUERY_THROW)->getTokens(), at));
    // The compiler is given the formula text after its leading '='.
    if (formula.startsWith(QLatin1Char('=')))
        formula.remove(0, 1);
    try {
        // A formula that compiles but is not a sum of cells comes back from SummedCells as an
        // empty optional, and the caller skips that cell.
        const std::vector<std::uint8_t> rgce = workbook::CompileFormulaR1C1(formula, int(at.Row), int(at.Column));
        return workbook::SummedCells(rgce, int(at.Row), int(at.Column));
    } catch (const workbook::FormulaError&) {
        return std::nullopt; // what our formulas cannot say is no plain sum
    }
}

// The number formats of the numbers among the cells of the areas, formulas' results included.
QStringList formatsOfNumbers(const Reference<css::sheet::XSpreadsheet>& sheet,
                             const std::vector<workbook::SummedArea>& areas, const CalcNumberFormats& formats)
{
    QStringList codes;
    // One code is appended per number cell, with duplicates kept. An area holding no numbers adds
    // nothing, so the list can be empty.
    auto add = [&](const Reference<css::beans::XPropertySet>& cell) { codes.append(formats.code(numberFormatOf(cell))); };
    for (const workbook::SummedArea& area : areas) {
        const Reference<css::sheet::XCellRangesQuery> query(
            sheet->getCellRangeByPosition(area.firstColumn, area.firstRow, area.lastColumn, area.lastRow), UNO_QUERY_THROW);
        // Constants that are numbers; the next query adds formulas whose result is a number. Text
        // and text results are never counted.
        forEachCell(query->queryContentCells(css::sheet::CellFlags::VALUE), add);
        forEachCell(query->queryFormulaCells(css::sheet::FormulaResult::VALUE), add);
    }
    return codes;
}

// A sum still waiting for a currency. code is its format as first read, which stays right because
// a sum is dropped as soon as its format changes.
struct SumCell {
    Reference<css::beans::XPropertySet> cell;
    QString code;
    std::vector<workbook::SummedArea> areas;
};

} // namespace

void FollowTypedCurrency(const Reference<css::beans::XPropertySet>& cell, sal_Int32 formatKey,
                         const workbook::TypedInput& input, const QLocale& locale, const CalcNumberFormats& formats)
{
    if (!workbook::DollarsFollowCurrency(locale))
        return;
    // An empty result means the typed text names no currency to follow, and the cell keeps its
    // format.
    const QString currency = workbook::CurrencyFollowingTyping(formats.code(formatKey), input, locale);
    if (!currency.isEmpty())
        cell->setPropertyValue("NumberFormat", Any(formats.key(currency)));
}

void GiveSumsTheirCurrency(const Reference<css::sheet::XSpreadsheet>& sheet,
                           const Reference<css::sheet::XFormulaParser>& r1c1, const QLocale& locale,
                           const CalcNumberFormats& formats)
{
    if (!workbook::DollarsFollowCurrency(locale))
        return;
    std::vector<SumCell> sums;
    const Reference<css::sheet::XCellRangesQuery> query(sheet, UNO_QUERY_THROW);
    // Only formulas with a number result are candidates; text results are never given a currency.
    forEachCell(query->queryFormulaCells(css::sheet::FormulaResult::VALUE), [&](const Reference<css::beans::XPropertySet>& cell) {
        const QString code = formats.code(numberFormatOf(cell));
        if (!workbook::FollowsCurrency(code, locale))
            return;
        // A formula the compiler cannot read, or one that is not a plain sum, is left out and
        // never changes.
        if (auto areas = summedAreas(cell, r1c1))
            sums.push_back({cell, code, std::move(*areas)});
    });
    // A sum of sums follows once the sums it adds have followed; a sum changes once at most.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = sums.begin(); it != sums.end();) {
            // The codes are read again on every pass, so a sum sees the new format of a sum it
            // adds that changed earlier. Take C1 = SUM(A1:A2) and C2 = SUM(C1;B1), met C2 first.
            // On pass one C2 still sees C1 in dollars and waits, while C1 changes. On pass two C2
            // changes, and pass three changes nothing and ends the loop.
            const QString currency = workbook::CurrencyOfSum(it->code, formatsOfNumbers(sheet, it->areas, formats), locale);
            if (currency.isEmpty()) {
                ++it;
                continue;
            }
            it->cell->setPropertyValue("NumberFormat", Any(formats.key(currency)));
            // Erasing is what bounds the loop: every pass that goes on removes at least one sum,
            // so there are at most one more pass than there were sums.
            it = sums.erase(it);
            changed = true;
        }
    }
}

} // namespace quorvel::libreoffice
