// Both windows in right-to-left layouts.
#include "AppTestSupport.h"
#include "tests/support/TestDoubles.h"
#include "app/Form1.h"
#include "app/GiftListView.h"
#include "windowkit/Twips.h"
#include "giftlist/GiftList.h"
#include "preview/Form2.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using test::FakeGeneration;
using test::ProgramFolderFixture;

using test::PlainMainWindow;

class RightToLeft : public ::testing::Test {
protected:
    // The layout direction is set for each test and restored afterwards, so other suites run
    // left-to-right.
    void SetUp() override { QApplication::setLayoutDirection(Qt::RightToLeft); }
    void TearDown() override { QApplication::setLayoutDirection(Qt::LeftToRight); }
};

TEST_F(RightToLeft, ACellRunsItsTextInTheTextsOwnDirectionOnTheLayoutsSide)
{
    // Each cell starts from a right-to-left option aligned left. Latin text must switch to
    // left-to-right and be aligned right with AlignAbsolute, so that it still sits on the layout's
    // right side. The second text must keep right-to-left with AlignLeft, which a right-to-left
    // layout already mirrors to the right.
    const struct {
        QString text;
        Qt::LayoutDirection direction;
        Qt::Alignment alignment;
    } cells[] = {
        {QStringLiteral("gardening, homemade crafts"), Qt::LeftToRight, Qt::AlignRight | Qt::AlignAbsolute},
        {QStringLiteral("\u0647\u062f\u064a\u0629"), Qt::RightToLeft, Qt::AlignLeft},
    };
    for (const auto& cell : cells) {
        QStyleOptionViewItem option;
        option.text = cell.text;
        option.direction = Qt::RightToLeft;
        option.displayAlignment = Qt::AlignLeft;
        RunTextInItsOwnDirection(option);
        EXPECT_EQ(option.direction, cell.direction) << cell.text.toStdString();
        // Only the horizontal alignment bits are compared.
        EXPECT_EQ(option.displayAlignment & Qt::AlignHorizontal_Mask, cell.alignment) << cell.text.toStdString();
    }
}

TEST_F(RightToLeft, LabelsBoxesAndButtonsTakeMirroredPlaces)
{
    ProgramFolderFixture folder;
    PlainMainWindow main(folder.path());
    const struct {
        const char* name;
        QRect designed;
        int parentWidth;
    } controls[] = {
        {"PushButton1", TwipsRect(120, 120, 7800, 405), TwipsToPixels(8040)},
        {"PushButton6", TwipsRect(4080, 630, 3840, 405), TwipsToPixels(8040)},
        {"Frame5", TwipsRect(120, 1095, 7800, 3645), TwipsToPixels(8040)},
        {"Label19", TwipsRect(100, 285, 780, 255), TwipsToPixels(7800)},
        {"txtName", TwipsRect(1020, 240, 6600, 330), TwipsToPixels(7800)},
        {"PushButton4", TwipsRect(240, 3090, 3495, 405), TwipsToPixels(7800)},
    };
    for (const auto& control : controls) {
        auto* widget = main.form.findChild<QWidget*>(QString::fromLatin1(control.name));
        const QRect& d = control.designed;
        // The mirrored left edge is the parent's width minus the designed right edge. For
        // PushButton6, before conversion to pixels, that is 8040 − 4080 − 3840 = 120 twips.
        EXPECT_EQ(widget->geometry(), QRect(control.parentWidth - d.x() - d.width(), d.y(), d.width(), d.height()))
            << control.name;
    }
}

using test::NoMainWindow;

TEST_F(RightToLeft, ThePreviewScrollBarMovesWithThePicture)
{
    ProgramFolderFixture folder;
    qputenv("QUORVEL_PROGRAM_FOLDER", folder.path().toLocal8Bit());
    test::FakePlatform platform;
    NoMainWindow mainWindow;
    Form2 form(platform.platform(), mainWindow, PreviewExit{});
    // The sheet is larger than the window, so the horizontal bar is enabled and starts at 0,
    // showing the picture's left edge.
    QImage sheet(3000, 2000, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    form.setPicture(sheet, nullptr);
    form.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* bar = form.findChild<QScrollBar*>(QStringLiteral("HScroll1"));
    ASSERT_TRUE(bar->isEnabled());
    ASSERT_EQ(bar->value(), 0);
    // The picture shows its left edge, so the thumb stands at the left: a click near the right
    // end pages on to the right.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 30, bar->height() / 2));
    EXPECT_GT(bar->value(), 0);
    qunsetenv("QUORVEL_PROGRAM_FOLDER");
}

} // namespace
} // namespace quorvel
