// Both windows in every look the user may have: the skin, no skin, a dark system palette with and
// without the skin file. Every text must stand out from what it is drawn on.
#include "AppTestSupport.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TextContrast.h"
#include "app/Form1.h"
#include "windowkit/FocusFrame.h"
#include "giftlist/GiftList.h"
#include "platform/MessageBoxes.h"
#include "preview/Form2.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using test::FakeGeneration;
using test::ProgramFolderFixture;

// The least contrast ratio that ordinary text must reach against the background
// test::TextContrastIn finds under it; the over-budget test also applies it to the red of the
// totals line.
constexpr double kText = 4.5;
// The lower bar, used for the text of push buttons and for the focus ring against the pixels just
// outside it.
constexpr double kLargeTextAndFrame = 3.0;

// A dark palette as a desktop's dark theme hands it to Qt.
QPalette DarkPalette()
{
    // Only the Active and Inactive groups are filled, so a window that is not focused when it is
    // grabbed still shows these colours; the Disabled group stays as the default-constructed
    // palette has it.
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), base(0x2a, 0x2a, 0x2a), text(0xee, 0xee, 0xec);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
        dark.setColor(group, QPalette::HighlightedText, Qt::white);
        dark.setColor(group, QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
        dark.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        dark.setColor(group, QPalette::Midlight, QColor(0x45, 0x45, 0x45));
        dark.setColor(group, QPalette::Mid, QColor(0x25, 0x25, 0x25));
        dark.setColor(group, QPalette::Dark, QColor(0x20, 0x20, 0x20));
        dark.setColor(group, QPalette::Shadow, Qt::black);
    }
    return dark;
}

// One parameter of the suite. skinFile makes SetUp copy the shipped skin into the program folder,
// and darkSystem makes it install DarkPalette; name is only a readable label.
struct Look {
    const char* name;
    bool skinFile;
    bool darkSystem;
};

const Look kLooks[] = {
    {"the skin", true, false},
    {"no skin", false, false},
    {"dark system with the skin file", true, true},
    {"dark system without the skin file", false, true},
};

using test::NoMainWindow;

// The area of a control where its text is drawn, in its window's coordinates.
std::optional<QRect> TextArea(QWidget& control)
{
    // Each kind of control gets the rectangle, in its own coordinates, where its text sits: for a
    // group box a strip across the top, one text line plus 2 pixels high and inset 8 at each side;
    // for a tree widget its first top-level row. Empty labels and line edits, disabled buttons,
    // empty trees and every other widget give nullopt and are not measured. A 200 x 30 button, for
    // example, is measured over (4, 4, 192, 22).
    QRect area;
    if (auto* box = qobject_cast<QGroupBox*>(&control))
        area = QRect(0, 0, box->width(), box->fontMetrics().height() + 2).adjusted(8, 0, -8, 0);
    else if (auto* label = qobject_cast<QLabel*>(&control); label && !label->text().isEmpty())
        area = label->contentsRect();
    else if (qobject_cast<QPushButton*>(&control) && control.isEnabled())
        area = control.rect().adjusted(4, 4, -4, -4);
    else if (auto* edit = qobject_cast<QLineEdit*>(&control); edit && !edit->text().isEmpty())
        area = control.rect().adjusted(3, 3, -3, -3);
    else if (qobject_cast<QComboBox*>(&control))
        area = control.rect().adjusted(3, 3, -24, -3);
    else if (qobject_cast<QHeaderView*>(&control))
        area = control.rect();
    else if (auto* list = qobject_cast<QTreeWidget*>(&control); list && list->topLevelItemCount() > 0)
        area = list->visualItemRect(list->topLevelItem(0)).translated(list->viewport()->pos());
    else
        return std::nullopt;
    // mapTo only translates, so the size carries over unchanged.
    return QRect(control.mapTo(control.window(), area.topLeft()), area.size());
}

// Every text of the window that falls short of its contrast, as "name: ratio".
QStringList PoorTexts(QWidget& window)
{
    // Pending layout and paint events run first, so the grab shows the window as it is now.
    QApplication::processEvents();
    // One picture of the whole window serves every control, so each text is measured over what is
    // really drawn behind it, parents included.
    const QImage picture = window.grab().toImage();
    QStringList poor;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Hidden controls, and those inside another top-level window such as a dialog owned by
        // this one, are not in the picture and are skipped.
        if (!control->isVisibleTo(&window) || control->window() != &window)
            continue;
        const std::optional<QRect> area = TextArea(*control);
        if (!area)
            continue;
        const double ratio = test::TextContrastIn(picture, *area).ratio;
        const double needed = qobject_cast<QPushButton*>(control) ? kLargeTextAndFrame : kText;
        // Each failure reads "objectName (ClassName): ratio". An empty list means every text
        // passed, which the tests check by joining it to an empty string.
        if (ratio < needed)
            poor << QStringLiteral("%1 (%2): %3").arg(control->objectName(), control->metaObject()->className()).arg(ratio);
    }
    return poor;
}

class Looks : public ::testing::TestWithParam<Look> {
protected:
    void SetUp() override
    {
        if (GetParam().darkSystem)
            QApplication::setPalette(DarkPalette());
        if (GetParam().skinFile) {
            QFile skin(test::SourceDir() + QStringLiteral("/resources/x/o.cjs"));
            // A fatal failure here ends SetUp, and Google Test then skips the test body.
            ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
            folder.writeSkin(QString::fromUtf8(skin.readAll()));
        }
        // Points the program at the temporary folder where the skin was just written; TearDown
        // unsets it so that later suites do not inherit it.
        qputenv("QUORVEL_PROGRAM_FOLDER", folder.path().toLocal8Bit());
        lists.setEntryField(0, QStringLiteral("Mom"));
        lists.setEntryField(3, QStringLiteral("$12.50"));
        form1 = std::make_unique<Form1>(lists, platform.platform(), generation, skin, Form1Options{folder.path(), false});
        form1->Form_Load();
        lists.LoadSampleData();
        // Field 0 is set once more after the sample data is loaded, so it reads Mom whatever the
        // sample data put there.
        lists.setEntryField(0, QStringLiteral("Mom"));
        form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    }
    void TearDown() override
    {
        // form2 goes before form1. The palette is reset so the next parameter does not start out
        // dark.
        form2.reset();
        form1.reset();
        qunsetenv("QUORVEL_PROGRAM_FOLDER");
        QApplication::setPalette(QPalette());
        QApplication::processEvents();
    }
    Form2& preview()
    {
        // Each call builds a new preview, replacing any earlier one, showing a plain white 900 x
        // 700 sheet. EXPECT is used here because Google Test's fatal assertions need a function
        // that returns void.
        form2 = std::make_unique<Form2>(platform.platform(), mainWindow, PreviewExit{});
        QImage sheet(900, 700, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        form2->setPicture(sheet, nullptr);
        form2->showWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form2.get()));
        return *form2;
    }

    ProgramFolderFixture folder;
    test::FakePlatform platform;
    GiftList lists{QLocale(QLocale::English, QLocale::UnitedStates)};
    FakeGeneration generation;
    SkinFramework skin;
    NoMainWindow mainWindow;
    std::unique_ptr<Form1> form1;
    std::unique_ptr<Form2> form2;
};

TEST_P(Looks, TheWindowsAreAsLightOrDarkAsTheDesktop)
{
    for (QWidget* window : {static_cast<QWidget*>(form1.get()), static_cast<QWidget*>(&preview())}) {
        QApplication::processEvents();
        const QImage picture = window->grab().toImage();
        // The bottom, below the sheet's picture: the picture is white paper in every look.
        const QRect bottom = picture.rect().adjusted(0, picture.height() * 5 / 6, 0, 0);
        const QColor back = test::TextContrastIn(picture, bottom).background;
        // For a 600-pixel-high picture the bottom strip starts at y = 500. The window must be dark
        // in exactly the two dark-system looks, with or without the skin file.
        EXPECT_EQ(back.lightnessF() < 0.5, GetParam().darkSystem) << window->objectName().toStdString();
    }
}

TEST_P(Looks, EveryTextOfTheMainWindowStandsOut)
{
    EXPECT_EQ(PoorTexts(*form1).join(QStringLiteral("; ")).toStdString(), "");
}

TEST_P(Looks, OverBudgetRedStandsOut)
{
    form1->activateWindow();
    // Ctrl+B opens the budget dialog as a child of form1. Every box is then set to 1, so the
    // budgets are small and the totals line takes its over-budget colour.
    QTest::keyClick(form1.get(), Qt::Key_B, Qt::ControlModifier);
    auto* dialog = form1->findChild<QDialog*>(QStringLiteral("BudgetDialog"));
    ASSERT_NE(dialog, nullptr);
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
        box->setText(QStringLiteral("1"));
    dialog->accept();
    auto* line = form1->findChild<QLabel*>(QStringLiteral("TotalsLine"));
    // The red is read from the label's rich text, as the first colour written color:#rrggbb, and
    // not from pixels; only the background under the label comes from the grab.
    const QRegularExpressionMatch red = QRegularExpression(QStringLiteral("color:(#[0-9a-fA-F]{6})")).match(line->text());
    ASSERT_TRUE(red.hasMatch()) << line->text().toStdString();
    const QImage picture = form1->grab().toImage();
    const QColor back = test::TextContrastIn(picture, QRect(line->mapTo(form1.get(), QPoint()), line->size())).background;
    EXPECT_GE(test::ContrastRatio(QColor(red.captured(1)), back), kText);
}

TEST_P(Looks, EveryTextOfThePreviewStandsOut)
{
    EXPECT_EQ(PoorTexts(preview()).join(QStringLiteral("; ")).toStdString(), "");
}

TEST_P(Looks, TheFocusFrameStandsOutFromTheWindow)
{
    for (QWidget* window : {static_cast<QWidget*>(form1.get()), static_cast<QWidget*>(&preview())}) {
        window->activateWindow();
        QWidget* focused = window->findChild<QPushButton*>();
        focused->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(window->findChild<FocusFrame*>()->isVisible()) << window->objectName().toStdString();
        const QImage picture = window->grab().toImage();
        // The ring lies around the control's edge.
        const QPoint corner = focused->mapTo(window, QPoint(0, 0)) - QPoint(FocusFrame::kWidth, FocusFrame::kWidth);
        // One pixel inside the ring's outer corner and one outside it. With the button at (10, 20)
        // and a FocusFrame::kWidth of 2, the corner would be (8, 18), the ring would be read at
        // (9, 19) and the window at (7, 17).
        const QColor ring = picture.pixelColor(corner + QPoint(1, 1));
        const QColor around = picture.pixelColor(corner - QPoint(1, 1));
        EXPECT_GE(test::ContrastRatio(ring, around), kLargeTextAndFrame) << window->objectName().toStdString();
    }
}

TEST_P(Looks, TheBudgetsDialogShowsTheFocusWithAFrameNotAColour)
{
    form1->activateWindow();
    QTest::keyClick(form1.get(), Qt::Key_B, Qt::ControlModifier);
    auto* dialog = form1->findChild<QDialog*>(QStringLiteral("BudgetDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // The dialog has its own FocusFrame, which must show when its first button takes the focus.
    // reject() closes the dialog before teardown.
    dialog->findChild<QPushButton*>()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const auto* frame = dialog->findChild<FocusFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    dialog->reject();
}

TEST_P(Looks, MessageBoxesKeepTheSystemLook)
{
    QString inherited;
    // A zero timer fires inside the event loop that runs while the message box is shown. It walks
    // from the box up through its parents, collecting the name of any whose style sheet mentions
    // QPushButton, then accepts the box so show returns.
    QTimer::singleShot(0, form1.get(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        for (QWidget* owner = box; owner; owner = owner->parentWidget())
            inherited += owner->styleSheet().contains(QStringLiteral("QPushButton")) ? owner->objectName() : QString();
        if (box)
            box->accept();
    });
    form1->activateWindow();
    QtMessageBoxes().show(QStringLiteral("Saved."), QStringLiteral("Quorvel"), MessageButtons::Ok, MessageIcon::None,
                          MessageAnswer::Ok);
    EXPECT_EQ(inherited.toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(AllLooks, Looks, ::testing::ValuesIn(kLooks), [](const auto& info) {
    // Test names are built from the two flags, for example SkinLight or NoSkinDark, since name
    // holds spaces that Google Test does not accept.
    return std::string(info.param.skinFile ? "Skin" : "NoSkin") + (info.param.darkSystem ? "Dark" : "Light");
});

} // namespace
} // namespace quorvel
