/*
 * Tests the totals line beneath the lists and the budget dialog it opens. The line's accessible
 * name holds the full text: the shown category's count and sum, a middle-dot separator, then the
 * totals over all categories. When a budget is set, each part also gives that budget and the
 * amount over or left. Budgets go through BudgetDialog, opened by Ctrl+B or a click on the line,
 * and are stored as typed under BudgetKey. Unreadable stored values are ignored, and refused input
 * keeps the dialog open. Tests arrange budgets in the platform settings before start() and check
 * them there afterwards.
 */
#include "AppTestSupport.h"
#include "MainWindowFixture.h"
#include "app/BudgetDialog.h"
#include "app/Form1.h"
#include "app/TotalsLine.h"
#include "giftlist/Budgets.h"
#include "giftlist/GiftList.h"
#include "tests/support/TestDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

const QString kDot = QStringLiteral(" \u00b7 ");

class TotalsOnTheMainWindow : public test::MainWindowFixture {
protected:
    TotalsLine* line() { return form->findChild<TotalsLine*>(); }
    QString spoken()
    {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line());
        return accessible ? accessible->text(QAccessible::Name) : QString();
    }
    // Declaring button here hides the fixture's own button() overloads, so buttons in these tests
    // are looked up by object name.
    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(QString::fromLatin1(name)); }
    void storeBudget(BudgetScope scope, const QString& text)
    {
        platform.settings.write(kSettingsApplication, kSettingsSection, BudgetKey(scope), text);
    }
    QString storedBudget(BudgetScope scope)
    {
        return platform.settings.read(kSettingsApplication, kSettingsSection, BudgetKey(scope));
    }
    BudgetDialog* dialog() { return form->findChild<BudgetDialog*>(); }
    void typeBudget(BudgetScope scope, const QString& text)
    {
        // The budget boxes are named by their settings keys. Selecting all and deleting clears the
        // old text first, and an empty text leaves the box empty.
        auto* box = dialog()->findChild<QLineEdit*>(BudgetKey(scope));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    void clickOk()
    {
        auto* buttons = dialog()->findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // Lets queued events run so a closed dialog is gone before the test checks dialog().
        QApplication::processEvents();
    }
};

TEST_F(TotalsOnTheMainWindow, TheLineSitsBelowTheListsAndFollowsEveryChange)
{
    start();
    auto* list = form->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    ASSERT_NE(line(), nullptr);
    EXPECT_GT(line()->geometry().top(), list->geometry().bottom());
    EXPECT_TRUE(form->rect().contains(line()->geometry()));
    // All totals start at zero.
    EXPECT_EQ(spoken(), "Family: 0 people, $0.00" + kDot + "All: 0 people, $0.00");

    QTest::mouseClick(button("PushButton6"), Qt::LeftButton); // Mom $89, Dad $30
    // Mom's $89 plus Dad's $30 makes $119, and the tool tip repeats the spoken text.
    EXPECT_EQ(spoken(), "Family: 2 people, $119.00" + kDot + "All: 2 people, $119.00");
    EXPECT_EQ(line()->toolTip(), spoken());

    QTest::mouseClick(button("PushButton4"), Qt::LeftButton); // Aunt, $30, left in the boxes
    // Aunt's $30 brings the sum to $149.
    EXPECT_EQ(spoken(), "Family: 3 people, $149.00" + kDot + "All: 3 people, $149.00");

    // Clicking the first row selects Mom, so removing takes off her $89: 149 - 89 = 60.
    const QRect first = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseClick(button("PushButton3"), Qt::LeftButton); // Mom gone
    EXPECT_EQ(spoken(), "Family: 2 people, $60.00" + kDot + "All: 2 people, $60.00");

    lists.SelectCategory(GiftCategory::Friends);
    // Another category shows its own zero while All keeps $60.
    EXPECT_EQ(spoken(), "Friends: 0 people, $0.00" + kDot + "All: 2 people, $60.00");
    lists.SelectCategory(GiftCategory::Family);

    // The queued Yes answers the clearing's confirmation.
    platform.messages.answers.push_back(MessageAnswer::Yes);
    QTest::mouseClick(button("PushButton5"), Qt::LeftButton); // empties the list on display
    EXPECT_EQ(spoken(), "Family: 0 people, $0.00" + kDot + "All: 0 people, $0.00");

    form->setFocus();
    // Ctrl+Z brings back the cleared entries along with their total.
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier); // the clearing undone
    EXPECT_EQ(spoken(), "Family: 2 people, $60.00" + kDot + "All: 2 people, $60.00");
}

TEST_F(TotalsOnTheMainWindow, CtrlBSetsABudgetThatIsStoredAndShownOverInRedAndWords)
{
    start();
    QTest::mouseClick(button("PushButton6"), Qt::LeftButton);
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isVisible());
    typeBudget(BudgetScope::Family, "$100");
    typeBudget(BudgetScope::All, "1,000");
    clickOk();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(platform.messages.shown.empty());
    // Budgets are stored as typed, symbols and separators included, and an untouched scope stays
    // empty.
    EXPECT_EQ(storedBudget(BudgetScope::Family), "$100");
    EXPECT_EQ(storedBudget(BudgetScope::Relatives), "");
    EXPECT_EQ(storedBudget(BudgetScope::All), "1,000");
    // Family: 119 - 100 = 19 over; All: 1000 - 119 = 881 left.
    EXPECT_EQ(spoken(), "Family: 2 people, $119.00 of $100.00 ($19.00 over)" + kDot
                            + "All: 2 people, $119.00 of $1,000.00 ($881.00 left)");
    // The over part alone is coloured.
    EXPECT_EQ(line()->text().count(QString::fromLatin1(TotalsLine::kOverBudgetColor)), 1);
    // The single coloured span comes before "All:", so only the Family part is red.
    EXPECT_LT(line()->text().indexOf(QString::fromLatin1(TotalsLine::kOverBudgetColor)),
              line()->text().indexOf(QStringLiteral("All:")));

    lists.SelectCategory(GiftCategory::Relatives);
    // Relatives has no budget, so nothing is coloured.
    EXPECT_FALSE(line()->text().contains(QString::fromLatin1(TotalsLine::kOverBudgetColor)));
}

TEST_F(TotalsOnTheMainWindow, KeyboardAloneSetsABudget)
{
    start();
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_NE(dialog(), nullptr);
    QApplication::setActiveWindow(dialog());
    auto* family = dialog()->findChild<QLineEdit*>(BudgetKey(BudgetScope::Family));
    // The dialog opens with focus in the Family box.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == family; }));
    QTest::keyClicks(QApplication::focusWidget(), "20");
    // Four Tabs lead from the Family box to the All box.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog()->findChild<QLineEdit*>(BudgetKey(BudgetScope::All)));
    QTest::keyClicks(QApplication::focusWidget(), "30");
    // Return accepts the dialog just as OK does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(storedBudget(BudgetScope::Family), "20");
    EXPECT_EQ(storedBudget(BudgetScope::All), "30");
}

TEST_F(TotalsOnTheMainWindow, TheLineIsClickableSoThePointerShowsTheHand)
{
    start();
    // A first move to a neighbouring point makes the second one a real change of position over the
    // line.
    QTest::mouseMove(line(), line()->rect().center() + QPoint(1, 0));
    QTest::mouseMove(line(), line()->rect().center());
    EXPECT_EQ(form->pointer(), Pointer::Custom);
}

TEST_F(TotalsOnTheMainWindow, ClickingTheLineOpensTheBudgetsWithTheStoredOnes)
{
    storeBudget(BudgetScope::Friends, "75.50");
    start();
    QTest::mouseClick(line(), Qt::LeftButton);
    ASSERT_NE(dialog(), nullptr);
    // The dialog opens filled with the stored budgets, and unset ones are empty.
    EXPECT_EQ(dialog()->budgets().text(BudgetScope::Friends), "75.50");
    EXPECT_EQ(dialog()->budgets().text(BudgetScope::Family), "");
    // A second request while it is open does not stack a second dialog.
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(form->findChildren<BudgetDialog*>().size(), 1);
    dialog()->reject();
    QApplication::processEvents();
    EXPECT_EQ(dialog(), nullptr);
    // Rejecting leaves the stored value as it was.
    EXPECT_EQ(storedBudget(BudgetScope::Friends), "75.50");
}

TEST_F(TotalsOnTheMainWindow, AnAmountThatIsNoNumberIsRefusedAndTheDialogStays)
{
    start();
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_NE(dialog(), nullptr);
    typeBudget(BudgetScope::Family, "50");
    typeBudget(BudgetScope::Relatives, "lots");
    clickOk();
    // One bad box refuses the whole dialog: a warning shows, focus goes to the offending box, and
    // even the valid Family value is not stored.
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(platform.messages.texts(), QStringList{"Budget must be a number."});
    EXPECT_EQ(platform.messages.shown.at(0).icon, MessageIcon::Warning);
    EXPECT_EQ(QApplication::focusWidget(), dialog()->findChild<QLineEdit*>(BudgetKey(BudgetScope::Relatives)));
    EXPECT_EQ(storedBudget(BudgetScope::Family), "");

    // An emptied box means no budget and is accepted.
    typeBudget(BudgetScope::Relatives, "");
    clickOk();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(storedBudget(BudgetScope::Family), "50");
    // Nothing spent of $50 leaves $50.
    EXPECT_EQ(spoken(), "Family: 0 people, $0.00 of $50.00 ($50.00 left)" + kDot + "All: 0 people, $0.00");
}

TEST_F(TotalsOnTheMainWindow, GarbledStoredBudgetsAreIgnoredAtStart)
{
    // A stored text with a variant prefix and control characters, and a negative amount, both
    // count as no budget.
    storeBudget(BudgetScope::Family, QStringLiteral("@Variant(junk") + QChar(0) + QChar(0xfffe));
    storeBudget(BudgetScope::All, "-40");
    start();
    EXPECT_EQ(spoken(), "Family: 0 people, $0.00" + kDot + "All: 0 people, $0.00");
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->budgets(), Budgets{});
}

TEST_F(TotalsOnTheMainWindow, BudgetsThatCannotBeStoredAreStillShownAndTheUserIsTold)
{
    start();
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    ASSERT_NE(dialog(), nullptr);
    typeBudget(BudgetScope::All, "10");
    // The settings store now refuses writes and reports this error text.
    platform.settings.refuseWrites = true;
    platform.settings.error = "The disk is full.";
    clickOk();
    // The message is a fixed sentence, a blank line, then the store's own error.
    EXPECT_EQ(platform.messages.texts(), QStringList{"The budgets could not be saved.\n\nThe disk is full."});
    // The budget still takes effect on the line although it was not saved.
    EXPECT_EQ(spoken(), "Family: 0 people, $0.00" + kDot + "All: 0 people, $0.00 of $10.00 ($10.00 left)");
}

TEST_F(TotalsOnTheMainWindow, ALongLineShrinksToFitInsteadOfLosingItsEnd)
{
    // KnowablePeople gets a 1,000 budget and All a budget of 1.
    storeBudget(BudgetScope::KnowablePeople, "1,000");
    storeBudget(BudgetScope::All, "1");
    // A costs 999,999.99, and B's "?" is counted as an entry without a cost.
    lists.replaceEntries(GiftCategory::KnowablePeople,
                         {GiftEntry{"A", {}, {}, "999,999.99", {}}, GiftEntry{"B", {}, {}, "?", {}}});
    start();
    lists.SelectCategory(GiftCategory::KnowablePeople);
    // The brief text fits within the line's width.
    EXPECT_LE(line()->sizeHint().width(), line()->width());
    // The brief form drops the people count: 999,999.99 - 1 = 999,998.99 over.
    EXPECT_TRUE(line()->text().contains("All: $999,999.99 ($999,998.99 over)")) << line()->text().toStdString();
    // What the brief line leaves out is still read out and shown as the tool tip.
    EXPECT_TRUE(spoken().endsWith("($999,998.99 over), 1 without a cost")) << spoken().toStdString();
    EXPECT_EQ(line()->toolTip(), spoken());
}

} // namespace
} // namespace quorvel
