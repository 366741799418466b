#include "BudgetDialog.h"

#include "windowkit/FocusFrame.h"
#include "platform/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Labels with a mnemonic each; the boxes take the budget keys' scope names.
QString labelText(BudgetScope scope)
{
    switch (scope) {
    case BudgetScope::Family:
        return QStringLiteral("&Family:");
    case BudgetScope::Relatives:
        return QStringLiteral("&Relatives:");
    case BudgetScope::Friends:
        return QStringLiteral("Fr&iends:");
    case BudgetScope::KnowablePeople:
        return QStringLiteral("&Knowable people:");
    case BudgetScope::All:
        break;
    }
    return QStringLiteral("&All together:");
}

} // namespace

BudgetDialog::BudgetDialog(const Budgets& budgets, QLocale locale, MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), mLocale(std::move(locale)), mMessages(messages)
{
    setObjectName(QStringLiteral("BudgetDialog"));
    setWindowTitle(QStringLiteral("Budgets"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("What you mean to spend. Leave a box empty for no budget."), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* form = new QFormLayout;
    for (BudgetScope scope : kBudgetScopes) {
        auto* box = new QLineEdit(budgets.text(scope), this);
        box->setObjectName(BudgetKey(scope));
        box->setAccessibleName(ScopeText(scope) + QStringLiteral(" budget"));
        box->setPlaceholderText(QStringLiteral("no budget"));
        box->setMinimumWidth(160);
        auto* label = new QLabel(labelText(scope), this);
        label->setBuddy(box);
        form->addRow(label, box);
        mBoxes[size_t(ScopeIndex(scope))] = box;
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &BudgetDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &BudgetDialog::reject);
    layout->addWidget(buttons);
    new FocusFrame(*this);
}

Budgets BudgetDialog::budgets() const
{
    Budgets budgets;
    for (BudgetScope scope : kBudgetScopes)
        budgets.setText(scope, mBoxes[size_t(ScopeIndex(scope))]->text());
    return budgets;
}

void BudgetDialog::accept()
{
    for (QLineEdit* box : mBoxes) {
        if (const std::optional<QString> refusal = BudgetRefusal(box->text(), mLocale)) {
            mMessages.warn(*refusal);
            box->setFocus();
            box->selectAll();
            return;
        }
    }
    QDialog::accept();
}

} // namespace quorvel
