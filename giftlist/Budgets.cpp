#include "Budgets.h"

#include "platform/NumberText.h"

namespace quorvel {

QString ScopeText(BudgetScope scope)
{
    if (scope == BudgetScope::All)
        return QStringLiteral("All");
    return CategoryText(static_cast<GiftCategory>(ScopeIndex(scope)));
}

QString BudgetKey(BudgetScope scope)
{
    return QStringLiteral("Budget ") + ScopeText(scope);
}

std::optional<Cents> Budgets::amount(BudgetScope scope, const QLocale& locale) const
{
    if (BudgetRefusal(text(scope), locale))
        return std::nullopt;
    return ReadAmount(text(scope), locale);
}

std::optional<QString> BudgetRefusal(const QString& text, const QLocale& locale)
{
    if (TrimmedSpaces(text).isEmpty())
        return std::nullopt;
    const std::optional<Cents> amount = ReadAmount(text, locale);
    if (!amount)
        return QStringLiteral("Budget must be a number.");
    if (*amount < 0)
        return QStringLiteral("Budget must not be negative.");
    return std::nullopt;
}

Budgets LoadBudgets(SettingsStore& store, const QLocale& locale)
{
    Budgets budgets;
    for (BudgetScope scope : kBudgetScopes) {
        const QString text = store.read(kSettingsApplication, kSettingsSection, BudgetKey(scope));
        // A hand-edited or garbled value is no budget; the user sets it again in the dialog.
        if (!BudgetRefusal(text, locale))
            budgets.setText(scope, text);
    }
    return budgets;
}

bool StoreBudgets(const Budgets& budgets, SettingsStore& store)
{
    SettingsValues values;
    for (BudgetScope scope : kBudgetScopes)
        values.append({BudgetKey(scope), budgets.text(scope)});
    return store.writeValues(kSettingsApplication, kSettingsSection, values);
}

} // namespace quorvel
