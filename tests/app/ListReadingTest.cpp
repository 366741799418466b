/*
 * Reads the second gift list through Qt's accessibility table interface after button 6 fills it.
 * The tests check two things. First, every cell of the first row reports its item's text and is
 * not marked invisible. Second, a cell's focused state follows keyboard focus into and out of the
 * list.
 */
#include "MainWindowFixture.h"

#include <QAccessible>
#include <QLineEdit>

namespace quorvel {
namespace {

class ListReading : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        start();
        QTest::mouseClick(button(6), Qt::LeftButton); // Mom, Dad
    }
    QAccessibleInterface* cell(int row, int column)
    {
        // Goes through the accessible table interface, so the tests see the cells as assistive
        // tools see them.
        return QAccessible::queryAccessibleInterface(list(1))->tableInterface()->cellAt(row, column);
    }
};

TEST_F(ListReading, EveryColumnOfARowIsOnShowAlsoWhereTheListIsScrolledToTheLeft)
{
    for (int column = 0; column < list(1)->columnCount(); ++column) {
        // Failures are tagged with the column index.
        SCOPED_TRACE(column);
        QAccessibleInterface* shown = cell(0, column);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(QAccessible::Name), list(1)->topLevelItem(0)->text(column));
        EXPECT_FALSE(shown->state().invisible);
    }
}

TEST_F(ListReading, TheFocusedRowLosesTheFocusWithTheList)
{
    list(1)->setFocus();
    QTest::keyClick(list(1), Qt::Key_Down);
    EXPECT_TRUE(cell(0, 0)->state().focused);
    child<QLineEdit>(QStringLiteral("txtName"))->setFocus();
    EXPECT_FALSE(cell(0, 0)->state().focused);
}

} // namespace
} // namespace quorvel
