#pragma once

#include "giftlist/Budgets.h"
#include "giftlist/GiftCategory.h"
#include "giftlist/GiftEntry.h"
#include "giftlist/Money.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace quorvel {

class GiftList;

enum class BudgetState { None, Under, Exact, Over };

// The people of one category or of the whole list, what their presents cost and the budget.
struct GroupTotal {
    int people = 0;
    Cents sum = 0;
    int withoutCost = 0; // empty, unreadable or formula costs: they add nothing
    // The currency symbol every cost added was written with; empty where one had none or they
    // differ, and the amounts are then shown in the locale's currency.
    QString symbol;
    std::optional<Cents> budget;
    // What the presents already bought (Bought, Wrapped, Given) cost; the rest of sum is to buy.
    Cents bought = 0;
    bool anyStatus = false; // some entry is past Idea: the line then says what is bought

    BudgetState state() const;
    bool operator==(const GroupTotal&) const = default;
};

// Counts the entries into total and adds their costs, read with the cost's number test.
void AddToTotal(GroupTotal& total, const std::vector<GiftEntry>& entries, const QLocale& locale);

// Full: "Family: 2 people, $119.00 of $100.00 ($19.00 over), 1 without a cost"; once a status is
// set, "($89.00 bought, $30.00 to buy)" or, with a budget, "($19.00 over; $89.00 bought, $30.00 to buy)".
// Where room is short, Amounts: "Family: $119.00 of $100.00 ($19.00 over)";
// Brief: "Family: $119.00 ($19.00 over)".
enum class TotalDetail { Full, Amounts, Brief };
QString DescribeTotal(const QString& name, const GroupTotal& total, const QLocale& locale,
                      TotalDetail detail = TotalDetail::Full);

// The totals of the category on display and of all four categories, kept up to date with the list.
class GiftTotals final : public QObject {
    Q_OBJECT
public:
    explicit GiftTotals(const GiftList& lists, QObject* parent = nullptr);

    const Budgets& budgets() const { return mBudgets; }
    void setBudgets(const Budgets& budgets);

    GiftCategory shownCategory() const;
    GroupTotal shown() const { return mShown; }
    GroupTotal all() const { return mAll; }

    QString shownText(TotalDetail detail = TotalDetail::Full) const;
    QString allText(TotalDetail detail = TotalDetail::Full) const;
    // Both, as one line: "Family: ... · All: ...".
    QString text() const;

Q_SIGNALS:
    void changed();

private:
    void recount();

    const GiftList& mLists;
    Budgets mBudgets;
    GroupTotal mShown;
    GroupTotal mAll;
};

} // namespace quorvel
