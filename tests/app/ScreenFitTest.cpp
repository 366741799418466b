// The main window on small screens.
#include "AppTestSupport.h"
#include "tests/support/TestDoubles.h"
#include "app/Form1.h"
#include "app/MainWindowFit.h"
#include "windowkit/Twips.h"
#include "giftlist/GiftList.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using test::FakeGeneration;
using test::ProgramFolderFixture;

// Logical sizes of a 1366 x 768 laptop at 1.5 times, a 1280 x 800 one at twice, and a large screen.
const QRect kLaptopAtOneAndAHalf(0, 0, 910, 512);
const QRect kLaptopAtTwice(0, 0, 640, 400);
const QRect kLargeScreen(0, 0, 1920, 1080);
const QMargins kFrame(2, 37, 2, 2);

using test::PlainMainWindow;

class ScreenFit : public ::testing::TestWithParam<QRect> {};

TEST_P(ScreenFit, TheWindowWithItsFrameLiesOnTheScreenAndEveryControlCanBeReached)
{
    ProgramFolderFixture folder;
    PlainMainWindow main(folder.path());
    const QRect screen = GetParam();
    main.form.FitToScreen(screen, kFrame);
    main.form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main.form));
    // A window's position is its frame's.
    const QRect outer(main.form.pos(), main.form.size().grownBy(kFrame));
    EXPECT_TRUE(screen.contains(outer)) << outer.height() << " on " << screen.height();
    // The title, the first button, the totals line and the line under it (earlier presents, or the
    // search box in its place) show without scrolling.
    const QRect window = main.form.rect();
    for (const char* name : {"PushButton1", "TotalsLine", "HistoryLine", "SearchBar"}) {
        auto* control = main.form.findChild<QWidget*>(QString::fromLatin1(name));
        const QRect seen(control->mapTo(&main.form, QPoint()), control->size());
        EXPECT_TRUE(window.contains(seen)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(SmallScreens, ScreenFit, ::testing::Values(kLaptopAtOneAndAHalf, kLaptopAtTwice));

TEST(ScreenFit, OnALargeScreenNothingMoves)
{
    ProgramFolderFixture folder;
    PlainMainWindow main(folder.path());
    QHash<QWidget*, QRect> before;
    for (QWidget* control : main.form.findChildren<QWidget*>())
        before.insert(control, control->geometry());
    const QSize size = main.form.size();
    main.form.FitToScreen(kLargeScreen, kFrame);
    EXPECT_EQ(main.form.size(), size);
    for (QWidget* control : main.form.findChildren<QWidget*>())
        EXPECT_EQ(control->geometry(), before.value(control)) << control->objectName().toStdString();
}

TEST(ScreenFit, TheListsGiveUpHeightBeforeAnythingScrolls)
{
    EXPECT_EQ(FitMainWindowHeight(519, 166, 90, 600), (MainWindowFit{0, 519, false}));
    EXPECT_EQ(FitMainWindowHeight(519, 166, 90, 473), (MainWindowFit{46, 473, false}));
    EXPECT_EQ(FitMainWindowHeight(519, 166, 90, 361), (MainWindowFit{76, 361, true}));
}

} // namespace
} // namespace quorvel
