/*
 * Runs the main window's list tools on seeded Family and Friends lists. The areas covered are
 * Ctrl+F search across categories, header sorting with undo, and moving a person to another list
 * by menu. Also covered are the Ctrl+N new-year step, its archive history and the repeat-present
 * warning. Entries are seeded before start(), so the window opens on them.
 */
#include "MainWindowFixture.h"
#include "giftlist/GiftArchive.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

namespace quorvel {
namespace {

// Builds an entry whose fifth field is left empty.
GiftEntry person(const QString& name, const QString& likes, const QString& present, const QString& cost)
{
    return GiftEntry{name, likes, present, cost, {}};
}

class ListTools : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        // With these entries, "shoe" matches Mom through "Shoes" and Aunt through "shoes" but not
        // Dad, and it matches Bo in Friends through "Shoe polish". The match therefore ignores
        // case.
        lists.replaceEntries(GiftCategory::Family, {person("Mom", "walks", "Ryka Walking Shoes", "$89"),
                                                    person("Dad", "", "Mach 3 Razors", "$30"),
                                                    person("Aunt", "shoes", "Gift card", "$50")});
        lists.replaceEntries(GiftCategory::Friends, {person("Bo", "", "Shoe polish", "$5")});
        start();
    }
    // Returns the accessible name, which is what a screen reader would announce.
    QString spoken(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); }
    // Reads the model's order, not the view's, so comparing it with shownNames checks that both
    // agree.
    QStringList familyNames()
    {
        QStringList names;
        for (const GiftEntry& entry : lists.entries(GiftCategory::Family))
            names << entry.Name;
        return names;
    }
    QLineEdit* searchBox() { return child<QLineEdit>("SearchBox"); }
    void clickHeader(int column)
    {
        QHeaderView* header = list(1)->header();
        // Clicks 10 pixels into the section, at half the header's height, in viewport coordinates.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    }
};

TEST_F(ListTools, CtrlFFiltersTheListOnDisplayAndCountsTheOthersAndEnterShowsAMatch)
{
    ASSERT_FALSE(searchBox()->isVisible());
    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(searchBox()->hasFocus());
    QTest::keyClicks(searchBox(), "shoe");
    EXPECT_EQ(shownNames(1), QStringList({"Mom", "Aunt"}));
    // Two Family hits are filtered into view, and the one Friends hit is only counted.
    EXPECT_EQ(spoken(child<QLabel>("SearchMatches")), "2 here; 1 in Friends");
    QTest::keyClick(searchBox(), Qt::Key_Return);
    EXPECT_EQ(lists.entryFields().Name, "Mom");
    EXPECT_TRUE(list(1)->hasFocus());

    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    searchBox()->selectAll();
    QTest::keyClicks(searchBox(), "polish");
    EXPECT_TRUE(shownNames(1).isEmpty());
    QTest::keyClick(searchBox(), Qt::Key_Return); // none here: the match among Friends
    // With nothing matching in Family, Return switches to the category holding the match and
    // selects it.
    EXPECT_EQ(lists.currentCategory(), GiftCategory::Friends);
    EXPECT_EQ(lists.entryFields().Name, "Bo");

    QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(searchBox(), Qt::Key_Escape);
    // Escape hides the box; the full Family list afterwards shows that the filter went with it.
    EXPECT_FALSE(searchBox()->isVisible());
    lists.SelectCategory(GiftCategory::Family);
    EXPECT_EQ(shownNames(1), QStringList({"Mom", "Dad", "Aunt"}));
}

TEST_F(ListTools, AHeaderClickSortsTheListAgainReversesAndUndoGivesTheOrderBack)
{
    clickHeader(3); // Cost
    // Sorting by cost gives $30 < $50 < $89, so the order is Dad, Aunt, Mom.
    EXPECT_EQ(familyNames(), QStringList({"Dad", "Aunt", "Mom"}));
    EXPECT_EQ(shownNames(1), familyNames());
    clickHeader(3);
    // A second click on the same header reverses the order.
    EXPECT_EQ(familyNames(), QStringList({"Mom", "Aunt", "Dad"}));
    list(1)->setFocus();
    QTest::keyClick(list(1), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(list(1), Qt::Key_Z, Qt::ControlModifier);
    // Two undos take back both sorts and restore the seeded order.
    EXPECT_EQ(familyNames(), QStringList({"Mom", "Dad", "Aunt"}));
}

TEST_F(ListTools, MoveToTakesAPersonToAnotherListByKeyboardAndAFullListRefuses)
{
    list(1)->setFocus();
    QTest::keyClick(list(1), Qt::Key_Down);
    QTest::keyClick(list(1), Qt::Key_Down); // Dad
    QTest::keyClick(list(1), Qt::Key_Menu);
    ASSERT_NE(popup(), nullptr);
    // M opens the move submenu, and the next accelerator picks the target list.
    QTest::keyClick(popup(), Qt::Key_M);
    QTest::keyClick(popup(), Qt::Key_I); // Fr&iends
    EXPECT_EQ(familyNames(), QStringList({"Mom", "Aunt"}));
    ASSERT_EQ(lists.entries(GiftCategory::Friends).size(), 2u);
    // The moved entry is appended after Bo, unchanged, and the view follows it to Friends.
    EXPECT_EQ(lists.entries(GiftCategory::Friends)[1], person("Dad", "", "Mach 3 Razors", "$30"));
    EXPECT_EQ(lists.currentCategory(), GiftCategory::Friends);
    // Undo from the Friends list puts Dad back in his old place in Family.
    QTest::keyClick(list(3), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(familyNames(), QStringList({"Mom", "Dad", "Aunt"}));

    // Twenty-two entries fill Relatives, so moving Mom there is refused with a message and Family
    // stays as it was.
    lists.replaceEntries(GiftCategory::Relatives, std::vector<GiftEntry>(22, person("R", "", "", "")));
    list(1)->setFocus();
    QTest::keyClick(list(1), Qt::Key_Home);
    QTest::keyClick(list(1), Qt::Key_Menu);
    ASSERT_NE(popup(), nullptr);
    QTest::keyClick(popup(), Qt::Key_M);
    QTest::keyClick(popup(), Qt::Key_R);
    EXPECT_EQ(platform.messages.texts().last(), "Max records reached");
    EXPECT_EQ(familyNames(), QStringList({"Mom", "Dad", "Aunt"}));
}

TEST_F(ListTools, StartNextChristmasAsksKeepsTheYearAndShowsWhatAPersonGotBefore)
{
    // The fixed date sets the year under which the old presents are archived.
    platform.clock.today = QDate(2025, 12, 27);
    platform.messages.answers = {MessageAnswer::No};
    QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(lists.archive().empty()) << "No keeps everything";
    platform.messages.answers = {MessageAnswer::Yes};
    QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
    // Answering Yes clears present and cost but keeps name and likes, and archives one record for
    // Mom.
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0], person("Mom", "walks", "", ""));
    EXPECT_EQ(lists.archive().history("Mom").size(), 1u);

    // Showing Mom shows her earlier present.
    list(1)->setFocus();
    QTest::keyClick(list(1), Qt::Key_Down);
    // Each archived record is shown as year: present (cost).
    EXPECT_EQ(spoken(child<QLabel>("HistoryLine")), "Earlier presents: 2025: Ryka Walking Shoes ($89)");

    // The same present again asks once, and No keeps it from being saved.
    auto* present = child<QLineEdit>("txtPresent");
    present->setFocus();
    // Typed in different case, this still counts as the archived present, so the warning appears.
    QTest::keyClicks(present, "Ryka walking shoes");
    const size_t asked = platform.messages.shown.size();
    platform.messages.answers = {MessageAnswer::No};
    QTest::mouseClick(button(4), Qt::LeftButton);
    ASSERT_EQ(platform.messages.shown.size(), asked + 1);
    // The warning defaults to No; answering No leaves the present unsaved.
    EXPECT_EQ(platform.messages.shown.back().defaultButton, MessageAnswer::No);
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0].Present, "");
    platform.messages.answers = {MessageAnswer::Yes};
    QTest::mouseClick(button(4), Qt::LeftButton);
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0].Present, "Ryka walking shoes");
    QTest::mouseClick(button(4), Qt::LeftButton);
    // Once the repeat present has been accepted, saving it again asks nothing more.
    EXPECT_EQ(platform.messages.shown.size(), asked + 2) << "asked once";

    form->setFocus();
    // Three undos reach back past the new-year step: the archive empties and Mom's old present
    // returns.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(lists.archive().empty());
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0].Present, "Ryka Walking Shoes");
}

} // namespace
} // namespace quorvel
