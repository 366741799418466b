/*
 * Checks how budget texts are judged, turned into amounts and kept in a settings store.
 * BudgetRefusal gives either no refusal or a message for one text. Budgets holds one text per
 * BudgetScope and converts it to an amount for a locale. StoreBudgets writes every scope in a
 * single store write, and LoadBudgets reads the texts back, dropping any that fail the checks. The
 * tests run against the in-memory test double and against QtSettingsStore pointed at a temporary
 * folder, including a file filled by hand with malformed values.
 */
#include "giftlist/Budgets.h"
#include "tests/giftlist/EntryNames.h"
#include "tests/support/TestDoubles.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

using test::kUnitedStates;

// Three scopes get texts in different styles: a currency sign with grouping, surrounding spaces,
// and plain digits. Relatives and Knowable people stay unset, so the tests see both set and empty
// scopes.
Budgets someBudgets()
{
    Budgets budgets;
    budgets.setText(BudgetScope::Family, "$1,000");
    budgets.setText(BudgetScope::Friends, " 250.5 ");
    budgets.setText(BudgetScope::All, "2000");
    return budgets;
}

} // namespace

TEST(Budgets, AreReadLikeCostsAndMustNotBeNegative)
{
    // Empty or blank text is accepted; it means no budget, not zero, as the Relatives amount below
    // shows.
    EXPECT_EQ(BudgetRefusal("", kUnitedStates), std::nullopt);
    EXPECT_EQ(BudgetRefusal("   ", kUnitedStates), std::nullopt);
    EXPECT_EQ(BudgetRefusal("$1,250.50", kUnitedStates), std::nullopt);
    EXPECT_EQ(BudgetRefusal("0", kUnitedStates), std::nullopt);
    EXPECT_EQ(BudgetRefusal("abc", kUnitedStates), "Budget must be a number.");
    // A formula-like text and an exponent form get the same refusal as letters; only a negative
    // number gets its own message.
    EXPECT_EQ(BudgetRefusal("=A1", kUnitedStates), "Budget must be a number.");
    EXPECT_EQ(BudgetRefusal("1e300", kUnitedStates), "Budget must be a number.");
    EXPECT_EQ(BudgetRefusal("-5", kUnitedStates), "Budget must not be negative.");

    const Budgets budgets = someBudgets();
    // Amounts come back in cents: "$1,000" gives 100000, " 250.5 " is trimmed and gives 25050,
    // "2000" gives 200000, and an unset scope gives nullopt.
    EXPECT_EQ(budgets.amount(BudgetScope::Family, kUnitedStates), 100000);
    EXPECT_EQ(budgets.amount(BudgetScope::Relatives, kUnitedStates), std::nullopt);
    EXPECT_EQ(budgets.amount(BudgetScope::Friends, kUnitedStates), 25050);
    EXPECT_EQ(budgets.amount(BudgetScope::All, kUnitedStates), 200000);
}

TEST(Budgets, StoredAsTypedUnderTheirOwnKeys)
{
    test::MemorySettingsStore store;
    ASSERT_TRUE(StoreBudgets(someBudgets(), store));
    // One write covers every scope, with unset scopes stored as empty strings.
    EXPECT_EQ(store.writes, 1) << "all five in one write";
    // Keys are application/section/"Budget <scope name>", and the values are the texts exactly as
    // typed, spaces and signs included, not the amounts.
    const QString prefix = kSettingsApplication + "/" + kSettingsSection + "/";
    EXPECT_EQ(store.values.value(prefix + "Budget Family"), "$1,000");
    EXPECT_EQ(store.values.value(prefix + "Budget Relatives"), "");
    EXPECT_EQ(store.values.value(prefix + "Budget Friends"), " 250.5 ");
    EXPECT_EQ(store.values.value(prefix + "Budget Knowable people"), "");
    EXPECT_EQ(store.values.value(prefix + "Budget All"), "2000");
    EXPECT_EQ(LoadBudgets(store, kUnitedStates), someBudgets());

    // When the store refuses writes, StoreBudgets returns false and nothing can be read back, so
    // loading yields an empty Budgets.
    test::MemorySettingsStore refusing;
    refusing.refuseWrites = true;
    EXPECT_FALSE(StoreBudgets(someBudgets(), refusing));
    EXPECT_EQ(LoadBudgets(refusing, kUnitedStates), Budgets{});
}

TEST(Budgets, RoundTripThroughTheRealSettingsFile)
{
    QTemporaryDir config;
    // Points user-scope INI files at the temporary folder, so the test never touches the real
    // settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    QtSettingsStore store;
    ASSERT_TRUE(StoreBudgets(someBudgets(), store));
    EXPECT_EQ(LoadBudgets(store, kUnitedStates), someBudgets());
}

TEST(Budgets, GarbledStoredValuesAreIgnoredAndNeverCrash)
{
    QTemporaryDir config;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    // Writes a file by hand at the path QtSettingsStore reads, with each budget malformed in a
    // different way and a garbage line at the end.
    QFile file(QtSettingsStore::filePath(kSettingsApplication));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Quorvel]\n"
               "Budget%20Family=abc\n"
               "Budget%20Relatives=1, 2, 3\n"
               "Budget%20Friends=@Variant(\\0\\xff\\xfe garbage)\n"
               "Budget%20Knowable%20people=\"$50\"\n"
               "Budget%20All=@ByteArray(\\xff\xfe\x01)\n"
               "\xff\xfe[[[\n");
    file.close();
    QtSettingsStore store;
    // Only the quoted "$50" survives, read without its quotes. Every other value is dropped
    // without failing the load.
    Budgets expected;
    expected.setText(BudgetScope::KnowablePeople, "$50");
    EXPECT_EQ(LoadBudgets(store, kUnitedStates), expected);

    test::MemorySettingsStore memory;
    // A negative text and a 100000-digit text are both dropped on load, leaving an empty Budgets.
    memory.values.insert(kSettingsApplication + "/" + kSettingsSection + "/Budget All", "-20");
    memory.values.insert(kSettingsApplication + "/" + kSettingsSection + "/Budget Family", QString(100000, '9'));
    EXPECT_EQ(LoadBudgets(memory, kUnitedStates), Budgets{});
}
