/*
 * Drives Anna's real main window against a windowless second participant whose settings are held
 * in memory, with both pointed at one temporary shared folder. Each test arranges Ben's side by
 * editing his stored list and running SyncSharedList, then opens the window. It then waits with
 * waitFor, because changes reach the window through the folder watcher or the poll rather than at
 * once. shareAnna stores Anna's half of the sharing settings, and the tests call it before open().
 * The window is found again through object names, so the checks read exactly what the user would
 * see in the Family list and the totals line.
 */
#include "AppTestSupport.h"
#include "app/Form1.h"
#include "app/TotalsLine.h"
#include "giftlist/GiftList.h"
#include "giftlist/GiftListStorage.h"
#include "giftlist/sharing/SharedListSync.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/TestDoubles.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quorvel {
namespace {

using namespace sharing;

constexpr int kWaitMs = 5000; // the folder's watcher answers at once; the poll within 3 s
constexpr int kStatusColumn = 5;

// Anna's window on her real settings, and Ben's computer without a window, sharing one folder.
class SharedWindow : public ::testing::Test {
protected:
    // Every test depends on the shared folder existing and on Ben already sharing it under the
    // name "Ben"; either failure stops the test here.
    void SetUp() override
    {
        ASSERT_TRUE(shared.isValid());
        ASSERT_TRUE(StoreSharingSettings(ben, SharingSettings{shared.path(), "Ben"}));
    }
    void TearDown() override
    {
        // Destroys the window first and lets queued events run while the stores and platform it
        // was built on still exist.
        form.reset();
        QApplication::processEvents();
    }
    void shareAnna() { ASSERT_TRUE(StoreSharingSettings(anna, SharingSettings{shared.path(), "Anna"})); }
    void open()
    {
        // Form_Load runs before show, and the test waits until the window is exposed and active so
        // that later key clicks reach it.
        form = std::make_unique<Form1>(lists, platform, generation, skin, Form1Options{folder.path(), false});
        form->Form_Load();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
    }
    using Change = std::function<void(std::vector<GiftEntry>&)>;
    // Loads the list held by store, lets change rewrite only the Family entries, then stores the
    // whole list back; other categories pass through as loaded.
    static void edit(SettingsStore& store, const Change& change)
    {
        GiftList stored;
        LoadGiftList(stored, store);
        std::vector<GiftEntry> family = stored.entries(GiftCategory::Family);
        change(family);
        stored.replaceEntries(GiftCategory::Family, std::move(family));
        ASSERT_TRUE(StoreGiftList(stored, store));
    }
    // Each call advances Ben's clock by 1000 before syncing, so successive syncs carry strictly
    // rising times; with no change given it only syncs what is already stored.
    void benSyncs(const Change& change = {})
    {
        if (change)
            edit(ben, change);
        benMs += 1000;
        ASSERT_TRUE(SyncSharedList(ben, "/home/ben/Tarnwick.ini", [this] { return benMs; }).ok());
    }
    QTreeWidget* family() { return form->findChild<QTreeWidget*>(QStringLiteral("ListView1")); }
    // Reads one column of every top-level row, top to bottom: column 0 holds names, kStatusColumn
    // the statuses.
    QStringList shown(int column = 0)
    {
        QStringList texts;
        for (int row = 0; row < family()->topLevelItemCount(); ++row)
            texts << family()->topLevelItem(row)->text(column);
        return texts;
    }
    // Processes events while polling done for up to kWaitMs, and returns whether it became true.
    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWaitMs); }

    test::ScopedConfigFolder config;
    QTemporaryDir shared;
    QtSettingsStore anna;
    test::FakePlatform fakes;
    // Declared after anna and fakes because members are built in declaration order and the
    // platform refers to both.
    Platform platform{anna, fakes.messages, fakes.dialogs, fakes.clock, fakes.random, fakes.clipboard, fakes.desktop, fakes.printing};
    test::MemorySettingsStore ben;
    // Starting clock value for Ben's syncs; benSyncs adds 1000 before each one.
    std::int64_t benMs = 1'765'000'000'000;
    test::ProgramFolderFixture folder;
    test::FakeGeneration generation;
    SkinFramework skin;
    GiftList lists{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::unique_ptr<Form1> form;
};

TEST_F(SharedWindow, OthersChangesAppearWhileTheNameBoxKeepsItsTypingAndTheSelectionItsPerson)
{
    shareAnna();
    benSyncs([](auto& list) { list = {{"Mom", {}, "Shoes", "$89", {}}, {"Dad", {}, "Razors", "$30", {}}}; });
    open();
    // Anna's window must show Ben's two entries in his order.
    ASSERT_TRUE(waitFor([&] { return shown() == QStringList({"Mom", "Dad"}); })) << shown().join(",").toStdString();
    family()->setFocus();
    // The first Down selects Mom, the second moves on to Dad.
    QTest::keyClick(family(), Qt::Key_Down);
    QTest::keyClick(family(), Qt::Key_Down); // Dad, into the boxes
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("txtName"));
    QTest::keyClicks(name, " Jr");

    // Aunt goes on top, which moves Mom to index 1 before she is marked Bought, and pushes Dad
    // from row 1 to row 2.
    benSyncs([](auto& list) {
        list.insert(list.begin(), GiftEntry{"Aunt", {}, "Scarf", "$20", {}});
        list[1].Status = GiftStatus::Bought;
    });
    ASSERT_TRUE(waitFor([&] { return shown().size() == 3; })) << shown().join(",").toStdString();
    EXPECT_EQ(shown(), QStringList({"Aunt", "Mom", "Dad"}));
    EXPECT_EQ(shown(kStatusColumn), QStringList({"Idea", "Bought by Ben", "Idea"}));
    // The refresh keeps the unsaved " Jr" in the name box and keeps Dad selected although his row
    // changed.
    EXPECT_EQ(name->text(), "Dad Jr");
    ASSERT_EQ(family()->selectedItems().size(), 1);
    EXPECT_EQ(family()->selectedItems().first()->text(0), "Dad");
    // The totals line's tool tip names who changed what.
    EXPECT_TRUE(form->findChild<TotalsLine*>()->toolTip().contains("Ben set Mom's status to Bought"))
        << form->findChild<TotalsLine*>()->toolTip().toStdString();
}

TEST_F(SharedWindow, TwoClaimsMadeUnawareOfEachOtherAreBothShownWithAWarning)
{
    // Ben publishes Mom before Anna joins, so Anna's own sync at a fixed time gives both sides the
    // same starting entry.
    benSyncs([](auto& list) { list = {{"Mom", {}, "Shoes", "$89", {}}}; });
    shareAnna();
    ASSERT_TRUE(SyncSharedList(anna, QtSettingsStore::filePath(kSettingsApplication), [] { return 1'765'000'100'000; }).ok());
    // Anna's Ordered stays local and unsynced while Ben syncs Bought, so neither claim has seen
    // the other.
    edit(anna, [](auto& list) { list[0].Status = GiftStatus::Ordered; });
    benSyncs([](auto& list) { list[0].Status = GiftStatus::Bought; });
    open();
    ASSERT_TRUE(waitFor([&] { return shown(kStatusColumn).value(0).contains(u'\u26a0'); }))
        << shown(kStatusColumn).join(",").toStdString();
    // Both claims are shown together with the warning sign, and the tool tip asks them to agree.
    EXPECT_EQ(shown(kStatusColumn), QStringList({"Ordered by Anna and Bought by Ben \u26a0"}));
    EXPECT_TRUE(family()->topLevelItem(0)->toolTip(kStatusColumn).contains("please agree who buys it"));
}

TEST_F(SharedWindow, TheSettingIsReachedFromTheTotalsLineAndTheFolderChosenThroughTheDialogs)
{
    open();
    // The share action is the last action on the totals line.
    auto* share = form->findChild<TotalsLine*>()->actions().last();
    ASSERT_EQ(share->objectName(), "ShareTheList");
    EXPECT_EQ(share->shortcut(), QKeySequence("Ctrl+Shift+S"));
    share->trigger();
    auto* dialog = form->findChild<QDialog*>(QStringLiteral("SharingDialog"));
    ASSERT_NE(dialog, nullptr);
    // The fake folder dialog answers with the shared folder when ChooseFolder asks for one.
    fakes.dialogs.answers = {shared.path()};
    dialog->findChild<QPushButton*>(QStringLiteral("ChooseFolder"))->click();
    dialog->findChild<QLineEdit*>(QStringLiteral("Your name"))->setText("Anna");
    dialog->findChild<QPushButton*>(QStringLiteral("Share"))->click();
    ASSERT_TRUE(ReadSharingSettings(anna).has_value());
    EXPECT_EQ(ReadSharingSettings(anna)->name, "Anna");
    // Sharing writes exactly one file matching quorvel-*.json into the folder; waitFor allows for
    // it to appear late.
    EXPECT_TRUE(waitFor([&] { return QDir(shared.path()).entryList({"quorvel-*.json"}).size() == 1; }));

    share->trigger();
    dialog = form->findChild<QDialog*>(QStringLiteral("SharingDialog"));
    ASSERT_NE(dialog, nullptr);
    // Reopening the dialog offers StopSharing, which removes Anna's sharing settings.
    dialog->findChild<QPushButton*>(QStringLiteral("StopSharing"))->click();
    EXPECT_FALSE(ReadSharingSettings(anna).has_value());
}

} // namespace
} // namespace quorvel
