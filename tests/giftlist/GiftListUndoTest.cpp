/*
 * Checks that changes made through RecordListChange become single steps on a QUndoStack, and that
 * undo and redo replay those steps on the GiftList. The ListHistory fixture owns one list and one
 * stack. Its save and remove helpers wrap SaveGiftEntry and DeleteSelectedGiftEntry in
 * RecordListChange under the step names that the tests compare with undoText. The tests cover step
 * order, refused changes that leave no step, whole-list actions, which category is shown on undo,
 * the listChanged signal, and long histories navigated with setIndex.
 */
#include "giftlist/GiftList.h"
#include "giftlist/GiftListUndo.h"
#include "tests/giftlist/EntryNames.h"

#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using test::EntryNames;
using test::kUnitedStates;

class ListHistory : public ::testing::Test {
protected:
    // Sets the typed fields first, then records the save. The outcome is captured by reference
    // from inside the recorded lambda, so a refused save still reports NameMissing or
    // CostNotNumber to the caller.
    SaveOutcome save(const GiftEntry& fields)
    {
        SaveOutcome outcome{};
        lists.setEntryFields(fields);
        RecordListChange(stack, lists, QStringLiteral("Save Gift Entry"), [&] { outcome = lists.SaveGiftEntry(); });
        return outcome;
    }
    // Deletes the entry at row of the shown category as one recorded step. On an empty list this
    // leaves no step, as the second test expects.
    void remove(int row)
    {
        RecordListChange(stack, lists, QStringLiteral("Delete Selected Gift Entry"),
                         [&] { lists.DeleteSelectedGiftEntry(row); });
    }

    // lists is declared before stack, so the stack and its commands are destroyed first, while the
    // list still exists.
    GiftList lists{kUnitedStates};
    QUndoStack stack;
};

} // namespace

TEST_F(ListHistory, SavesUpdatesAndDeletesUndoAndRedoStepByStep)
{
    // The third save reuses the name Mom, so it updates the first row rather than adding one. Four
    // calls therefore give four steps and leave Mom and Dad, and remove(1) takes Dad.
    save({"Mom", "tea", "", "$89", ""});
    save({"Dad", "", "", "", ""});
    save({"Mom", "books", "", "$10", ""});
    remove(1);
    ASSERT_EQ(stack.count(), 4);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Delete Selected Gift Entry"));

    stack.undo();
    EXPECT_EQ(EntryNames(lists, GiftCategory::Family), (QStringList{"Mom", "Dad"}));
    stack.undo();
    EXPECT_EQ(lists.entries(GiftCategory::Family).at(0), (GiftEntry{"Mom", "tea", "", "$89", ""}))
        << "undoing an update brings the old fields back";
    // The two remaining undos take back the Dad add and then the first Mom add, leaving Family
    // empty with nothing more to undo.
    stack.undo();
    stack.undo();
    EXPECT_TRUE(lists.entries(GiftCategory::Family).empty());
    EXPECT_FALSE(stack.canUndo());

    // Redoing all four steps replays add, add, update, delete, ending with only the updated Mom.
    for (int i = 0; i < 4; ++i)
        stack.redo();
    ASSERT_EQ(EntryNames(lists, GiftCategory::Family), (QStringList{"Mom"}));
    EXPECT_EQ(lists.entries(GiftCategory::Family).at(0), (GiftEntry{"Mom", "books", "", "$10", ""}));
}

TEST_F(ListHistory, ARefusedSaveOrADeleteOnAnEmptyListIsNoStep)
{
    // Neither refused save, nor the delete on an empty Family list, pushes a command, so the stack
    // stays empty.
    EXPECT_EQ(save({"", "", "", "", ""}), SaveOutcome::NameMissing);
    EXPECT_EQ(save({"Mom", "", "", "abc", ""}), SaveOutcome::CostNotNumber);
    remove(0);
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(ListHistory, ClearAndSampleDataAreOneStepEach)
{
    save({"Ann", "", "", "", ""});
    // LoadSampleData adds Mom and Dad after Ann. The test relies on it being one recorded step, so
    // one undo removes both.
    RecordListChange(stack, lists, QStringLiteral("Load Sample/Example Data"), [&] { lists.LoadSampleData(); });
    EXPECT_EQ(EntryNames(lists, GiftCategory::Family), (QStringList{"Ann", "Mom", "Dad"}));
    RecordListChange(stack, lists, QStringLiteral("Clear/Reset Data"), [&] { lists.ClearGiftList(); });
    EXPECT_TRUE(lists.entries(GiftCategory::Family).empty());

    stack.undo();
    EXPECT_EQ(EntryNames(lists, GiftCategory::Family), (QStringList{"Ann", "Mom", "Dad"}));
    stack.undo();
    EXPECT_EQ(EntryNames(lists, GiftCategory::Family), (QStringList{"Ann"})) << "both samples go in one step";
    // Redoing the sample load and then the clear brings the list back to empty.
    stack.redo();
    stack.redo();
    EXPECT_TRUE(lists.entries(GiftCategory::Family).empty());
}

TEST_F(ListHistory, UndoShowsTheCategoryThatChangedAndLeavesTheEntryFieldsAlone)
{
    lists.SelectCategory(GiftCategory::Friends);
    save({"Ann", "", "", "", ""});
    lists.SelectCategory(GiftCategory::Relatives);
    lists.setEntryFields({"Half", "typed", "", "", ""});
    // The spy is made after the setup, so it counts only the category switch that undo performs.
    QSignalSpy shown(&lists, &GiftList::currentCategoryChanged);

    // Undo switches the shown category back to Friends, where the save happened, emitting
    // currentCategoryChanged once, yet leaves the half-typed form fields untouched.
    stack.undo();
    EXPECT_EQ(lists.currentCategory(), GiftCategory::Friends);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(lists.entries(GiftCategory::Friends).empty());
    EXPECT_EQ(lists.entryFields(), (GiftEntry{"Half", "typed", "", "", ""}));

    // Redo likewise switches from Family back to Friends before putting Ann back.
    lists.SelectCategory(GiftCategory::Family);
    stack.redo();
    EXPECT_EQ(lists.currentCategory(), GiftCategory::Friends);
    EXPECT_EQ(EntryNames(lists, GiftCategory::Friends), (QStringList{"Ann"}));
}

TEST_F(ListHistory, EveryUndoAndRedoIsAnnouncedAsAListChange)
{
    save({"Mom", "", "", "", ""});
    // listChanged carries the changed category as its first argument, and the undo and the redo
    // each emit it once.
    QSignalSpy changed(&lists, &GiftList::listChanged);
    stack.undo();
    stack.redo();
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).value<GiftCategory>(), GiftCategory::Family);
}

TEST_F(ListHistory, AnyNumberOfStepsGoBack)
{
    // 200 saves with a clear after every twentieth give 210 steps. The last step is a clear, so
    // undoing everything and redoing everything both end with an empty list.
    for (int i = 0; i < 200; ++i) {
        save({QStringLiteral("P%1").arg(i), "", "", "", ""});
        if (i % 20 == 19)
            RecordListChange(stack, lists, QStringLiteral("Clear/Reset Data"), [&] { lists.ClearGiftList(); });
    }
    while (stack.canUndo())
        stack.undo();
    EXPECT_TRUE(lists.entries(GiftCategory::Family).empty());
    while (stack.canRedo())
        stack.redo();
    EXPECT_TRUE(lists.entries(GiftCategory::Family).empty());
    // Index 19 means the first 19 steps are applied: saves P0 to P18, all before the first clear
    // at step 21, hence 19 entries.
    stack.setIndex(19);
    EXPECT_EQ(lists.entries(GiftCategory::Family).size(), 19u);
}
