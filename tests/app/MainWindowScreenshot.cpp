// Shows the main window with statuses, the search and a person's earlier presents, and writes what
// it looks like, for looking at: main_window_screenshot <output folder>
#include "AppTestSupport.h"
#include "app/Form1.h"
#include "giftlist/GiftList.h"
#include "giftlist/GiftListStorage.h"
#include "giftlist/NewYearCommand.h"
#include "resources/tools/ToolMain.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

using namespace quorvel;

namespace {

GiftEntry entry(const char* name, const char* likes, const char* present, const char* cost, GiftStatus status)
{
    GiftEntry e{QString::fromUtf8(name), QString::fromUtf8(likes), QString::fromUtf8(present), QString::fromUtf8(cost), {}};
    e.Status = status;
    return e;
}

// Shows the window and writes its pictures into the folder; 1 when one cannot be written.
int writeScreenshots(const QStringList& arguments)
{
    const QDir output(arguments[0]);
    test::FakePlatform fakes;
    test::FakeGeneration generation;
    test::ProgramFolderFixture folder;
    SkinFramework skin;
    // The window reads its lists and their history from the store, as a start does.
    GiftList stored(QLocale(QLocale::English, QLocale::UnitedStates));
    GiftList& lists = stored;
    lists.replaceEntries(GiftCategory::Family, {entry("Mom", "gardening", "Garden gloves", "$25", GiftStatus::Given)});
    NewYearCommand(lists, 2025).redo();
    lists.replaceEntries(GiftCategory::Family,
                         {entry("Mom", "gardening, homemade crafts", "Ryka Walking Shoes", "$89", GiftStatus::Bought),
                          entry("Dad", "", "Mach 3 Razors", "$30", GiftStatus::Ordered),
                          entry("Aunt", "", "$50 Gift Cert To Vermont Country Store", "$30", GiftStatus::Wrapped),
                          entry("Uncle", "walking", "Walking sticks", "$40", GiftStatus::Idea)});
    lists.replaceEntries(GiftCategory::Friends, {entry("Bo", "shoes", "Shoe polish", "$5", GiftStatus::Given)});
    StoreGiftList(stored, fakes.settings);
    GiftList shown(QLocale(QLocale::English, QLocale::UnitedStates));
    Form1 form(shown, fakes.platform(), generation, skin, Form1Options{folder.path(), false});
    form.Form_Load();
    form.show();
    QTest::qWait(300);
    auto* list = form.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    list->setFocus();
    list->scrollToItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Down);
    bool saved = form.grab().save(output.filePath(QStringLiteral("history.png")));
    QTest::keyClick(list, Qt::Key_Menu);
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        QTest::keyClick(menu, Qt::Key_S);
        QTest::qWait(200);
        if (auto* statuses = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            saved = statuses->grab().save(output.filePath(QStringLiteral("status-menu.png"))) && saved;
        while (QWidget* open = QApplication::activePopupWidget())
            open->close();
    }
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    QTest::qWait(100);
    saved = form.grab().save(output.filePath(QStringLiteral("statuses.png"))) && saved;
    list->horizontalScrollBar()->setValue(0);
    // Without a window manager the window is made active by hand, as its keys need.
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(form.findChild<QLineEdit*>(QStringLiteral("SearchBox")), QStringLiteral("walk"));
    QTest::qWait(100);
    saved = form.grab().save(output.filePath(QStringLiteral("search.png"))) && saved;
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return tools::RunTool<QApplication>(argc, argv, {"main_window_screenshot", "<output folder>"}, writeScreenshots);
}
