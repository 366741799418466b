// How long the picture of a full gift sheet takes: our template with 22 entries in each of its
// four blocks (88 in all), and a layout of the same shape drawn on its own.
#include "bench/support/BenchMain.h"
#include "bench/support/FullTemplate.h"
#include "biff/Model.h"
#include "drawing/SheetPicture.h"
#include "drawing/UsedRangePicture.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace quorvel::workbook;
using quorvel::bench::FullTemplate;

namespace {

LayoutCell ShownCell(const QString& text, CellValue::Kind kind, int style)
{
    LayoutCell cell;
    cell.text = text;
    cell.kind = kind;
    cell.style = style;
    return cell;
}

LayoutCell TextCell(const QString& text, int style)
{
    return ShownCell(text, CellValue::Kind::Text, style);
}

LayoutCell NumberCell(const QString& shown, int style)
{
    return ShownCell(shown, CellValue::Kind::Number, style);
}

SheetLayout FullGiftSheet()
{
    SheetLayout layout(25, 20);
    layout.columnWidths = std::vector<int>(20, 0);
    const int widths[5] = {85, 120, 120, 56, 140};
    for (int c = 0; c < 20; ++c)
        layout.columnWidths[c] = widths[c % 5];
    layout.rowHeights[0] = 24;

    CellStyle title;
    title.font.bold = true;
    title.font.pointSize = 14;
    title.horizontal = HorizontalAlignment::Center;
    title.fill = CellFill{1, QColor(0xC0, 0x00, 0x00), Qt::white};
    title.font.color = Qt::white;
    title.left = title.right = title.top = title.bottom = BorderLine{BorderStyle::Medium, Qt::black};
    CellStyle heading;
    heading.font.bold = true;
    heading.fill = CellFill{1, QColor(0xDD, 0xEE, 0xDD), Qt::white};
    heading.left = heading.right = heading.top = heading.bottom = BorderLine{BorderStyle::Thin, Qt::black};
    CellStyle entry;
    entry.left = entry.right = entry.top = entry.bottom = BorderLine{BorderStyle::Thin, QColor(0x80, 0x80, 0x80)};
    CellStyle total = heading;
    total.top = BorderLine{BorderStyle::Double, Qt::black};

    const int titleStyle = layout.addStyle(title);
    const int headingStyle = layout.addStyle(heading);
    const int entryStyle = layout.addStyle(entry);
    const int totalStyle = layout.addStyle(total);
    const QString titles[4] = {"Family", "Relatives", "Friends", "Knowable people"};
    const QString headings[5] = {"Name", "Likes", "Present", "Cost", "Email"};
    for (int block = 0; block < 4; ++block) {
        const int first = block * 5;
        layout.merges.push_back(CellRange{0, 0, first, first + 4});
        for (int c = first; c < first + 5; ++c) {
            layout.cell(0, c).style = titleStyle;
            layout.cell(1, c) = TextCell(headings[c - first], headingStyle);
        }
        layout.cell(0, first).text = titles[block];
        layout.cell(0, first).kind = CellValue::Kind::Text;
        for (int r = 2; r < 24; ++r) {
            const QString n = QString::number(r - 1);
            layout.cell(r, first + 0) = TextCell("Person " + n, entryStyle);
            layout.cell(r, first + 1) = TextCell("gardening, homemade crafts " + n, entryStyle);
            layout.cell(r, first + 2) = TextCell("Ryka Walking Shoes", entryStyle);
            layout.cell(r, first + 3) = NumberCell("$1,250.50", entryStyle);
            layout.cell(r, first + 4) = TextCell("person" + n + "@example.com", entryStyle);
        }
        for (int c = first; c < first + 5; ++c)
            layout.cell(24, c).style = totalStyle;
        layout.cell(24, first + 3) = NumberCell("$27,511.00", totalStyle);
    }
    return layout;
}

void BM_RenderFullGiftSheet(benchmark::State& state)
{
    const SheetLayout layout = FullGiftSheet();
    for (auto _ : state) {
        QImage image = RenderSheetPicture(layout);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderFullGiftSheet)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_UsedRangePictureOfFullTemplate(benchmark::State& state)
{
    const std::unique_ptr<Workbook> book = FullTemplate();
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    for (auto _ : state) {
        QImage image = RenderUsedRange(*book, *book->sheets.back(), locale);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_UsedRangePictureOfFullTemplate)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The longest texts a cell holds in every field of all 88 entries: a cell shows a few dozen
// characters, so only those are laid out and drawn.
void BM_UsedRangePictureOfLongestTexts(benchmark::State& state)
{
    const QString longest = QStringLiteral("gardening, homemade crafts and walking shoes ").repeated(1000).left(32767);
    const std::unique_ptr<Workbook> book = FullTemplate([&](int, int) { return longest; });
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    for (auto _ : state) {
        QImage image = RenderUsedRange(*book, *book->sheets.back(), locale);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_UsedRangePictureOfLongestTexts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return quorvel::bench::RunBenchmarks<QGuiApplication>(argc, argv);
}
