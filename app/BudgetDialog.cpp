/*
 * Builds a dialog with one line edit per budget scope, filled from the given budgets' texts, each
 * with a mnemonic label and a spoken name taken from its scope. The boxes are kept in mBoxes at
 * their scope's ScopeIndex, so budgets() can read them back into a Budgets scope by scope.
 * accept() checks every box with BudgetRefusal in the dialog's locale before closing. The first
 * box that is refused gets the warning, the focus and a full selection, and the dialog stays open.
 */
#include "BudgetDialog.h"

#include "giftlist/ValueTexts.h"
#include "windowkit/FocusFrame.h"
#include "platform/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvel {

// Labels with a mnemonic each; the boxes take the budget keys' scope names.
constexpr ValueText<BudgetScope> kLabelTexts[] = {
    {BudgetScope::Family, u"&Family:"}, {BudgetScope::Relatives, u"&Relatives:"}, {BudgetScope::Friends, u"Fr&iends:"},
    {BudgetScope::KnowablePeople, u"&Knowable people:"}, {BudgetScope::All, u"&All together:"}};

// The locale is kept because accept() judges every amount in it, long after the budgets were
// shown.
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
        auto* label = new QLabel(TextOfValue(kLabelTexts, scope), this);
        label->setBuddy(box);
        form->addRow(label, box);
        // Boxes are stored by ScopeIndex, not by loop position, so budgets() finds each scope's
        // box whatever the order of kBudgetScopes.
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
    // Boxes are checked in mBoxes order and the method returns at the first refusal, so only one
    // warning is shown per OK and later boxes wait until that one passes.
    for (QLineEdit* box : mBoxes) {
        if (const std::optional<QString> refusal = BudgetRefusal(box->text(), mLocale)) {
            mMessages.warn(*refusal);
            box->setFocus();
            box->selectAll();
            return;
        }
    }
    // Reached only when no box was refused, so a handler of accepted can read budgets() knowing
    // every text passed BudgetRefusal.
    QDialog::accept();
}

} // namespace quorvel
