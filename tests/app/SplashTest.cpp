/*
 * Tests the start-up picture screen: the sizes and edge lines from ComputeSplashLayout, the file
 * SplashPicturePath picks, and how Splash shows, times and closes itself. The SplashScreen fixture
 * builds a Splash over an in-memory settings store and a SteppingClock. run() hooks the clock so
 * that every reading records the time waited and lets a test act on the live window at that
 * moment. Because the waiting is driven by clock readings, a clock that was never read means the
 * screen never showed, which is what wasShown checks. The stored show-again value decides whether
 * anything appears, and ticking the box writes it at once.
 */
#define QTEST_QPA_MOUSE_HANDLING
#include "AppTestSupport.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/TestFolders.h"
#include "app/Splash.h"
#include "app/SplashLayout.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using test::ProgramFolderFixture;
using test::SteppingClock;

// Reads the show-again entry, giving "(absent)" when nothing is stored so a missing entry is told
// apart from any stored text.
QString showAgain(test::MemorySettingsStore& settings)
{
    return settings.read(kSettingsApplication, kSettingsSection, kShowAgainKey, QStringLiteral("(absent)"));
}

TEST(SplashLayout, FramesAPictureWithAStripForTheCheckBox)
{
    // The 4000-high picture gets a 300-high strip, so window and picture area are both 6000 by
    // 4300, and the check box top at 3905 lies above the picture's own bottom at 4000. The right
    // line sits at 6000 - 10 = 5990, the bottom at 4300 - 10 = 4290, and all four run out to
    // 10000.
    const SplashLayout layout = ComputeSplashLayout(QSize(6000, 4000), 375);
    EXPECT_EQ(layout.window, QSize(6000, 4300));
    EXPECT_EQ(layout.picture, QSize(6000, 4300));
    EXPECT_EQ(layout.checkTop, 3905);
    EXPECT_EQ(layout.lines[0], QLine(0, 0, 0, 10000));
    EXPECT_EQ(layout.lines[1], QLine(0, 0, 10000, 0));
    EXPECT_EQ(layout.lines[2], QLine(5990, 0, 5990, 10000));
    EXPECT_EQ(layout.lines[3], QLine(0, 4290, 10000, 4290));
}

class SplashScreen : public ::testing::Test {
protected:
    // Runs the start-up screen; watch sees each reading of the clock with the time waited so far.
    void run(std::function<void(double waited, Splash& splash)> watch = {})
    {
        // Times are measured from the first reading; visibleUpTo only moves while the window is
        // still visible, so it records the last moment the screen was up.
        splash = std::make_unique<Splash>(settings, clock, folder.path());
        double start = -1;
        clock.onRead = [&](double now) {
            if (start < 0)
                start = now;
            lastWaited = now - start;
            if (splash->isVisible())
                visibleUpTo = lastWaited;
            if (watch)
                watch(now - start, *splash);
        };
        splash->SplashShow();
    }
    bool wasShown() const { return clock.readings > 0; }

    ProgramFolderFixture folder;
    test::MemorySettingsStore settings;
    // Steps 0.25 per reading, which is why the timing checks allow up to a quarter second beyond
    // the target.
    SteppingClock clock{0.25};
    std::unique_ptr<Splash> splash;
    // Stays -1 until the first reading, so it also shows whether the clock was read at all.
    double lastWaited = -1;
    double visibleUpTo = -1;
};

TEST_F(SplashScreen, WithNoStoredChoiceShowsThePictureForFourSecondsThenHides)
{
    folder.writeSplashPicture(QStringLiteral("holly.png"), QSize(400, 266));
    QRect screenGeometry;
    QSize size;
    run([&](double, Splash& shown) {
        screenGeometry = shown.screen()->geometry();
        size = shown.size();
    });
    EXPECT_TRUE(wasShown());
    // After run the window is hidden. The wait ended between 4.0 and 4.25 seconds, the screen was
    // still up at the 3.75 reading, and the window is the picture plus a 20-pixel strip: 266 + 20
    // = 286.
    EXPECT_FALSE(splash->isVisible());
    EXPECT_GE(lastWaited, 4.0);
    EXPECT_LT(lastWaited, 4.0 + 0.25 + 1e-9);
    EXPECT_GE(visibleUpTo, 3.75);
    EXPECT_EQ(size, QSize(400, 266 + 20));
    EXPECT_EQ(splash->windowTitle(), QStringLiteral("Quorvel"));
    // Frameless, and not kept on top of other windows.
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(SplashScreen, EscapeClosesItAtOnce)
{
    folder.writeSplashPicture(QStringLiteral("holly.png"), QSize(120, 80));
    bool pressed = false;
    run([&](double waited, Splash& shown) {
        // Escape is pressed once, at the first reading at or after one second; the screen must be
        // gone within half a second of it.
        if (!pressed && waited >= 1.0) {
            pressed = true;
            QTest::keyClick(&shown, Qt::Key_Escape);
        }
    });
    EXPECT_FALSE(splash->isVisible());
    EXPECT_LT(lastWaited, 1.0 + 0.5 + 1e-9);
}

TEST_F(SplashScreen, AWaitAcrossMidnightStillLastsFourSeconds)
{
    folder.writeSplashPicture(QStringLiteral("holly.png"), QSize(120, 80));
    // The time of day starts two seconds short of 86400, so the wait runs past midnight and must
    // still last four seconds.
    clock.timeOfDay = 86398.0;
    run();
    EXPECT_TRUE(wasShown());
    EXPECT_GE(lastWaited, 4.0);
    EXPECT_LT(lastWaited, 4.0 + 0.25 + 1e-9);
}

TEST_F(SplashScreen, PlacesTheCheckBoxAtTheBottomAndTheFrameOnTheEdges)
{
    folder.writeSplashPicture(QStringLiteral("holly.png"), QSize(400, 266));
    run();
    auto* check = splash->findChild<QCheckBox*>(QStringLiteral("Check1"));
    auto* picture = splash->findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_TRUE(check && picture);
    // The text carries an ampersand mnemonic, so Alt+H reaches the box.
    EXPECT_EQ(QString(check->text()).remove(QLatin1Char('&')), QStringLiteral("Hide this at next startup"));
    EXPECT_EQ(QKeySequence::mnemonic(check->text()), QKeySequence(Qt::ALT | Qt::Key_H));
    EXPECT_FALSE(check->isChecked());
    const QRect window = splash->rect();
    EXPECT_TRUE(window.contains(check->geometry())) << check->geometry().bottom();
    // The check box overlaps the lowest few rows of the picture and leaves the edge line free.
    EXPECT_LT(check->geometry().top(), 266);
    EXPECT_LT(check->geometry().bottom(), window.bottom());
    EXPECT_EQ(picture->geometry().topLeft(), QPoint(0, 0));
    // The box is at least as wide as its text plus 24 pixels.
    EXPECT_EQ(check->fontMetrics().horizontalAdvance(check->text()) + 24 <= check->width(), true);
    const QRect left = splash->findChild<QWidget*>(QStringLiteral("Line1"))->geometry();
    const QRect top = splash->findChild<QWidget*>(QStringLiteral("Line2"))->geometry();
    const QRect right = splash->findChild<QWidget*>(QStringLiteral("Line3"))->geometry();
    const QRect bottom = splash->findChild<QWidget*>(QStringLiteral("Line4"))->geometry();
    EXPECT_EQ(left.x(), 0);
    EXPECT_EQ(left.width(), 1);
    EXPECT_EQ(top.y(), 0);
    EXPECT_EQ(top.height(), 1);
    EXPECT_EQ(right.x(), window.right());
    EXPECT_EQ(bottom.y(), window.bottom());
    EXPECT_GE(bottom.right(), window.right());
    EXPECT_GE(right.bottom(), window.bottom());
}

TEST_F(SplashScreen, TickingTheBoxStoresTheChoiceAtOnce)
{
    folder.writeSplashPicture(QStringLiteral("holly.png"), QSize(300, 200));
    QStringList storedAfterClicks;
    int clicks = 0;
    run([&](double waited, Splash& shown) {
        auto* check = shown.findChild<QCheckBox*>(QStringLiteral("Check1"));
        // Clicks at the first readings past one, two and three seconds, and reads back the stored
        // value straight after each.
        if ((clicks == 0 && waited >= 1.0) || (clicks == 1 && waited >= 2.0) || (clicks == 2 && waited >= 3.0)) {
            ++clicks;
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
            storedAfterClicks << showAgain(settings);
        }
    });
    // Each click is stored at once, "1" when ticked and "0" when not, with exactly one write per
    // click.
    EXPECT_EQ(storedAfterClicks, (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(settings.writes, 3);

    // The next start-up shows nothing.
    SteppingClock nextClock(0.25);
    // A fresh Splash on the same settings finds "1" and never reads its clock.
    Splash next(settings, nextClock, folder.path());
    next.SplashShow();
    EXPECT_EQ(nextClock.readings, 0);
}

TEST_F(SplashScreen, AStoredChoiceOtherThanZeroOrANonNumberShowsNothing)
{
    folder.writeSplashPicture(QStringLiteral("holly.png"), QSize(300, 200));
    // Each of these stored values keeps the screen away; only the "0" further down lets it show.
    // The one clock is shared by every round, so its reading count must stay zero throughout.
    for (const char* value : {"1", "2", "-1", "abc", "", "0x"}) {
        settings.write(kSettingsApplication, kSettingsSection, kShowAgainKey, QString::fromLatin1(value));
        Splash quiet(settings, clock, folder.path());
        quiet.SplashShow();
        EXPECT_EQ(clock.readings, 0) << value;
        EXPECT_FALSE(quiet.isVisible());
    }
    settings.write(kSettingsApplication, kSettingsSection, kShowAgainKey, QStringLiteral("0"));
    run();
    EXPECT_TRUE(wasShown());
}

TEST_F(SplashScreen, WithoutAReadableFirstPictureShowsNothing)
{
    // No folder.
    run();
    // With no Splash folder at all, nothing is shown.
    EXPECT_FALSE(wasShown());
    // An empty folder, only hidden files, only folders.
    folder.writeFile(QStringLiteral("Splash/.hidden.png"), "x");
    folder.writeFile(QStringLiteral("Splash/inner/picture.png"), "x");
    run();
    EXPECT_FALSE(wasShown());
    // The first file by name cannot be read as a picture: no screen, even with a good one after it.
    folder.writeFile(QStringLiteral("Splash/a-notes.txt"), "not a picture");
    folder.writeSplashPicture(QStringLiteral("b-holly.png"), QSize(300, 200));
    run();
    EXPECT_FALSE(wasShown());
    // Not showing also means nothing is written to the settings.
    EXPECT_EQ(settings.writes, 0);
}

TEST_F(SplashScreen, TakesTheFirstPictureByName)
{
    // b.png is written first, but a.png comes first by name; the window is 240 wide and 80 + 20 =
    // 100 high.
    folder.writeSplashPicture(QStringLiteral("b.png"), QSize(100, 50));
    folder.writeSplashPicture(QStringLiteral("a.png"), QSize(240, 80));
    EXPECT_EQ(SplashPicturePath(folder.path()), folder.file(QStringLiteral("Splash/a.png")));
    QSize size;
    run([&](double, Splash& shown) { size = shown.size(); });
    EXPECT_EQ(size, QSize(240, 100));
}

TEST(SplashPicturePath, EndsInASeparatorWhenThereIsNoPicture)
{
    ProgramFolderFixture folder;
    // With no picture the result is the Splash folder path with a trailing separator.
    EXPECT_EQ(SplashPicturePath(folder.path()), folder.path() + QStringLiteral("/Splash/"));
}

// The check box's indicator as drawn, inside its one-pixel edge.
QImage Indicator(QCheckBox& check)
{
    // Asks the style where it draws the indicator, grabs the box as an image and crops that
    // rectangle 2 pixels in from every side.
    QStyleOptionButton option;
    option.initFrom(&check);
    const QRect indicator = check.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &check);
    return check.grab().toImage().copy(indicator.adjusted(2, 2, -2, -2));
}

// Counts pixels whose HSL lightness is above 200 on Qt's 0 to 255 scale.
int LightPixels(const QImage& image)
{
    int light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            light += image.pixelColor(x, y).lightness() > 200;
    return light;
}

TEST(SplashCheckBox, ShowsATickWhenCheckedInThePlainAndTheSkinnedLook)
{
    // The skin stylesheet is read from the source tree; the test stops if it cannot be opened.
    QFile skinFile(test::SourceDir() + QStringLiteral("/resources/x/o.cjs"));
    ASSERT_TRUE(skinFile.open(QIODevice::ReadOnly));
    const QString skin = QString::fromUtf8(skinFile.readAll());
    test::MemorySettingsStore settings;
    SteppingClock clock{0.25};
    for (const bool skinned : {false, true}) {
        Splash splash(settings, clock, QString());
        if (skinned)
            splash.setStyleSheet(skin);
        auto* check = splash.findChild<QCheckBox*>(QStringLiteral("Check1"));
        // Both grabs come from a box fixed at 200 by 25, so they are compared like for like.
        check->resize(200, 25);
        const QImage empty = Indicator(*check);
        check->setChecked(true);
        const QImage ticked = Indicator(*check);
        // Checking must change the drawn indicator in both looks.
        EXPECT_NE(ticked, empty) << (skinned ? "skinned" : "plain");
        if (skinned) {
            // The filled box carries a light tick mark, not a bare square of colour.
            EXPECT_GT(LightPixels(ticked), 4);
            EXPECT_LT(LightPixels(ticked), ticked.width() * ticked.height() / 2);
        }
    }
}

TEST_F(SplashScreen, ScreenReadersHearWhatThePictureIs)
{
    folder.writeSplashPicture(QStringLiteral("holly.png"), QSize(300, 200));
    QString name;
    QString description;
    run([&](double, Splash& shown) {
        // The accessible interface is queried from inside the clock hook, while the screen is up.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(shown.findChild<QLabel*>("Image1"));
        name = reader->text(QAccessible::Name);
        description = reader->text(QAccessible::Description);
    });
    EXPECT_EQ(name, QStringLiteral("Start-up picture"));
    EXPECT_TRUE(description.contains(QStringLiteral("while it starts"))) << description.toStdString();
}

} // namespace
} // namespace quorvel
