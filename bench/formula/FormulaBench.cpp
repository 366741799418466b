// What a fill and its picture ask of the pure modules: reading typed cells, compiling and
// recalculating the totals, and showing numbers through their formats.
#include "tests/cells/SheetCells.h"
#include "cells/formula/FormulaCompiler.h"
#include "cells/formula/Recalculation.h"
#include "cells/input/TypedInput.h"
#include "cells/numfmt/NumberFormat.h"

#include <benchmark/benchmark.h>

#include <QLocale>
#include <QStringList>

#include <map>

using namespace quorvel::workbook;

namespace {

const QLocale kLocale(QLocale::English, QLocale::UnitedStates);

// The 440 texts of a full gift sheet: name, likes, present, cost, e-mail per entry.
QStringList fullSheetTexts()
{
    QStringList texts;
    for (int i = 0; i < 88; ++i)
        texts << QStringLiteral("Person %1").arg(i) << QStringLiteral("books, music") << QStringLiteral("Gift %1").arg(i)
              << QStringLiteral("$%1.50").arg(10 + i) << QStringLiteral("p%1@example.com").arg(i);
    return texts;
}

void BM_TypeFullSheet(benchmark::State& state)
{
    const QStringList texts = fullSheetTexts();
    for (auto _ : state)
        for (const QString& text : texts)
            benchmark::DoNotOptimize(ParseTypedInput(text, kLocale));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_TypeFullSheet);

void BM_CompileTotal(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CompileFormulaR1C1(QStringLiteral("SUM(R[-22]C:R[-1]C)"), 24, 3));
}
BENCHMARK(BM_CompileTotal);

// Twenty columns of numbers with a total under each.
SheetCells totalsSheet(int rows)
{
    SheetCells sheet;
    for (int column = 0; column < 20; ++column) {
        for (int row = 0; row < rows; ++row)
            sheet.set(row, column, CellValue::Number(row + column));
        sheet.formula(rows, column, QStringLiteral("SUM(R[-%1]C:R[-1]C)").arg(rows));
    }
    return sheet;
}

// Twenty column totals over 22 rows (the template) and over 5,000 rows.
void BM_RecalculateTotals(benchmark::State& state)
{
    SheetCells sheet = totalsSheet(int(state.range(0)));
    for (auto _ : state)
        RecalculateSheet(sheet);
}
BENCHMARK(BM_RecalculateTotals)->Arg(22)->Arg(5000);

void BM_FormatCosts(benchmark::State& state)
{
    const QString code = QStringLiteral("$#,##0.00_);($#,##0.00)");
    double value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumber(1250.5 + value, code, kLocale));
        value += 1;
    }
}
BENCHMARK(BM_FormatCosts);

void BM_FormatGeneralAndDates(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumber(1234.5678, QStringLiteral("General"), kLocale));
        benchmark::DoNotOptimize(FormatNumber(46381.75, QStringLiteral("m/d/yyyy h:mm"), kLocale));
    }
}
BENCHMARK(BM_FormatGeneralAndDates);

} // namespace

BENCHMARK_MAIN();
