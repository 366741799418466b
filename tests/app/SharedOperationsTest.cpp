/*
 * Tests the window helpers that both windows share: centring a form, the face colour and skinning,
 * the web page opened by chance, loading cursor files, and the focus frame. Tests that need files
 * run in a ProgramFolderFixture. Skin calls are recorded by RecordingSkinFramework in some tests
 * and carried out by a real SkinFramework in others. SampleWindow supplies one control of each
 * kind that the colouring treats differently, and painted() is how the tests tell that a control
 * took the face colour.
 */
#include "AppTestSupport.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/FocusProbe.h"
#include "tests/support/TestFolders.h"
#include "windowkit/ApplySkin.h"
#include "windowkit/CenterForm.h"
#include "windowkit/CursorFile.h"
#include "windowkit/FaceColor.h"
#include "windowkit/FocusFrame.h"
#include "windowkit/OpenWebSite.h"
#include "windowkit/SkinFramework.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel {
namespace {

using test::FixedRandomSource;
using test::ProgramFolderFixture;
using test::RecordingSkinFramework;

// ---- CenterForm -------------------------------------------------------------------------------

struct CenterCase {
    // Sides are in twips. The cases use square sizes, so expected is both the left and the top.
    float screen;
    float window;
    float expected;
};

TEST(CenterForm, HalvesTheDifferenceInSinglePrecisionWithoutRounding)
{
    // Twips: a 15360-twip screen.
    const CenterCase cases[] = {{15360, 4000, 5680}, {15360, 5001, 5179.5f}, {15360, 15361, -0.5f},
                                {15360, 20000, -2320}, {11520, 11520, 0}};
    // (15360 − 4000) / 2 gives 5680, and (15360 − 5001) / 2 keeps its half as 5179.5. A window
    // larger than the screen gets a negative position, -0.5 or -2320. These halves are exact in
    // float, so the comparisons can be exact.
    for (const CenterCase& c : cases) {
        const FormPosition position = CenteredPosition(QSizeF(c.screen, c.screen), QSizeF(c.window, c.window));
        EXPECT_EQ(position.left, c.expected) << c.window;
        EXPECT_EQ(position.top, c.expected) << c.window;
    }
    // Unequal sides are halved apart: (15360 − 8040) / 2 = 3660 and (11520 − 7455) / 2 = 2032.5.
    const FormPosition wide = CenteredPosition(QSizeF(15360, 11520), QSizeF(8040, 7455));
    EXPECT_EQ(wide.left, 3660.0f);
    EXPECT_EQ(wide.top, 2032.5f);
}

TEST(CenterForm, PutsAWindowInTheMiddleOfItsScreen)
{
    QWidget window;
    window.resize(301, 120);
    CenterForm(window);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = window.frameGeometry();
    // The gaps on either side of the frame are compared. An odd width such as 301 cannot split
    // evenly, hence the one-pixel tolerance.
    EXPECT_LE(std::abs((frame.left() - screen.left()) - (screen.right() - frame.right())), 1);
    EXPECT_LE(std::abs((frame.top() - screen.top()) - (screen.bottom() - frame.bottom())), 1);
}

// ---- ApplySkin and ApplyFaceColor -------------------------------------------------------------

// A window with one control of every kind the colours care about.
struct SampleWindow {
    SampleWindow()
    {
        // The name appears in the recorded ApplyWindow call. The white background lets the tests
        // see whether it was replaced by FaceColor.
        window.setObjectName(QStringLiteral("Form1"));
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);
        frame = new QGroupBox(QStringLiteral("Gift Entry"), &window);
        label = new QLabel(QStringLiteral("Name:"), frame);
        check = new QCheckBox(QStringLiteral("check"), &window);
        option = new QRadioButton(QStringLiteral("option"), &window);
        picture = new QWidget(&window);
        // This property marks the widget as a picture box, which ApplyFaceColor leaves alone.
        picture->setProperty(kPictureBoxProperty, true);
        button = new QPushButton(QStringLiteral("Save"), &window);
        box = new QLineEdit(frame);
    }
    static QColor back(const QWidget* widget) { return widget->palette().color(QPalette::Window); }
    // A palette colour is not drawn unless the widget fills its background, so both must hold.
    static bool painted(const QWidget* widget) { return widget->autoFillBackground() && back(widget) == FaceColor(); }

    QWidget window;
    QGroupBox* frame;
    QLabel* label;
    QCheckBox* check;
    QRadioButton* option;
    QWidget* picture;
    QPushButton* button;
    QLineEdit* box;
};

TEST(ApplySkin, WithoutTheSkinFileChangesNothingAndCallsNoSkin)
{
    ProgramFolderFixture folder;
    // A folder at the skin's path is not taken for the skin file.
    folder.writeFile(QStringLiteral("x/o.cjs/inside"), "a folder of that name does not count");
    SampleWindow sample;
    RecordingSkinFramework skin;
    ApplySkin(sample.window, skin, folder.path());
    EXPECT_TRUE(skin.calls.isEmpty());
    EXPECT_EQ(SampleWindow::back(&sample.window), QColor(Qt::white));
    EXPECT_FALSE(SampleWindow::painted(sample.frame));
    EXPECT_FALSE(SampleWindow::painted(sample.label));
}

TEST(ApplySkin, WithTheSkinFileColoursFirstThenMakesTheFiveSkinCallsInOrder)
{
    ProgramFolderFixture folder;
    folder.writeSkin(QStringLiteral("QWidget { color: green; }"));
    SampleWindow sample;
    // Without this check, the colour checks below could pass on the white the window already had.
    ASSERT_NE(FaceColor(), QColor(Qt::white));
    RecordingSkinFramework skin;
    ApplySkin(sample.window, skin, folder.path());

    // LoadSkin gets the skin path and an empty second argument, and ApplyWindow comes last, naming
    // the window.
    const QStringList expected = {QStringLiteral("LoadSkin(%1,)").arg(folder.path() + QStringLiteral("/x/o.cjs")),
                                  QStringLiteral("applyOptions"), QStringLiteral("setApplyOptions(65)"),
                                  QStringLiteral("setSkinNewWindows(1)"), QStringLiteral("setSkinMessageBoxes(1)"),
                                  QStringLiteral("ApplyWindow(Form1)")};
    EXPECT_EQ(skin.calls, expected);
    EXPECT_EQ(SampleWindow::back(&sample.window), FaceColor());
    for (QWidget* control : {static_cast<QWidget*>(sample.frame), static_cast<QWidget*>(sample.label),
                             static_cast<QWidget*>(sample.check), static_cast<QWidget*>(sample.option),
                             static_cast<QWidget*>(sample.picture)})
        EXPECT_TRUE(SampleWindow::painted(control)) << control->metaObject()->className();
    // Through ApplySkin the picture box is painted too, unlike with ApplyFaceColor alone; the
    // button and the line edit are not.
    EXPECT_FALSE(SampleWindow::painted(sample.button));
    EXPECT_FALSE(SampleWindow::painted(sample.box));
}

TEST(ApplyFaceColor, LeavesPictureBoxesAlone)
{
    SampleWindow sample;
    ApplyFaceColor(sample.window);
    EXPECT_EQ(SampleWindow::back(&sample.window), FaceColor());
    EXPECT_TRUE(SampleWindow::painted(sample.frame));
    EXPECT_TRUE(SampleWindow::painted(sample.label));
    EXPECT_FALSE(SampleWindow::painted(sample.picture));
    EXPECT_FALSE(SampleWindow::painted(sample.button));
}

TEST(SkinFramework, PutsTheStyleSheetOnTheWindowAndOnWindowsShownLaterButNotOnMessageBoxes)
{
    ProgramFolderFixture folder;
    const QString sheet = QStringLiteral("QPushButton { background: #c0392b; color: white; }");
    folder.writeSkin(sheet);
    SampleWindow sample;
    SkinFramework skin;
    ApplySkin(sample.window, skin, folder.path());
    EXPECT_EQ(sample.window.styleSheet(), sheet);

    QWidget later;
    later.show();
    EXPECT_EQ(later.styleSheet(), sheet);

    QString boxSheet;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorvel"), QStringLiteral("text"));
    // A zero timer runs inside exec(): it reads the sheet while the box is open, then accepts the
    // box so that exec() returns.
    QTimer::singleShot(0, &box, [&] {
        boxSheet = box.styleSheet();
        box.accept();
    });
    box.exec();
    EXPECT_TRUE(boxSheet.isEmpty()) << "message boxes keep the desktop's look";
}

TEST(SkinFramework, DoesNothingToAWindowUntilSkinningIsSwitchedOn)
{
    ProgramFolderFixture folder;
    folder.writeSkin(QStringLiteral("QWidget { color: red; }"));
    SkinFramework skin;
    // Loading succeeds, yet ApplyWindow leaves the window alone because skinning was not switched
    // on; a missing file makes LoadSkin return false.
    ASSERT_TRUE(skin.LoadSkin(folder.file(QStringLiteral("x/o.cjs")), QString()));
    QWidget window;
    skin.ApplyWindow(window);
    EXPECT_TRUE(window.styleSheet().isEmpty());
    EXPECT_FALSE(skin.LoadSkin(folder.file(QStringLiteral("missing.cjs")), QString()));
}

TEST(SkinFramework, AVariantNamesOneSectionOfTheFile)
{
    // With no name the whole text comes back. A name gives the part after its variant marker up to
    // the next marker, and an unknown name gives nothing.
    const QString text = QStringLiteral("QLabel{}\n/* variant: Snow */\nA{}\n/* variant: Holly */\nB{}\n");
    EXPECT_EQ(SkinVariant(text, QString()), text);
    EXPECT_EQ(SkinVariant(text, QStringLiteral("Snow")).trimmed(), QStringLiteral("A{}"));
    EXPECT_EQ(SkinVariant(text, QStringLiteral("Holly")).trimmed(), QStringLiteral("B{}"));
    EXPECT_TRUE(SkinVariant(text, QStringLiteral("Rain")).isEmpty());
}

// ---- OpenWebSiteByChance ----------------------------------------------------------------------

TEST(OpenWebSiteByChance, OpensTheShippedPageExactlyWhenTheDrawLiesInSixToSevenHundredths)
{
    // Every thousandth from 0 to 0.999, each edge with the doubles just below and above it, and
    // the largest double below 1.
    std::vector<double> draws;
    for (int k = 0; k < 1000; ++k)
        draws.push_back(k / 1000.0);
    for (double edge : {0.06, 0.07}) {
        draws.push_back(edge);
        draws.push_back(std::nextafter(edge, 0.0));
        draws.push_back(std::nextafter(edge, 1.0));
    }
    draws.push_back(std::nextafter(1.0, 0.0));
    for (double r : draws) {
        test::FakeClock clock;
        clock.timeOfDay = 45296.25;
        FixedRandomSource random(r);
        test::FakeDesktopServices desktop;
        OpenWebSiteByChance(clock, random, desktop, QStringLiteral("/opt/quorvel"));
        // The page opens only when 0.06 <= r < 0.07. In every case the source is seeded once, with
        // the time of day, and drawn from once.
        const bool expected = r >= 0.06 && r < 0.07;
        ASSERT_EQ(desktop.opened.size(), expected ? 1 : 0) << r;
        ASSERT_EQ(random.seeds, std::vector<double>{45296.25});
        ASSERT_EQ(random.draws, 1);
        if (expected) {
            const QUrl url(desktop.opened.first());
            EXPECT_TRUE(url.isLocalFile());
            // The page is a local file under the given program folder.
            EXPECT_EQ(url.toLocalFile(), QStringLiteral("/opt/quorvel/site/index.html"));
        }
    }
}

// ---- The cursor file --------------------------------------------------------------------------

TEST(CursorFile, LoadsAWindowsCursorWithItsHotSpot)
{
    ProgramFolderFixture folder;
    folder.writeCursor(QSize(32, 32), QPoint(6, 2));
    const std::optional<QCursor> cursor = LoadCursorFile(folder.file(QStringLiteral("HAND-M.CUR")));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(cursor->hotSpot(), QPoint(6, 2));
}

TEST(CursorFile, LoadsTheShippedHand)
{
    const std::optional<QCursor> cursor = LoadCursorFile(test::SourceDir() + QStringLiteral("/resources/HAND-M.CUR"));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_FALSE(cursor->pixmap().isNull());
    EXPECT_TRUE(QRect(QPoint(0, 0), cursor->pixmap().size()).contains(cursor->hotSpot()));
}

TEST(CursorFile, AnythingElseGivesNoCursor)
{
    ProgramFolderFixture folder;
    folder.writeFile(QStringLiteral("garbage.cur"), "this is not a cursor");
    folder.writeFile(QStringLiteral("empty.cur"), QByteArray());
    EXPECT_FALSE(LoadCursorFile(folder.file(QStringLiteral("garbage.cur"))).has_value());
    EXPECT_FALSE(LoadCursorFile(folder.file(QStringLiteral("empty.cur"))).has_value());
    EXPECT_FALSE(LoadCursorFile(folder.file(QStringLiteral("missing.cur"))).has_value());
}

TEST(FocusFrame, FollowsTheFocusWithoutWarningsAndLeavesWithARemovedControl)
{
    // The handler must be a lambda without captures to convert to QtMessageHandler, so the list it
    // fills is static and is cleared on each run.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        warnings << text;
    });
    QWidget window;
    window.resize(300, 120);
    auto* first = new QLineEdit(&window);
    first->setGeometry(10, 10, 200, 24);
    auto* second = new QLineEdit(&window);
    second->setGeometry(10, 50, 200, 24);
    auto* frame = new FocusFrame(window);
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus(Qt::TabFocusReason);
    second->setFocus(Qt::TabFocusReason);
    EXPECT_GE(test::DrawnFocusFrameWidth(window, *second), 2);
    delete second;
    // Deleting the focused control must hide the frame rather than leave it drawn around a widget
    // that no longer exists.
    EXPECT_FALSE(frame->isVisible());
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace quorvel
