/*
 * Builds the cost totals of the category on display and of every category together, and turns them
 * into one-line texts. AddToTotal folds a list's entries into a GroupTotal, and GroupTotal::state
 * compares the sum with the budget. DescribeTotal writes the name, the amounts and the notes at
 * one of three levels of detail. GiftTotals keeps both totals, recounts them whenever the list,
 * its shown category or the budgets change, and emits changed after each recount, so shown(),
 * all() and the texts are fresh once the signal arrives.
 */
#include "GiftTotals.h"

#include "giftlist/GiftList.h"

#include <QStringList>

#include <algorithm>

namespace quorvel {

namespace {

// Spaced middle dot that text() puts between the shown category's part and the all-categories
// part.
const QString kSeparator = QStringLiteral(" \u00b7 ");

// Where amounts are written right to left, each one is isolated (U+2068 ... U+2069) so that its
// digits and symbol are not reordered with the words around it.
QString shownMoney(Cents amount, const QLocale& locale, const QString& symbol)
{
    const QString money = FormatMoney(amount, locale, symbol);
    // Both the locale's direction and any right-to-left letter in the formatted text count, so a
    // right-to-left symbol under a left-to-right locale is still isolated.
    const bool rightToLeft = locale.textDirection() == Qt::RightToLeft
                             || std::any_of(money.begin(), money.end(), [](QChar c) {
                                    return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
                                });
    return rightToLeft ? QChar(0x2068) + money + QChar(0x2069) : money;
}

QString peopleText(int count)
{
    return count == 1 ? QStringLiteral("1 person") : QStringLiteral("%1 people").arg(count);
}

// "$19.00 over", "$81.00 left", "nothing left"; nothing without a budget.
QString budgetState(const GroupTotal& total, const QLocale& locale)
{
    switch (total.state()) {
    case BudgetState::Over:
        // state() gives Over or Under only when budget is set, so *total.budget has a value here;
        // sum 11900 and budget 10000 give 1900 cents, "$19.00 over".
        return QStringLiteral("%1 over").arg(shownMoney(total.sum - *total.budget, locale, total.symbol));
    case BudgetState::Under:
        return QStringLiteral("%1 left").arg(shownMoney(*total.budget - total.sum, locale, total.symbol));
    case BudgetState::Exact:
        return QStringLiteral("nothing left");
    case BudgetState::None:
        break;
    }
    return {};
}

// "$89.00 bought, $30.00 to buy"; nothing while every entry is an idea.
QString progress(const GroupTotal& total, const QLocale& locale)
{
    // Without any status past Idea this note is empty, and DescribeTotal drops it.
    if (!total.anyStatus)
        return {};
    return QStringLiteral("%1 bought, %2 to buy")
        .arg(shownMoney(total.bought, locale, total.symbol), shownMoney(total.sum - total.bought, locale, total.symbol));
}

} // namespace

BudgetState GroupTotal::state() const
{
    if (!budget)
        return BudgetState::None;
    // Example: sum 10000 and budget 10000 fall through to Exact; sum 9000 gives Under.
    if (sum > *budget)
        return BudgetState::Over;
    return sum == *budget ? BudgetState::Exact : BudgetState::Under;
}

void AddToTotal(GroupTotal& total, const std::vector<GiftEntry>& entries, const QLocale& locale)
{
    for (const GiftEntry& entry : entries) {
        // True while every entry counted so far lacked a cost, so the first cost that is read sets
        // the symbol instead of being compared with an empty one.
        const bool firstCost = total.people == total.withoutCost;
        ++total.people;
        total.anyStatus = total.anyStatus || entry.Status != GiftStatus::Idea;
        const std::optional<WrittenAmount> cost = ReadWrittenAmount(entry.Cost, locale);
        Cents sum = 0;
        // An unreadable cost, or one whose addition would overflow Cents, counts as without a cost
        // and leaves sum, bought and symbol as they were.
        if (!cost || __builtin_add_overflow(total.sum, cost->cents, &sum)) {
            ++total.withoutCost;
            continue;
        }
        total.sum = sum;
        if (!IsLeftToBuy(entry.Status))
            total.bought += cost->cents; // a part of sum, which did not overflow
        // Example: "$10", then "€5" clears the symbol; a later "$3" differs from the empty symbol
        // and clears it again, so a mix never regains a symbol.
        if (firstCost)
            total.symbol = cost->symbol;
        else if (total.symbol != cost->symbol)
            total.symbol.clear(); // and it stays so: only the first cost sets it
    }
}

QString DescribeTotal(const QString& name, const GroupTotal& total, const QLocale& locale, TotalDetail detail)
{
    QString text = name + QStringLiteral(": ");
    if (detail == TotalDetail::Full)
        text += peopleText(total.people) + QStringLiteral(", ");
    text += shownMoney(total.sum, locale, total.symbol);
    if (total.budget && detail != TotalDetail::Brief)
        text += QStringLiteral(" of ") + shownMoney(*total.budget, locale, total.symbol);
    // The budget note comes first so that it precedes the progress note, as in "($19.00 over;
    // $89.00 bought, $30.00 to buy)".
    QStringList notes{budgetState(total, locale)};
    if (detail != TotalDetail::Brief)
        notes << progress(total, locale);
    // Empty notes are dropped so there is no stray "; " and no empty "()".
    notes.removeAll(QString());
    if (!notes.isEmpty())
        text += QStringLiteral(" (") + notes.join(QStringLiteral("; ")) + QLatin1Char(')');
    if (total.withoutCost > 0 && detail == TotalDetail::Full)
        text += QStringLiteral(", %1 without a cost").arg(total.withoutCost);
    return text;
}

GiftTotals::GiftTotals(const GiftList& lists, QObject* parent) : QObject(parent), mLists(lists)
{
    // Both changes call recount; the call in the body fills the totals before any signal arrives.
    connect(&lists, &GiftList::listChanged, this, &GiftTotals::recount);
    connect(&lists, &GiftList::currentCategoryChanged, this, &GiftTotals::recount);
    recount();
}

void GiftTotals::setBudgets(const Budgets& budgets)
{
    mBudgets = budgets;
    recount();
}

GiftCategory GiftTotals::shownCategory() const
{
    return mLists.currentCategory();
}

QString GiftTotals::shownText(TotalDetail detail) const
{
    return DescribeTotal(CategoryText(shownCategory()), mShown, mLists.locale(), detail);
}

QString GiftTotals::allText(TotalDetail detail) const
{
    return DescribeTotal(ScopeText(BudgetScope::All), mAll, mLists.locale(), detail);
}

QString GiftTotals::text() const
{
    return shownText() + kSeparator + allText();
}

void GiftTotals::recount()
{
    const QLocale& locale = mLists.locale();
    // Resetting to GroupTotal{} clears the old budget, symbol and counts; the budget is set only
    // after AddToTotal, which never touches it.
    mShown = GroupTotal{};
    AddToTotal(mShown, mLists.entries(shownCategory()), locale);
    mShown.budget = mBudgets.amount(ScopeOf(shownCategory()), locale);
    mAll = GroupTotal{};
    // One running total over all categories, so costs with different symbols in different
    // categories also clear mAll's symbol.
    for (GiftCategory category : kGiftCategories)
        AddToTotal(mAll, mLists.entries(category), locale);
    mAll.budget = mBudgets.amount(BudgetScope::All, locale);
    Q_EMIT changed();
}

} // namespace quorvel
