#include "TotalsLine.h"

#include "windowkit/SystemLook.h"
#include "giftlist/GiftTotals.h"

#include <QMouseEvent>
#include <QTimer>

namespace quorvel {

namespace {

// The fuller lines may shrink to 8 pt; the briefest one down to 7 pt.
constexpr int kSmallestFullerPointSize = 8;
constexpr int kSmallestPointSize = 7;

QString part(const QString& text, BudgetState state, bool onDark)
{
    const QString escaped = text.toHtmlEscaped();
    if (state != BudgetState::Over)
        return escaped;
    return QStringLiteral("<span style=\"color:%1; font-weight:bold\">%2</span>")
        .arg(QString::fromLatin1(onDark ? TotalsLine::kOverBudgetColorOnDark : TotalsLine::kOverBudgetColor), escaped);
}

} // namespace

TotalsLine::TotalsLine(const GiftTotals& totals, QWidget* parent) : QLabel(parent), mTotals(totals)
{
    setObjectName(QStringLiteral("TotalsLine"));
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAccessibleDescription(QStringLiteral("Totals of the gift list. Click or press Ctrl+B to set the budgets."));
    connect(&totals, &GiftTotals::changed, this, &TotalsLine::showTotals);
    showTotals();
}

QString TotalsLine::richText(TotalDetail detail, int pointSize) const
{
    const bool onDark = SystemLooksDark();
    const QString text = !mNote.isEmpty() ? mNote.toHtmlEscaped()
                                          : part(mTotals.shownText(detail), mTotals.shown().state(), onDark)
                                                + QStringLiteral(" \u00b7 ")
                                                + part(mTotals.allText(detail), mTotals.all().state(), onDark);
    return QStringLiteral("<span style=\"font-size:%1pt; font-weight:normal\">%2</span>").arg(pointSize).arg(text);
}

void TotalsLine::showNote(const QString& note)
{
    mNote = note;
    showTotals();
    QTimer::singleShot(kNoteMs, this, [this, note] {
        if (mNote != note)
            return;
        mNote.clear();
        showTotals();
    });
}

void TotalsLine::showTotals()
{
    // Long lines (two budgets, large sums) shrink, then leave out the counts, rather than lose
    // their end.
    const auto fits = [this](TotalDetail detail, int smallest) {
        for (int pointSize = font().pointSize(); pointSize >= smallest; --pointSize) {
            setText(richText(detail, pointSize));
            if (sizeHint().width() <= width())
                return true;
        }
        return false;
    };
    if (!fits(TotalDetail::Full, kSmallestFullerPointSize) && !fits(TotalDetail::Amounts, kSmallestFullerPointSize))
        fits(TotalDetail::Brief, kSmallestPointSize);
    // Screen readers read the name, not a label's text; the tool tip holds what may not fit.
    const QString plain = mNote.isEmpty() ? mTotals.text() : mNote + QLatin1Char('\n') + mTotals.text();
    setAccessibleName(plain);
    setToolTip(plain);
}

void TotalsLine::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void TotalsLine::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showTotals();
}

void TotalsLine::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showTotals();
}

} // namespace quorvel
