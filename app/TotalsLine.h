#pragma once

#include "giftlist/GiftTotals.h"

#include <QLabel>

namespace quorvel {

// The line under the lists: what the category on display and the whole list cost, and the
// budgets. Over budget shows in red, in bold and in words. A click asks for the budgets.
class TotalsLine final : public QLabel {
    Q_OBJECT
public:
    TotalsLine(const GiftTotals& totals, QWidget* parent);

    // Reads on white and on the skin's cream; the other on a dark theme's windows.
    static constexpr const char* kOverBudgetColor = "#a4161a";
    static constexpr const char* kOverBudgetColorOnDark = "#ff8a80";
    static constexpr int kNoteMs = 8000;

    // Shows a short note (what another computer changed) in place of the totals for a few seconds.
    void showNote(const QString& note);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showTotals();
    QString richText(TotalDetail detail, int pointSize) const;

    const GiftTotals& mTotals;
    QString mNote;
};

} // namespace quorvel
