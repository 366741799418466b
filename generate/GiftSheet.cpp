#include "GiftSheet.h"

#include "generate/SheetCapacity.h"
#include "platform/ColumnLetters.h"

namespace quorvel {

QString GiftSheet::CellAddress(GiftCategory category, int field, int row)
{
    const QString column = ColumnLetters(CategoryIndex(category) * GiftEntry::kFieldCount + field);
    // Built in place: the fill makes one address per cell.
    char16_t digits[12];
    int count = 0;
    for (unsigned value = unsigned(row); count == 0 || value > 0; value /= 10)
        digits[count++] = char16_t(u'0' + value % 10);
    QString address;
    address.reserve(3 + 2 * (column.size() + count));
    for (int half = 0; half < 2; ++half) {
        address.append(half == 0 ? QLatin1Char('$') : QLatin1Char(':'));
        if (half == 1)
            address.append(QLatin1Char('$'));
        address.append(column);
        for (int i = count - 1; i >= 0; --i)
            address.append(QChar(digits[i]));
    }
    return address;
}

void GiftSheet::FillGiftSheet(const GiftList& lists)
{
    // Refused before the first cell: a 23rd entry would land in the totals row.
    if (const QStringList overflow = GiftSheetOverflow(lists); !overflow.isEmpty())
        throw UserFacingError(OverflowText(overflow));
    for (GiftCategory category : kGiftCategories) {
        const std::vector<GiftEntry>& entries = lists.entries(category);
        const size_t count = entries.size();
        for (size_t i = 1; i <= count; ++i) {
            const auto fields = entries[i - 1].fields();
            for (int field = 0; field < GiftEntry::kFieldCount; ++field)
                WriteCell(CellAddress(category, field, int(i) + 2), fields[field], true, false);
        }
    }
    mPrintArea = kGiftPrintArea;
    SetUpGiftPage();
    FitCostColumns();
}

void GiftSheet::FitCostColumns()
{
    constexpr int kCostField = 3;
    constexpr int kTotalsRow = 25;
    for (GiftCategory category : kGiftCategories) {
        const QString column = ColumnLetters(CategoryIndex(category) * GiftEntry::kFieldCount + kCostField);
        mApp.widenColumnsToShowNumbers(QStringLiteral("$%1$3:$%1$%2").arg(column).arg(kTotalsRow));
    }
}

void GiftSheet::WriteCell(const QString& address, const QString& text, bool merge, bool wrap)
{
    mApp.selectRange(address);
    mApp.setActiveCellFormulaR1C1(text);
    if (merge)
        mApp.mergeSelection();
    mApp.setSelectionWrapText(wrap);
}

void GiftSheet::SetUpGiftPage()
{
    mApp.activeSheet().pageSetup().setPrintArea(mPrintArea);
    SpreadsheetPageSetup& page = mApp.activeSheet().pageSetup();
    page.setLeftMargin(mApp.inchesToPoints(0.7));
    page.setRightMargin(mApp.inchesToPoints(0.7));
    page.setTopMargin(mApp.inchesToPoints(0.5));
    page.setBottomMargin(mApp.inchesToPoints(0.5));
    page.setHeaderMargin(mApp.inchesToPoints(0));
    page.setFooterMargin(mApp.inchesToPoints(0));
    page.setPrintComments(-4142);
    page.setOrientation(2);
    page.setPaperSize(9);
    page.setZoom(false);
    page.setFitToPagesWide(1);
    page.setFitToPagesTall(1);
}

} // namespace quorvel
