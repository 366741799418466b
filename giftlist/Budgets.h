#pragma once

#include "giftlist/GiftCategory.h"
#include "giftlist/Money.h"
#include "platform/SettingsStore.h"

#include <QLocale>
#include <QString>

#include <array>
#include <optional>

namespace quorvel {

// A budget is set per category and once for the whole list.
enum class BudgetScope { Family, Relatives, Friends, KnowablePeople, All };

inline constexpr std::array<BudgetScope, 5> kBudgetScopes = {BudgetScope::Family, BudgetScope::Relatives,
                                                             BudgetScope::Friends, BudgetScope::KnowablePeople,
                                                             BudgetScope::All};

inline BudgetScope ScopeOf(GiftCategory category) { return static_cast<BudgetScope>(CategoryIndex(category)); }
inline int ScopeIndex(BudgetScope scope) { return static_cast<int>(scope); }

// "Family", ..., "Knowable people", "All".
QString ScopeText(BudgetScope scope);

// The settings key: "Budget Family", ..., "Budget All".
QString BudgetKey(BudgetScope scope);

// The budgets as the user typed them; an empty text is no budget.
struct Budgets {
    std::array<QString, kBudgetScopes.size()> typed;

    const QString& text(BudgetScope scope) const { return typed[size_t(ScopeIndex(scope))]; }
    void setText(BudgetScope scope, const QString& text) { typed[size_t(ScopeIndex(scope))] = text; }

    // The amount, read like a cost; no budget when the text is empty or not a usable amount.
    std::optional<Cents> amount(BudgetScope scope, const QLocale& locale) const;

    bool operator==(const Budgets&) const = default;
};

// Why a typed budget cannot be taken; nothing when it can (empty is no budget).
std::optional<QString> BudgetRefusal(const QString& text, const QLocale& locale);

// Reads the five budgets; a stored text that is no usable amount is left out.
Budgets LoadBudgets(SettingsStore& store, const QLocale& locale);

// Writes the five budgets as typed, in one write. False when the store could not be written;
// the budgets stored before then stay, all five.
bool StoreBudgets(const Budgets& budgets, SettingsStore& store);

} // namespace quorvel
