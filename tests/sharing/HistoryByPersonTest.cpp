#include "giftlist/GiftList.h"
#include "giftlist/GiftListUndo.h"
#include "giftlist/NewYearCommand.h"
#include "giftlist/SetStatusCommand.h"
#include "giftlist/sharing/HistoryByPerson.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::sharing;

namespace {

constexpr GiftCategory kFamily = GiftCategory::Family;

// The window's steps on the Family list, and other computers' changes taken in between.
struct History : ::testing::Test {
    void SetUp() override
    {
        lists.replaceEntries(kFamily, {{"Mom", {}, "Shoes", "$89", {}}, {"Dad", {}, "Razors", "$30", {}}});
    }
    using Change = std::function<void(std::vector<GiftEntry>&)>;
    void step(const Change& change)
    {
        RecordListChange(stack, lists, "Save", [&] { apply(change); });
    }
    // As the window takes in a merge: the history first, then the lists.
    void othersChange(const Change& change)
    {
        ASSERT_EQ(KeepHistoryByPerson(stack, lists), HistoryAfterSharing::Kept);
        apply(change);
    }
    void apply(const Change& change)
    {
        std::vector<GiftEntry> family = lists.entries(kFamily);
        change(family);
        lists.replaceEntries(kFamily, std::move(family));
    }
    // "Mom Shoes Idea, Dad Razors Idea".
    std::string family() const
    {
        QStringList shown;
        for (const GiftEntry& entry : lists.entries(kFamily))
            shown << QStringLiteral("%1 %2 %3").arg(entry.Name, entry.Present, StatusText(entry.Status));
        return shown.join(", ").toStdString();
    }

    GiftList lists{QLocale(QLocale::English, QLocale::UnitedStates)};
    QUndoStack stack;
};

TEST_F(History, StatusStepsFollowTheirPersonWhenOthersAddSomeoneBefore)
{
    stack.push(new SetStatusCommand(lists, kFamily, 1, GiftStatus::Bought));  // Dad
    stack.push(new SetStatusCommand(lists, kFamily, 0, GiftStatus::Ordered)); // Mom
    stack.undo();
    othersChange([](auto& family) { family.insert(family.begin(), GiftEntry{"Aunt", {}, "Scarf", "$20", {}}); });
    stack.redo();
    EXPECT_EQ(family(), "Aunt Scarf Idea, Mom Shoes Ordered, Dad Razors Bought");
    stack.undo();
    stack.undo();
    EXPECT_EQ(family(), "Aunt Scarf Idea, Mom Shoes Idea, Dad Razors Idea");
}

TEST_F(History, UndoTakesBackOnlyWhatTheStepDidAndKeepsOthersLaterChanges)
{
    step([](auto& family) { family[0].Present = "Gloves"; });
    step([](auto& family) { family.erase(family.begin()); }); // Mom deleted
    othersChange([](auto& family) { family[0].Present = "Tie"; });
    stack.undo();
    EXPECT_EQ(family(), "Mom Gloves Idea, Dad Tie Idea") << "back at her place";
    othersChange([](auto& family) { family[0].Present = "Book"; });
    stack.undo();
    EXPECT_EQ(family(), "Mom Book Idea, Dad Tie Idea") << "a field changed since stays as changed";
}

TEST_F(History, ANewYearOnTheStackCannotFollowAndClearsTheSteps)
{
    stack.push(new NewYearCommand(lists, 2025));
    EXPECT_EQ(KeepHistoryByPerson(stack, lists), HistoryAfterSharing::Cleared);
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(family(), "Mom  Idea, Dad  Idea");
}

} // namespace
