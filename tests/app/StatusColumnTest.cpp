/*
 * Checks the Status column of the main window's list: the name screen readers hear for it, Ctrl+T
 * stepping a gift's status with each step undoable, and picking a status from the list's context
 * menu by keyboard alone. Before each test the fixture adds the two sample gifts and selects Mom
 * with focus in the list. Statuses are read from column 5, and totals from the totals line's
 * accessible name.
 */
#include "MainWindowFixture.h"
#include "app/TotalsLine.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

class StatusOnTheMainWindow : public test::MainWindowFixture {
protected:
    // Every test starts from Mom at $89 and Dad at $30, both at Idea.
    void SetUp() override
    {
        start();
        QTest::mouseClick(button(6), Qt::LeftButton); // Mom, Dad
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Down); // Mom
    }
    QTreeWidget* list() { return MainWindowFixture::list(1); }
    QString statusShown(int row) { return list()->topLevelItem(row)->text(5); }
    QString totals()
    {
        return QAccessible::queryAccessibleInterface(form->findChild<TotalsLine*>())->text(QAccessible::Name);
    }
    QMenu* openMenu() { return popup(); }
};

TEST_F(StatusOnTheMainWindow, TheStatusColumnIsNamedForScreenReaders)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list());
    QStringList spoken;
    for (int i = 0; i < table->childCount(); ++i)
        spoken << table->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(spoken.contains("Status")) << spoken.join(",").toStdString();
    EXPECT_EQ(statusShown(0), "Idea");
    EXPECT_EQ(statusShown(1), "Idea");
}

TEST_F(StatusOnTheMainWindow, CtrlTCyclesTheStatusOneUndoableStepAtATime)
{
    // Ordered does not count as bought, so all $119 stays to buy; Bought moves Mom's $89 across
    // and leaves Dad's $30 to buy.
    QTest::keyClick(list(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(statusShown(0), "Ordered");
    EXPECT_TRUE(totals().startsWith("Family: 2 people, $119.00 ($0.00 bought, $119.00 to buy)")) << totals().toStdString();
    QTest::keyClick(list(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(statusShown(0), "Bought");
    EXPECT_TRUE(totals().startsWith("Family: 2 people, $119.00 ($89.00 bought, $30.00 to buy)")) << totals().toStdString();
    EXPECT_EQ(statusShown(1), "Idea");

    // Each Ctrl+Z takes back exactly one status step.
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(statusShown(0), "Ordered");
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(statusShown(0), "Idea");
    EXPECT_EQ(lists.entries(GiftCategory::Family).size(), 2u) << "the samples stay: they were a step of their own";
}

TEST_F(StatusOnTheMainWindow, TheMenuKeyOpensTheListMenuWhereAStatusIsChosen)
{
    QTest::keyClick(list(), Qt::Key_Down); // Dad
    for (Qt::Key key : {Qt::Key_Menu, Qt::Key_F10}) {
        // Both the Menu key and Shift+F10 must open the list menu; each is closed before the next
        // try.
        QTest::keyClick(list(), key, key == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
        QMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr) << key;
        menu->close();
    }
    QTest::keyClick(list(), Qt::Key_Menu);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // Into "Status", then "Wrapped" by its underlined letter.
    QTest::keyClick(menu, Qt::Key_S);
    QMenu* statuses = openMenu();
    // A different menu now being open shows that S entered the Status submenu.
    ASSERT_NE(statuses, menu);
    QTest::keyClick(statuses, Qt::Key_W);
    EXPECT_EQ(statusShown(1), "Wrapped");
    // The choice reaches the stored list, not only the shown text.
    EXPECT_EQ(lists.entries(GiftCategory::Family)[1].Status, GiftStatus::Wrapped);
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(statusShown(1), "Idea");
}

} // namespace
} // namespace quorvel
