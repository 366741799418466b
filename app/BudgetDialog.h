#pragma once

#include "giftlist/Budgets.h"

#include <QDialog>
#include <QLocale>

#include <array>

class QLineEdit;

namespace quorvel {

class MessageBoxes;

// One amount box per category and one for the whole list; an empty box is no budget.
// OK refuses an amount that is not one, with a warning, and keeps the dialog open.
class BudgetDialog final : public QDialog {
    Q_OBJECT
public:
    BudgetDialog(const Budgets& budgets, QLocale locale, MessageBoxes& messages, QWidget* parent);

    // The budgets as typed; meaningful once accepted.
    Budgets budgets() const;

    void accept() override;

private:
    QLocale mLocale;
    MessageBoxes& mMessages;
    std::array<QLineEdit*, kBudgetScopes.size()> mBoxes{};
};

} // namespace quorvel
