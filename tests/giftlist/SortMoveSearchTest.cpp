#include "giftlist/GiftList.h"
#include "giftlist/GiftSearch.h"
#include "giftlist/MoveEntryCommand.h"
#include "giftlist/SortListCommand.h"
#include "tests/giftlist/EntryNames.h"

#include <QUndoStack>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using test::EntryNames;
using test::kUnitedStates;

class Lists : public ::testing::Test {
protected:
    void SetUp() override
    {
        GiftEntry dad{"Dad", "razors", "Mach 3 Razors", "$30", "dad@example.com"};
        dad.Status = GiftStatus::Bought;
        lists.replaceEntries(GiftCategory::Family, {GiftEntry{"mom", "gardening", "Ryka Walking Shoes", "$89", ""}, dad,
                                                    GiftEntry{"Aunt", "", "Gift card", "9", "aunt@example.com"},
                                                    GiftEntry{"Ann", "", "", "", ""}});
        lists.replaceEntries(GiftCategory::Friends, {GiftEntry{"Bo", "shoes", "Socks", "$5", ""}});
    }
    GiftList lists{kUnitedStates};
    QUndoStack stack;
};

} // namespace

TEST_F(Lists, SortingByAColumnIsOneStepAndEitherWay)
{
    struct Case {
        GiftField field;
        Qt::SortOrder order;
        QStringList expected;
    };
    const Case cases[] = {
        {GiftField::Name, Qt::AscendingOrder, {"Ann", "Aunt", "Dad", "mom"}},
        {GiftField::Name, Qt::DescendingOrder, {"mom", "Dad", "Aunt", "Ann"}},
        // Costs by amount; an entry without one last either way.
        {GiftField::Cost, Qt::AscendingOrder, {"Aunt", "Dad", "mom", "Ann"}},
        {GiftField::Cost, Qt::DescendingOrder, {"mom", "Dad", "Aunt", "Ann"}},
        {GiftField::Status, Qt::DescendingOrder, {"Dad", "mom", "Aunt", "Ann"}},
    };
    const QStringList before = EntryNames(lists, GiftCategory::Family);
    for (const Case& c : cases) {
        stack.push(new SortListCommand(lists, GiftCategory::Family, c.field, c.order));
        EXPECT_EQ(EntryNames(lists, GiftCategory::Family), c.expected) << FieldName(c.field).toStdString() << c.order;
        stack.undo();
        EXPECT_EQ(EntryNames(lists, GiftCategory::Family), before);
    }
}

TEST_F(Lists, MovingTakesEveryFieldAndTheStatusAndUndoPutsItBack)
{
    const GiftEntry dad = lists.entries(GiftCategory::Family)[1];
    ASSERT_TRUE(MoveEntryCommand::fits(lists, GiftCategory::Friends));
    stack.push(new MoveEntryCommand(lists, GiftCategory::Family, 1, GiftCategory::Friends));
    EXPECT_EQ(EntryNames(lists, GiftCategory::Family), QStringList({"mom", "Aunt", "Ann"}));
    EXPECT_EQ(lists.entries(GiftCategory::Friends).back(), dad);
    EXPECT_EQ(lists.currentCategory(), GiftCategory::Friends) << "the moved person is shown where they went";
    stack.undo();
    EXPECT_EQ(EntryNames(lists, GiftCategory::Family), QStringList({"mom", "Dad", "Aunt", "Ann"}));
    EXPECT_EQ(lists.entries(GiftCategory::Family)[1], dad);
    EXPECT_EQ(EntryNames(lists, GiftCategory::Friends), QStringList({"Bo"}));
}

TEST_F(Lists, AFullListTakesNoOneMore)
{
    lists.replaceEntries(GiftCategory::Relatives, std::vector<GiftEntry>(GiftList::kMaxEntries, GiftEntry{"R", "", "", "", ""}));
    EXPECT_FALSE(MoveEntryCommand::fits(lists, GiftCategory::Relatives));
    EXPECT_TRUE(MoveEntryCommand::fits(lists, GiftCategory::KnowablePeople));
}

TEST_F(Lists, SearchFindsNameLikesPresentAndEmailInEveryList)
{
    struct Case {
        const char* text;
        std::vector<int> family;
        std::vector<int> friends;
    };
    const Case cases[] = {
        {"shoe", {0}, {0}},          // a present in Family, what Bo likes among Friends
        {"EXAMPLE.COM", {1, 2}, {}}, // e-mails, whatever the case
        {"89", {}, {}},              // costs are not searched
        {"a", {0, 1, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        const SearchMatches matches = FindMatches(lists, c.text);
        EXPECT_EQ(matches.rows[CategoryIndex(GiftCategory::Family)], c.family) << c.text;
        EXPECT_EQ(matches.rows[CategoryIndex(GiftCategory::Friends)], c.friends) << c.text;
        EXPECT_EQ(matches.count(), int(c.family.size() + c.friends.size())) << c.text;
    }
    EXPECT_EQ(DescribeOtherMatches(FindMatches(lists, "shoe"), GiftCategory::Family), "1 in Friends");
    EXPECT_EQ(DescribeOtherMatches(FindMatches(lists, "shoe"), GiftCategory::Friends), "1 in Family");
    EXPECT_EQ(DescribeOtherMatches(FindMatches(lists, "example"), GiftCategory::Family), "none in the other lists");
}
