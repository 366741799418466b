#pragma once

#include "generate/SpreadsheetApp.h"
#include "giftlist/GiftList.h"

#include <QString>

namespace quorvel {

// Writes the four lists side by side into the active sheet of app, then sets up the page.
// The first failing spreadsheet call ends the fill and passes to the caller.
class GiftSheet {
public:
    GiftSheet(SpreadsheetApp& app, QString& printArea) : mApp(app), mPrintArea(printArea) {}

    void FillGiftSheet(const GiftList& lists);
    void WriteCell(const QString& address, const QString& text, bool merge, bool wrap);
    void SetUpGiftPage();
    // Each cost column, totals included, wide enough for its amounts to show whole.
    void FitCostColumns();

    // "$A3:$A3": the one-cell range of a field's column in a row.
    static QString CellAddress(GiftCategory category, int field, int row);

private:
    SpreadsheetApp& mApp;
    QString& mPrintArea;
};

inline const QString kGiftPrintArea = QStringLiteral("A1:T25");

} // namespace quorvel
