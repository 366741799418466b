/*
 * Tests the preview window Form2: its fixed layout, taking over a generated picture and workbook,
 * zooming, scrolling by bars, dragging, keys and wheel, Back and close, saving, the pointer rule,
 * screen-reader text, fitting to small screens and printing. The fixture builds one Form2 on first
 * use, wired to a fake platform, a fake main window and two exit callbacks that record "store" and
 * "end". HandOver repeats the generation run's order: set the picture, set the workbook, show the
 * form, then hide the main window. Setting a picture before the form is shown leaves its
 * initialisation pending until the show.
 */
#include "tests/support/MouseEvents.h"
#include "preview/Form2.h"
#include "accessible/Announcer.h"

#include "platform/ErrorReport.h"
#include "platform/ScalablePicture.h"
#include "preview/PictureBox.h"
#include "resources/QuorvelResources.h"
#include "tests/support/FocusProbe.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestDoubles.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace quorvel {
namespace {

// Counts hides and shows and records every pointer it is given; failShow makes showWindow throw a
// UserFacingError so that Back's error report can be tested.
class FakeMainWindow final : public MainWindowPort {
public:
    void setPointer(Pointer pointer) override { pointers.push_back(pointer); }
    void hideWindow() override { ++hidden; }
    void showWindow() override
    {
        // The count goes up before the throw, so a failing show still counts as one.
        ++shown;
        if (failShow)
            throw UserFacingError(QStringLiteral("Main window gone"));
    }
    std::vector<Pointer> pointers;
    int hidden = 0;
    int shown = 0;
    bool failShow = false;
};

// A picture of 50-pixel blocks, each block a colour of its own, so scaled samples can be traced.
QImage BlockPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x / 50) * 17 % 256, (y / 50) * 23 % 256, ((x / 50 + y / 50) * 41) % 256));
    return picture;
}

class Form2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The form looks in the folder this variable names, so files the test writes there, such
        // as the hand cursor, are the ones it finds.
        qputenv("QUORVEL_PROGRAM_FOLDER", folder.path().toLocal8Bit());
        temporaryWorkbook = folder.filePath(QStringLiteral("vormel11223344.xls"));
        QFile file(temporaryWorkbook);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // These bytes let the saving test check the copy, and they are too few to read as a
        // workbook, which the printing warning test relies on.
        file.write("workbook bytes");
    }
    // Unset so that no later test sees a folder that has already been deleted.
    void TearDown() override { qunsetenv("QUORVEL_PROGRAM_FOLDER"); }

    // Built lazily, so a test can write files into the program folder before the form exists.
    Form2& Form()
    {
        if (!form) {
            // The callbacks only append to events, so a test can check which ones ran and in what
            // order.
            PreviewExit exit{[this] { events.append(QStringLiteral("store")); },
                             [this] { events.append(QStringLiteral("end")); }};
            form = std::make_unique<Form2>(fakes.platform(), mainWindow, exit);
        }
        return *form;
    }

    // The generation run's hand-over.
    void HandOver(const QImage& picture)
    {
        // No scalable drawing is passed, so only the bitmap is available.
        Form().setPicture(picture, nullptr);
        Form().setExcelFile(temporaryWorkbook);
        Form().showWindow();
        mainWindow.hideWindow();
    }

    // findChild returns null when no child has that object name, so a renamed widget makes the
    // tests fail on a null pointer.
    template <typename T> T* Child(const char* name) { return Form().findChild<T*>(QString::fromLatin1(name)); }
    PictureBox* Picture1() { return Child<PictureBox>("Picture1"); }
    void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }

    QTemporaryDir folder;
    QString temporaryWorkbook;
    test::FakePlatform fakes;
    FakeMainWindow mainWindow;
    QStringList events;
    std::unique_ptr<Form2> form;
};

TEST_F(Form2Test, LaysTheWindowOut)
{
    initQuorvelResources();
    Form2& window = Form();
    // Compares the middle pixel of the 48-pixel icon with the one drawn from the resource, since
    // two QIcon objects do not compare equal directly.
    EXPECT_EQ(window.windowIcon().pixmap(48).toImage().pixel(24, 24),
              QIcon(QString::fromLatin1(kIconResource)).pixmap(48).toImage().pixel(24, 24));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Preview"));
    EXPECT_EQ(window.size(), QSize(656, 626));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.font().bold());
    EXPECT_EQ(window.font().pointSizeF(), 9.0);

    // The bars sit against the viewport: 8 + 622 = 630 for the vertical bar's x and 8 + 495 = 503
    // for the horizontal bar's y.
    EXPECT_EQ(Child<QWidget>("Picture2")->geometry(), QRect(8, 8, 622, 495));
    EXPECT_EQ(Child<QWidget>("VScroll1")->geometry(), QRect(630, 8, 17, 495));
    EXPECT_EQ(Child<QWidget>("HScroll1")->geometry(), QRect(8, 503, 622, 17));
    auto* frame = Child<QGroupBox>("Frame1");
    EXPECT_EQ(frame->geometry(), QRect(8, 524, 640, 57));
    EXPECT_EQ(frame->title(), QStringLiteral("Zoom: 100%"));

    struct Expected {
        const char* name;
        QString caption;
        QRect geometry;
        QWidget* parent;
    };
    const Expected buttons[] = {
        {"PushButton1", QStringLiteral("Zoom In"), QRect(16, 20, 296, 27), frame},
        {"PushButton2", QStringLiteral("Zoom Out"), QRect(320, 20, 304, 27), frame},
        {"PushButton6", QStringLiteral("Save Results To Excel File"), QRect(328, 590, 320, 27), &window},
        {"PushButton8", QStringLiteral("< Back"), QRect(8, 590, 312, 27), &window},
    };
    for (const Expected& expected : buttons) {
        auto* button = Child<QPushButton>(expected.name);
        ASSERT_NE(button, nullptr) << expected.name;
        // The caption with one letter marked as its Alt key.
        EXPECT_EQ(QString(button->text()).remove(QLatin1Char('&')), expected.caption);
        // Each caption must also carry an Alt-key letter, not only match once the ampersand is
        // removed.
        EXPECT_FALSE(QKeySequence::mnemonic(button->text()).isEmpty()) << expected.name;
        EXPECT_EQ(button->geometry(), expected.geometry) << expected.name;
        EXPECT_EQ(button->parentWidget(), expected.parent) << expected.name;
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(button->font().pointSizeF(), 11.25);
    }
}

TEST_F(Form2Test, TheHandOverShowsThePictureAtZoomOneOnceShown)
{
    const QImage picture = BlockPicture(900, 1200);
    Form().setPicture(picture, nullptr);
    // The picture has been set but the form is not yet shown, so the viewport has not been
    // initialised.
    EXPECT_TRUE(Form().viewport().initPending());
    HandOver(picture);

    EXPECT_TRUE(Form().isVisible());
    EXPECT_FALSE(Form().viewport().initPending());
    EXPECT_EQ(Form().excelFile(), temporaryWorkbook);
    EXPECT_EQ(Picture1()->geometry(), QRect(0, 0, 900, 1200));
    // The area inside the viewport is its 622 x 495 size less a one-pixel frame on each side,
    // placed at (1, 1).
    EXPECT_EQ(Picture1()->parentWidget()->geometry(), QRect(1, 1, 620, 493));
    // The inside shows the picture from its top-left; the last two columns and rows lie under the frame.
    ASSERT_EQ(Picture1()->inside().size(), QSize(898, 1198));
    EXPECT_EQ(Picture1()->inside().pixel(0, 0), picture.pixel(0, 0));
    EXPECT_EQ(Picture1()->inside().pixel(897, 1197), picture.pixel(897, 1197));

    // On screen: the viewport's frame, then the box's frame, then the picture; the wide picture
    // never covers the viewport's far frame.
    const QImage screen = Form().grab().toImage();
    // Screen column 8 is the viewport's frame, column 9 is the box's frame and column 10 is
    // picture column 0, so screen row 20 shows picture row 10.
    const QRgb frame = qRgb(0x64, 0x64, 0x64);
    EXPECT_EQ(screen.pixel(8, 20), frame);
    EXPECT_EQ(screen.pixel(9, 20), frame);
    EXPECT_EQ(screen.pixel(10, 20), picture.pixel(0, 10));
    // Column 8 + 621 = 629 is the viewport's right frame and row 8 + 494 = 502 its bottom frame,
    // both still drawn over a picture wider and taller than the area.
    EXPECT_EQ(screen.pixel(8 + 621, 20), frame);
    EXPECT_EQ(screen.pixel(20, 8 + 494), frame);

    auto* horizontal = Child<QScrollBar>("HScroll1");
    auto* vertical = Child<QScrollBar>("VScroll1");
    EXPECT_TRUE(horizontal->isEnabled());
    // Each maximum is the overhang over the 622 x 495 viewport in tens of pixels, rounded half to
    // even: (900 - 622) / 10 = 27.8 gives 28 and (1200 - 495) / 10 = 70.5 gives 70.
    EXPECT_EQ(horizontal->maximum(), 28);
    EXPECT_EQ(vertical->maximum(), 70);
    EXPECT_EQ(horizontal->value(), 0);
}

TEST_F(Form2Test, ZoomingScalesFromTheUnscaledCopy)
{
    const QImage picture = BlockPicture(900, 1200);
    HandOver(picture);
    const QImage atOne = Picture1()->inside();

    Click("PushButton1");
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 1.25f);
    EXPECT_EQ(Picture1()->size(), QSize(1125, 1500));
    // Block (2, 3) of the picture lies at 125 .. 187, 187 .. 250 once scaled by 1.25.
    EXPECT_EQ(Picture1()->inside().pixel(156, 218), picture.pixel(125, 175));
    // At 1.25 the overhangs are 1125 - 622 = 503, giving 50, and 1500 - 495 = 1005, where 100.5
    // rounds half to even to 100.
    EXPECT_EQ(Child<QScrollBar>("HScroll1")->maximum(), 50);
    EXPECT_EQ(Child<QScrollBar>("VScroll1")->maximum(), 100);

    // Out, out, in goes 1.25 to 1.0, 0.75 and back to 1.0; an identical inside shows every zoom is
    // rescaled from the unscaled picture rather than from the last scaled one.
    Click("PushButton2");
    Click("PushButton2");
    Click("PushButton1");
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 1.0f);
    EXPECT_EQ(Picture1()->inside(), atOne);
}

TEST_F(Form2Test, TheBarsMoveThePicture)
{
    HandOver(BlockPicture(900, 1200));
    // A bar unit is ten pixels: value 5 gives x = -50 and value 70 gives y = -700, which leaves
    // the last 5 pixels of the 705-pixel overhang unreached.
    Child<QScrollBar>("HScroll1")->setValue(5);
    Child<QScrollBar>("VScroll1")->setValue(70);
    EXPECT_EQ(Picture1()->pos(), QPoint(-50, -700));
}

TEST_F(Form2Test, DraggingMovesThePictureAndTheDropAlignsTheBars)
{
    HandOver(BlockPicture(807, 1200)); // d = 185: Max 18, step 10
    PictureBox* box = Picture1();
    // Positions are sent relative to the box's outer edge, one pixel outside its inside.
    test::SendMouse(box, QEvent::MouseButtonPress, QPointF(301, 201), Qt::LeftButton);
    test::SendMouse(box, QEvent::MouseMove, QPointF(141, 101), Qt::LeftButton);
    EXPECT_EQ(box->pos(), QPoint(-160, -100));
    // While the drag is in progress the bars are not moved.
    EXPECT_EQ(Child<QScrollBar>("HScroll1")->value(), 0);

    test::SendMouse(box, QEvent::MouseButtonRelease, QPointF(301, 201), Qt::NoButton);
    // 160 / 185 = 86 % of Max 18: 15.48 -> 15, so the picture settles at -150.
    EXPECT_EQ(Child<QScrollBar>("HScroll1")->value(), 15);
    EXPECT_EQ(box->pos().x(), -150);
    // Vertically, 100 / 705 is 14.18 %, which rounds to 14, and 0.14 * 70 = 9.8 rounds to 10.
    EXPECT_EQ(Form().viewport().vScroll().value, RoundHalfEven(RoundHalfEven(100.0 / 705 * 100) / 100 * 70));
}

TEST_F(Form2Test, MovingWithoutAButtonDoesNotDrag)
{
    HandOver(BlockPicture(900, 1200));
    // Without a pressed button the move is not treated as a drag.
    test::SendMouse(Picture1(), QEvent::MouseMove, QPointF(100, 100), Qt::NoButton);
    EXPECT_EQ(Picture1()->pos(), QPoint(0, 0));
}

TEST_F(Form2Test, BackDeletesTheTemporaryWorkbookShowsTheMainWindowAndHides)
{
    HandOver(BlockPicture(300, 200));
    Click("PushButton8");
    EXPECT_FALSE(QFile::exists(temporaryWorkbook));
    EXPECT_EQ(mainWindow.shown, 1);
    EXPECT_FALSE(Form().isVisible());
    EXPECT_TRUE(fakes.messages.shown.empty());
    // Back neither stores the lists nor ends the program.
    EXPECT_TRUE(events.isEmpty());

    // Again with the workbook already gone: no complaint.
    Form().showWindow();
    Click("PushButton8");
    EXPECT_EQ(mainWindow.shown, 2);
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(Form2Test, BackReportsAFailingStepAndGoesOn)
{
    HandOver(BlockPicture(300, 200));
    mainWindow.failShow = true;
    Click("PushButton8");
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    // The message is built by ErrorReportText from the thrown text and the Back location, so it
    // matches the program's other error reports.
    EXPECT_EQ(fakes.messages.shown[0].text,
              ErrorReportText(QStringLiteral("Main window gone"), location::kForm2Back, 104));
    // The form still hides after the failing step.
    EXPECT_FALSE(Form().isVisible());
}

TEST_F(Form2Test, ANewResultAfterBackStartsAtZoomOneWithTheNewPicture)
{
    HandOver(BlockPicture(900, 1200));
    Click("PushButton1");
    Child<QScrollBar>("VScroll1")->setValue(30);
    Click("PushButton8");

    const QImage second = BlockPicture(700, 400).mirrored(true, false);
    HandOver(second);
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 1.0f);
    EXPECT_EQ(Picture1()->geometry(), QRect(0, 0, 700, 400));
    // The 400-pixel height fits inside 495, so there is no vertical overhang and the bar is
    // disabled.
    EXPECT_FALSE(Child<QScrollBar>("VScroll1")->isEnabled());
    Click("PushButton1");
    EXPECT_EQ(Picture1()->size(), QSize(875, 500));
    // The picture is mirrored so that a stale copy of the first picture would give different
    // pixels; at 1.25, inside pixel 10 maps back to source pixel 10 / 1.25 = 8.
    EXPECT_EQ(Picture1()->inside().pixel(10, 10), second.pixel(8, 8));
}

TEST_F(Form2Test, AHandOverToTheWindowOnShowInitialisesToo)
{
    HandOver(BlockPicture(900, 1200));
    Click("PushButton1");
    ASSERT_TRUE(Form().isVisible());
    HandOver(BlockPicture(640, 480));
    // A hand-over while the form is visible initialises again at once, dropping the 1.25 zoom.
    EXPECT_FALSE(Form().viewport().initPending());
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 1.0f);
    EXPECT_EQ(Form().viewport().sourceWidth(), 640);
    EXPECT_EQ(Picture1()->size(), QSize(640, 480));
}

TEST_F(Form2Test, AMissingPictureNeitherFailsNorLosesThePreviousOne)
{
    // A null image and a zoom click on it must neither throw nor show a message.
    HandOver(QImage());
    Click("PushButton1");
    EXPECT_TRUE(fakes.messages.shown.empty());

    const QImage picture = BlockPicture(300, 200);
    HandOver(picture);
    Click("PushButton8");
    HandOver(QImage());
    // The null hand-over after Back keeps the 300-pixel picture that was shown before.
    EXPECT_EQ(Form().viewport().sourceWidth(), 300);
    EXPECT_EQ(Picture1()->inside().pixel(5, 5), picture.pixel(5, 5));
}

TEST_F(Form2Test, ClosingStoresTheListsDeletesTheWorkbookAndEndsTheProgram)
{
    HandOver(BlockPicture(300, 200));
    Form().close();
    // Closing runs store before end, each exactly once.
    EXPECT_EQ(events, (QStringList{QStringLiteral("store"), QStringLiteral("end")}));
    EXPECT_FALSE(QFile::exists(temporaryWorkbook));
}

TEST_F(Form2Test, SavingCopiesTheResultOnShow)
{
    HandOver(BlockPicture(300, 200));
    const QString target = folder.filePath(QStringLiteral("kept.xls"));
    // The fake save dialog returns the queued answer as the chosen file.
    fakes.dialogs.answers.push_back(target);
    Click("PushButton6");
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("workbook bytes"));
    EXPECT_EQ(fakes.messages.texts(), QStringList{QStringLiteral("Done.")});
    // Saving copies the temporary workbook and does not move it.
    EXPECT_TRUE(QFile::exists(temporaryWorkbook));
}

TEST_F(Form2Test, ThePointerFollowsTheHoverRule)
{
    HandOver(BlockPicture(300, 200));
    auto* zoomIn = Child<QPushButton>("PushButton1");
    test::SendMouse(zoomIn, QEvent::MouseMove, QPointF(5, 5), Qt::NoButton);
    // Buttons take the custom pointer, while the frame's own area and the bare window go back to
    // the default.
    EXPECT_EQ(Form().pointer(), Pointer::Custom);
    test::SendMouse(Child<QGroupBox>("Frame1"), QEvent::MouseMove, QPointF(3, 3), Qt::NoButton);
    EXPECT_EQ(Form().pointer(), Pointer::Default);
    test::SendMouse(Child<QPushButton>("PushButton6"), QEvent::MouseMove, QPointF(5, 5), Qt::NoButton);
    EXPECT_EQ(Form().pointer(), Pointer::Custom);
    test::SendMouse(&Form(), QEvent::MouseMove, QPointF(650, 620), Qt::NoButton);
    EXPECT_EQ(Form().pointer(), Pointer::Default);

    Form().setPointer(Pointer::Busy);
    test::SendMouse(zoomIn, QEvent::MouseMove, QPointF(5, 5), Qt::NoButton);
    test::SendMouse(&Form(), QEvent::MouseMove, QPointF(650, 620), Qt::NoButton);
    // Busy set by the program stays in place whatever the mouse passes over.
    EXPECT_EQ(Form().pointer(), Pointer::Busy);
    EXPECT_EQ(Form().cursor().shape(), Qt::WaitCursor);

    // A redraw returns the pointer to the default.
    Click("PushButton1");
    // The zoom redraw resets the pointer, so Busy does not outlast the work it was set for.
    EXPECT_EQ(Form().pointer(), Pointer::Default);
}

// A cursor file as Windows writes it: an icon file of type 2 whose entry holds the hot spot.
void WriteCursorFile(const QString& path, int hotX, int hotY)
{
    QImage hand(32, 32, QImage::Format_ARGB32);
    hand.fill(Qt::transparent);
    QPainter(&hand).fillRect(10, 2, 6, 28, Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(hand.save(&buffer, "ICO"));
    // In the ICO header, byte 2 holds the type (2 means cursor); the first entry starts at byte 6,
    // and its bytes 10 and 12 are read by the cursor format as the hot spot's x and y.
    bytes[2] = 2;
    // Only the low byte of each word is written, which holds any hot spot below 256.
    bytes[10] = static_cast<char>(hotX);
    bytes[12] = static_cast<char>(hotY);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST_F(Form2Test, TheCustomPointerIsTheHandFromTheProgramFolder)
{
    // The file is written before HandOver creates the form, so the form can find it in the program
    // folder.
    WriteCursorFile(folder.filePath(QStringLiteral("HAND-M.CUR")), 12, 3);
    HandOver(BlockPicture(300, 200));
    ASSERT_TRUE(Form().hasCustomPointerImage());
    Form().setPointer(Pointer::Custom);
    EXPECT_EQ(Form().cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(Form().cursor().hotSpot(), QPoint(12, 3));
}

TEST_F(Form2Test, WithoutTheHandFileTheCustomPointerIsTheArrow)
{
    HandOver(BlockPicture(300, 200));
    // With no hand file the form reports no custom image and shows the arrow instead.
    EXPECT_FALSE(Form().hasCustomPointerImage());
    Form().setPointer(Pointer::Custom);
    EXPECT_EQ(Form().cursor().shape(), Qt::ArrowCursor);
}

// ---- Keyboard, wheel, screen readers, screen size ---------------------------------------------

void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, key, modifiers);
}

void Wheel(QWidget* target, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(10, 10);
    // The wheel event is sent at local point (10, 10) with the given angle delta; 120 is one whole
    // notch, and a negative y turns toward the user, scrolling down.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

TEST_F(Form2Test, TheZoomShowsInTheFrameTitle)
{
    HandOver(BlockPicture(900, 1200));
    auto* frame = Child<QGroupBox>("Frame1");
    EXPECT_EQ(frame->title(), QStringLiteral("Zoom: 100%"));
    Click("PushButton1");
    EXPECT_EQ(frame->title(), QStringLiteral("Zoom: 125%"));
    for (int i = 0; i < 4; ++i)
        Click("PushButton2");
    EXPECT_EQ(frame->title(), QStringLiteral("Zoom: 25%"));
    // The frame must be wide enough to show the widest title with 20 pixels to spare.
    EXPECT_LE(frame->fontMetrics().horizontalAdvance(QStringLiteral("Zoom: 250%")) + 20, frame->width());
}

TEST_F(Form2Test, ThePictureTakesTheFocusAndTheKeysScrollIt)
{
    HandOver(BlockPicture(900, 1200)); // Max 28 and 70, ten pixels a unit
    PictureBox* box = Picture1();
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
    // The picture holds the focus, or nothing does when the test runs without an active window.
    EXPECT_EQ(QApplication::focusWidget() == box || !QApplication::focusWidget(), true);
    Key(box, Qt::Key_Down);
    // An arrow key moves two bar units, 20 pixels; Up at the top is clamped at zero.
    EXPECT_EQ(box->pos(), QPoint(0, -20));
    Key(box, Qt::Key_Right);
    Key(box, Qt::Key_Right);
    EXPECT_EQ(box->pos(), QPoint(-40, -20));
    Key(box, Qt::Key_Left);
    Key(box, Qt::Key_Up);
    EXPECT_EQ(box->pos(), QPoint(-20, 0));
    Key(box, Qt::Key_Up);
    EXPECT_EQ(box->pos(), QPoint(-20, 0)) << "the top stops it";
    Key(box, Qt::Key_PageDown);
    EXPECT_LT(box->pos().y(), -300);
    Key(box, Qt::Key_End);
    // End alone goes to the vertical end only, value 70, which is 700 pixels; Ctrl+End goes to
    // both ends, (-280, -700).
    EXPECT_EQ(box->pos(), QPoint(-20, -700));
    EXPECT_EQ(Child<QScrollBar>("VScroll1")->value(), 70);
    Key(box, Qt::Key_PageUp);
    EXPECT_GT(box->pos().y(), -400);
    Key(box, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(box->pos(), QPoint(0, 0));
    Key(box, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(box->pos(), QPoint(-280, -700));
    // The bars stay the picture's measure: the arithmetic of a bar's value is unchanged.
    EXPECT_EQ(Form().viewport().hScroll().value, 28);
}

TEST_F(Form2Test, TheWheelScrollsShiftTurnsItSidewaysAndCtrlZooms)
{
    HandOver(BlockPicture(900, 1200));
    PictureBox* box = Picture1();
    Wheel(box, QPoint(0, -120));
    // One notch moves 60 pixels, six bar units, and moves horizontally when Shift is held.
    EXPECT_EQ(box->pos(), QPoint(0, -60));
    Wheel(box, QPoint(0, 120));
    EXPECT_EQ(box->pos(), QPoint(0, 0));
    Wheel(box, QPoint(0, -120), Qt::ShiftModifier);
    EXPECT_EQ(box->pos(), QPoint(-60, 0));
    Wheel(box, QPoint(0, 120), Qt::ControlModifier);
    // Ctrl with a notch up zooms in one step, and the picture goes back to its top-left corner.
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 1.25f);
    EXPECT_EQ(box->pos(), QPoint(0, 0)) << "a zoom step starts at the top-left corner";
    // A fine wheel sends small turns: one step per whole notch.
    for (int i = 0; i < 4; ++i)
        Wheel(box, QPoint(0, -60), Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 0.75f);
    // The wheel over the viewport's empty part scrolls as well.
    Wheel(Child<QWidget>("Picture2Inside"), QPoint(0, -120));
    // The wheel over the empty area must not zoom.
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 0.75f);
}

TEST_F(Form2Test, CtrlPlusAndMinusZoomEscapeGoesBackAndEnterPressesAButton)
{
    HandOver(BlockPicture(900, 1200));
    PictureBox* box = Picture1();
    Key(box, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 1.25f);
    Key(box, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 1.5f);
    // Ctrl+Minus still zooms while a button has the focus, and the keypad minus works too.
    Key(Child<QPushButton>("PushButton6"), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 1.25f);
    Key(box, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 1.0f);

    auto* zoomIn = Child<QPushButton>("PushButton1");
    zoomIn->setFocus();
    // Return presses the focused button and Space presses the button the key is sent to.
    Key(zoomIn, Qt::Key_Return);
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 1.25f);
    Key(Child<QPushButton>("PushButton2"), Qt::Key_Space);
    EXPECT_FLOAT_EQ(Form().viewport().zoom(), 1.0f);

    // Escape acts as Back: the main window is shown, the form hides and the workbook is deleted.
    Key(box, Qt::Key_Escape);
    EXPECT_EQ(mainWindow.shown, 1);
    EXPECT_FALSE(Form().isVisible());
    EXPECT_FALSE(QFile::exists(temporaryWorkbook));
}

TEST_F(Form2Test, DraggingABarsThumbMovesThePictureWhileItIsDragged)
{
    HandOver(BlockPicture(900, 1200));
    auto* bar = Child<QScrollBar>("VScroll1");
    // With the slider held down, each slider position moves the picture at once; on release the
    // position stays and becomes the bar's value.
    bar->setSliderDown(true);
    bar->setSliderPosition(30);
    EXPECT_EQ(Picture1()->pos(), QPoint(0, -300));
    bar->setSliderPosition(31);
    EXPECT_EQ(Picture1()->pos(), QPoint(0, -310));
    bar->setSliderDown(false);
    EXPECT_EQ(Picture1()->pos(), QPoint(0, -310));
    EXPECT_EQ(Form().viewport().vScroll().value, 31);
}

TEST_F(Form2Test, ScreenReadersHearWhatThePictureShows)
{
    HandOver(BlockPicture(900, 1200));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(Picture1());
    ASSERT_NE(reader, nullptr);
    // The description follows the zoom and changes from 100% to 75% after one step out.
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Gift sheet picture"));
    EXPECT_TRUE(reader->text(QAccessible::Description).contains(QStringLiteral("gift sheet")));
    EXPECT_TRUE(reader->text(QAccessible::Description).contains(QStringLiteral("100%")));
    Click("PushButton2");
    EXPECT_TRUE(reader->text(QAccessible::Description).contains(QStringLiteral("75%")));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Child<QPushButton>("PushButton8"))->text(QAccessible::Name),
              QStringLiteral("< Back"));
}

// A sheet drawing of a few texts at known places.
class TextPicture final : public ScalablePicture {
public:
    QSize size() const override { return {2400, 1000}; }
    // Draws the same four texts whatever rectangle it is asked for; "Far away" at x = 2000 lies
    // outside a 620-pixel area at 100%.
    void paint(QPainter& painter, const QRect&) const override
    {
        painter.drawText(QPointF(10, 20), QStringLiteral("Family"));
        painter.drawText(QPointF(10, 40), QStringLiteral("Mom"));
        painter.drawText(QPointF(200, 40), QStringLiteral("$89"));
        painter.drawText(QPointF(2000, 40), QStringLiteral("Far away"));
    }
};

TEST_F(Form2Test, TheSheetOnViewCanBeReadAsText)
{
    // The scalable drawing is passed with the bitmap, so the form can tell which texts are on
    // view.
    Form().setPicture(BlockPicture(2400, 1000), std::make_shared<TextPicture>());
    Form().setExcelFile(temporaryWorkbook);
    Form().showWindow();
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(Picture1());
    const QString atFirst = reader->text(QAccessible::Description);
    // Texts on one baseline are joined by " | " and each line ends with a full stop.
    EXPECT_TRUE(atFirst.endsWith(QStringLiteral("On view: Family. Mom | $89."))) << atFirst.toStdString();
    for (int step = 0; step < 3; ++step)
        Click("PushButton2");
    // Three steps out reach 25%, where 2000 * 0.25 = 500 falls inside the area, so "Far away"
    // joins the line.
    EXPECT_TRUE(reader->text(QAccessible::Description).endsWith(QStringLiteral("Mom | $89 | Far away.")))
        << reader->text(QAccessible::Description).toStdString();
}

TEST_F(Form2Test, ScreenReadersMeetAFrameAPictureAndEachNewZoom)
{
    HandOver(BlockPicture(900, 1200));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&Form())->role(), QAccessible::Window);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Picture1())->role(), QAccessible::Graphic);
    auto* announcer = Form().findChild<Announcer*>();
    // Before any zoom step nothing has been announced, since the picture's own description already
    // gives the opening zoom.
    EXPECT_TRUE(!announcer || announcer->lastSentence().isEmpty()) << "the picture tells the zoom it opens at";
    Click("PushButton1");
    announcer = Form().findChild<Announcer*>();
    ASSERT_NE(announcer, nullptr);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(announcer);
    EXPECT_EQ(spoken->role(), QAccessible::Notification);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Zoom: 125%"));
    Click("PushButton2");
    Click("PushButton2");
    // The same notification object is reused; its name is replaced by each new zoom.
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Zoom: 75%"));
}

TEST_F(Form2Test, TheFocusedControlHasAFrameTwoPixelsWide)
{
    HandOver(BlockPicture(300, 200));
    // The window is made active so that focused controls draw their focus frames.
    QApplication::setActiveWindow(&Form());
    for (const char* name : {"PushButton1", "PushButton2", "PushButton6", "PushButton8", "Picture1"}) {
        QWidget* control = Child<QWidget>(name);
        control->setFocus(Qt::TabFocusReason);
        EXPECT_GE(test::DrawnFocusFrameWidth(Form(), *control), 2) << name;
    }
}

TEST_F(Form2Test, OnAScreenTooSmallThePictureAreaShrinksAndTheButtonsStay)
{
    HandOver(BlockPicture(900, 1200));
    // 1600 x 1200 at twice the scale.
    const QRect screen(0, 0, 800, 600);
    Form().FitToScreen(screen);
    // The frame geometry includes the window's title bar and border, so the whole window fits on
    // the 600-pixel screen.
    EXPECT_LE(Form().frameGeometry().height(), 600 - 0);
    EXPECT_LT(Form().height(), 600);
    EXPECT_EQ(Form().width(), 656) << "wide enough: only the height gives way";
    auto* viewport = Child<QWidget>("Picture2");
    EXPECT_EQ(viewport->width(), 622);
    EXPECT_LT(viewport->height(), 495);
    for (const char* name : {"PushButton1", "PushButton2", "PushButton6", "PushButton8", "HScroll1", "VScroll1"}) {
        QWidget* control = Child<QWidget>(name);
        const QRect inWindow(control->mapTo(&Form(), QPoint()), control->size());
        EXPECT_TRUE(Form().rect().contains(inWindow)) << name;
        EXPECT_TRUE(control->isVisible()) << name;
    }
    EXPECT_EQ(Child<QWidget>("PushButton8")->size(), QSize(312, 27));
    // The horizontal bar moves up with the shorter viewport and stays directly beneath it.
    EXPECT_EQ(Child<QWidget>("HScroll1")->y(), viewport->geometry().bottom() + 1);
    // The bars measure the smaller viewport, so the picture's foot can still be reached.
    auto* bar = Child<QScrollBar>("VScroll1");
    bar->setValue(bar->maximum());
    // With the bar at its end, the lowest row in view is the box's offset plus the viewport height
    // less its two frame pixels.
    const int shownFoot = -Picture1()->y() + viewport->height() - 2;
    EXPECT_GE(shownFoot, 1202 - 5);

    // A screen large enough keeps the design.
    Form().FitToScreen(QRect(0, 0, 1600, 1200));
    EXPECT_EQ(Form().size(), QSize(656, 626));
    EXPECT_EQ(viewport->geometry(), QRect(8, 8, 622, 495));
    EXPECT_EQ(Child<QWidget>("PushButton1")->geometry(), QRect(16, 20, 296, 27));
}

TEST_F(Form2Test, OnANarrowScreenTheButtonsNarrowInProportionAndStayApart)
{
    HandOver(BlockPicture(900, 1200));
    Form().FitToScreen(QRect(0, 0, 600, 500));
    EXPECT_LE(Form().width(), 600);
    QRect previous;
    for (const char* name : {"PushButton8", "PushButton6"}) {
        const QRect button = Child<QWidget>(name)->geometry();
        EXPECT_TRUE(Form().rect().contains(button)) << name;
        // The two bottom buttons must not overlap each other and must each stay at least 250
        // pixels wide.
        EXPECT_FALSE(button.intersects(previous)) << name;
        EXPECT_GE(button.width(), 250) << name;
        previous = button;
    }
    // Zoom Out's geometry is in Frame1's coordinates, so it must lie inside the frame's own
    // rectangle.
    EXPECT_TRUE(Child<QWidget>("Frame1")->rect().contains(Child<QWidget>("PushButton2")->geometry()));
}

// ---- Printing ---------------------------------------------------------------------------------

TEST_F(Form2Test, CtrlPAndThePicturesMenuOpenThePrintDialogOnTheSheetsPaper)
{
    HandOver(BlockPicture(300, 200));
    // A real template is used so that it can be read and its landscape page layout reaches the
    // print dialog.
    Form().setExcelFile(test::SourceDir() + QStringLiteral("/resources/xmas.xlt"));
    Key(Picture1(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(fakes.printing.shown, 1);
    EXPECT_EQ(fakes.printing.layoutShown.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(fakes.messages.shown.empty()) << fakes.messages.texts().join(' ').toStdString();

    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 20), Picture1()->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(Picture1(), &request);
    auto* menu = Form().findChild<QMenu*>(QStringLiteral("PictureMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // The picture's menu holds exactly one entry, and triggering it opens the print dialog a
    // second time.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Print\u2026"));
    menu->actions()[0]->trigger();
    menu->hide();
    EXPECT_EQ(fakes.printing.shown, 2);
}

TEST_F(Form2Test, ThePicturesMenuFromTheKeyboardOpensOverTheVisiblePicture)
{
    // A picture much larger than its area: Qt asks for a keyboard menu at the picture's middle,
    // which is far outside the window.
    HandOver(BlockPicture(3000, 2400));
    auto* menu = Form().findChild<QMenu*>(QStringLiteral("PictureMenu"));
    ASSERT_NE(menu, nullptr);
    QWidget* area = Picture1()->parentWidget();
    // The visible part of the picture in screen coordinates, where a menu asked for from the
    // keyboard must open.
    const QRect visible(area->mapToGlobal(QPoint(0, 0)), area->size());

    const QPoint middle = Picture1()->rect().center();
    // For a 3000 x 2400 picture the middle is around (1500, 1200), far outside the 620 x 493 area.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, Picture1()->mapToGlobal(middle));
    QCoreApplication::sendEvent(Picture1(), &request);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(visible.contains(menu->pos())) << menu->pos().x() << "," << menu->pos().y();
    menu->hide();

    // Shift+F10 opens it too, as in other desktop programs.
    Key(Picture1(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(visible.contains(menu->pos())) << menu->pos().x() << "," << menu->pos().y();
    menu->hide();
}

TEST_F(Form2Test, PrintingAWorkbookThatCannotBeReadIsAWarningWithoutADialog)
{
    HandOver(BlockPicture(300, 200)); // the fixture's workbook holds a few bytes only
    Key(Picture1(), Qt::Key_P, Qt::ControlModifier);
    // An unreadable workbook shows one warning and never opens the print dialog.
    EXPECT_EQ(fakes.printing.shown, 0);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::Warning);
}

} // namespace
} // namespace quorvel
