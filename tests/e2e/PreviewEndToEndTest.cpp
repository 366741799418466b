// The whole program in one process: the main window, the embedded spreadsheet engine, the
// generation run and the preview, driven as a user would.
#include "tests/support/MouseEvents.h"
#include "app/Form1.h"
#include "app/GenerationWiring.h"
#include "app/SpreadsheetChoice.h"
#include "windowkit/SkinFramework.h"
#include "giftlist/GiftList.h"
#include "preview/Form2.h"
#include "preview/PictureBox.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/TestFolders.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The share of pixels that are not white.
double InkedShare(const QImage& picture)
{
    qint64 inked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked += picture.pixel(x, y) != qRgb(255, 255, 255);
    return double(inked) / (double(picture.width()) * picture.height());
}

std::vector<std::vector<GiftEntry>> AllLists(const GiftList& lists)
{
    std::vector<std::vector<GiftEntry>> all;
    for (GiftCategory category : kGiftCategories)
        all.push_back(lists.entries(category));
    return all;
}

class PreviewEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(test::SourceDir() + QStringLiteral("/resources/xmas.xlt"),
                                program.filePath(QStringLiteral("xmas.xlt"))));
        qputenv("QUORVEL_PROGRAM_FOLDER", program.path().toLocal8Bit());
        mOldTemp = qgetenv("TEMP");
        qputenv("TEMP", temp.path().toLocal8Bit());
    }
    void TearDown() override
    {
        qunsetenv("QUORVEL_PROGRAM_FOLDER");
        qputenv("TEMP", mOldTemp);
    }

    QStringList TemporaryWorkbooks() const
    {
        return QDir(temp.path()).entryList({QStringLiteral("vormel*.xls")}, QDir::Files);
    }
    template <typename T> T* In(QWidget& window, const char* name)
    {
        T* child = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Click(QWidget& window, const char* button)
    {
        QTest::mouseClick(In<QPushButton>(window, button), Qt::LeftButton);
    }
    QString Errors() const
    {
        QStringList errors;
        for (const auto& box : fakes.messages.shown)
            if (box.title == QStringLiteral("Application Error"))
                errors.append(box.text);
        return errors.join(QLatin1Char('|'));
    }

    QTemporaryDir program;
    QTemporaryDir temp;
    QTemporaryDir saved;
    test::FakePlatform fakes;

private:
    QByteArray mOldTemp;
};

TEST_F(PreviewEndToEnd, GenerateLookSaveGoBackGenerateAgainAndClose)
{
    GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
    SkinFramework skin;
    GenerationRelay relay;
    Form1 form(lists, fakes.platform(), relay, skin, Form1Options{program.path(), false});
    bool ended = false;
    Form2 preview(fakes.platform(), form,
                  PreviewExit{[&] { StoreGiftListOrTell(lists, fakes.platform()); }, [&] { ended = true; }});
    WindowsGeneration generation(kEmbeddedSpreadsheet, fakes.platform(), lists, form, preview);
    relay.setTarget(&generation.run());
    form.Form_Load();
    form.show();

    Click(form, "PushButton6"); // the sample data
    const auto listsBefore = AllLists(lists);
    ASSERT_FALSE(listsBefore[0].empty());

    Click(form, "PushButton1"); // "Start Creating Template"
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    ASSERT_EQ(TemporaryWorkbooks().size(), 1);
    const QString workbook = temp.filePath(TemporaryWorkbooks()[0]);
    EXPECT_EQ(preview.excelFile(), workbook);
    EXPECT_TRUE(preview.isVisible());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("temp.bmp"))));

    // The picture of the filled sheet at zoom 1.0, from its top-left corner.
    auto* box = In<PictureBox>(preview, "Picture1");
    EXPECT_FLOAT_EQ(preview.viewport().zoom(), 1.0f);
    EXPECT_GT(preview.viewport().sourceWidth(), PreviewViewport::kViewportOuterWidth);
    EXPECT_EQ(box->pos(), QPoint(0, 0));
    const QImage shown = box->inside();
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(InkedShare(shown), 0.05); // the coloured header bands and the grid, not a blank box

    Click(preview, "PushButton1");
    EXPECT_FLOAT_EQ(preview.viewport().zoom(), 1.25f);
    Click(preview, "PushButton2");
    EXPECT_FLOAT_EQ(preview.viewport().zoom(), 1.0f);
    EXPECT_EQ(box->inside(), shown);

    test::SendMouse(box, QEvent::MouseButtonPress, QPointF(400, 200), Qt::LeftButton);
    test::SendMouse(box, QEvent::MouseMove, QPointF(300, 200), Qt::LeftButton);
    EXPECT_EQ(box->pos().x(), -100);
    test::SendMouse(box, QEvent::MouseButtonRelease, QPointF(400, 200), Qt::NoButton);

    // Saved byte for byte, and a real reader opens it.
    const QString target = saved.filePath(QStringLiteral("gifts.xls"));
    fakes.dialogs.answers.push_back(target);
    Click(preview, "PushButton6");
    EXPECT_EQ(fakes.messages.shown.back().text, QStringLiteral("Done."));
    EXPECT_EQ(quorvel::test::ReadWholeFile(target), quorvel::test::ReadWholeFile(workbook));
    QProcess xlrd;
    xlrd.start(test::SystemPython(),
               {QStringLiteral("-c"), QStringLiteral("import sys, xlrd\n"
                                                     "book = xlrd.open_workbook(sys.argv[1])\n"
                                                     "sheet = book.sheet_by_name('Xmas')\n"
                                                     "print('\\n'.join(str(sheet.cell_value(r, c)) for r in "
                                                     "range(sheet.nrows) for c in range(sheet.ncols)))"),
                target});
    ASSERT_TRUE(xlrd.waitForFinished(60000));
    EXPECT_EQ(xlrd.exitCode(), 0) << xlrd.readAllStandardError().toStdString();
    const QStringList cells = QString::fromUtf8(xlrd.readAllStandardOutput()).split(QLatin1Char('\n'));
    EXPECT_TRUE(cells.contains(listsBefore[0][0].Name)) << listsBefore[0][0].Name.toStdString();

    // "< Back": the temporary workbook goes, the saved copy stays, the main window is as it was.
    Click(preview, "PushButton8");
    EXPECT_TRUE(TemporaryWorkbooks().isEmpty());
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(preview.isVisible());
    EXPECT_EQ(AllLists(lists), listsBefore);

    // Once more, then leave by the preview's close box: the lists are stored.
    Click(form, "PushButton1");
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_TRUE(preview.isVisible());
    EXPECT_FLOAT_EQ(preview.viewport().zoom(), 1.0f);
    EXPECT_EQ(TemporaryWorkbooks().size(), 1);
    const int writesBefore = fakes.settings.writes;
    preview.close();
    EXPECT_TRUE(ended);
    EXPECT_GT(fakes.settings.writes, writesBefore);
    EXPECT_TRUE(fakes.settings.values.value(QStringLiteral("Tarnwick/Quorvel/Inventory List"))
                    .contains(listsBefore[0][0].Name));
    EXPECT_TRUE(TemporaryWorkbooks().isEmpty());
}

// Keys go where the keyboard focus is, as a user without a mouse sends them.
void Keys(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Picks a row of the main window's list into the boxes: Alt+T to the type, Tab past the two
// buttons under it to the list, then the key that moves in the list.
void PickRow(Qt::Key key)
{
    Key(Qt::Key_T, Qt::AltModifier);
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Tab);
    Key(key);
}

void Activate(QWidget& window)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST_F(PreviewEndToEnd, EveryActionOfBothWindowsWithTheKeyboardAlone)
{
    GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
    SkinFramework skin;
    GenerationRelay relay;
    Form1 form(lists, fakes.platform(), relay, skin, Form1Options{program.path(), false});
    Form2 preview(fakes.platform(), form, PreviewExit{[] {}, [] {}});
    WindowsGeneration generation(kEmbeddedSpreadsheet, fakes.platform(), lists, form, preview);
    relay.setTarget(&generation.run());
    form.Form_Load();
    form.show();
    Activate(form);

    // Add two people: Alt+N to the name, Tab from box to box, Enter saves.
    Key(Qt::Key_N, Qt::AltModifier);
    Keys(QStringLiteral("Mom"));
    Key(Qt::Key_Tab);
    Keys(QStringLiteral("gardening"));
    Key(Qt::Key_Tab);
    Keys(QStringLiteral("Shoes"));
    Key(Qt::Key_Tab);
    Keys(QStringLiteral("$89"));
    Key(Qt::Key_Return);
    Key(Qt::Key_N, Qt::AltModifier);
    Keys(QStringLiteral("Dad"));
    Key(Qt::Key_Tab);
    Keys(QStringLiteral("razors"));
    Key(Qt::Key_Enter);
    ASSERT_EQ(lists.entries(GiftCategory::Family).size(), 2u) << fakes.messages.texts().join('|').toStdString();

    // Correct Mom: Home in the list picks her row into the boxes.
    PickRow(Qt::Key_Home);
    ASSERT_EQ(lists.entryFields().Name, QStringLiteral("Mom"));
    Key(Qt::Key_I, Qt::AltModifier);
    Keys(QStringLiteral("books"));
    Key(Qt::Key_Return);
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0].Likes, QStringLiteral("books"));
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0].Present, QStringLiteral("Shoes"));

    // Delete Dad: End in the list, Alt+D.
    PickRow(Qt::Key_End);
    ASSERT_EQ(lists.entryFields().Name, QStringLiteral("Dad"));
    Key(Qt::Key_D, Qt::AltModifier);
    // An Alt key presses its button as a short click does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lists.entries(GiftCategory::Family).size() == 1u; }));

    // Generate with Alt+S; the preview comes with the picture in the keyboard's hands.
    Key(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.isVisible(); }));
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    Activate(preview);
    auto* box = In<PictureBox>(preview, "Picture1");
    EXPECT_EQ(QApplication::focusWidget(), box);

    // Zoom with Ctrl+plus, Ctrl+minus and Alt+I; scroll with the arrows and End.
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(preview.viewport().zoom(), 1.25f);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(preview.viewport().zoom(), 0.75f);
    Key(Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.viewport().zoom() == 1.0f; }));
    EXPECT_EQ(In<QGroupBox>(preview, "Frame1")->title(), QStringLiteral("Zoom: 100%"));
    // The focus stays on the picture.
    ASSERT_EQ(QApplication::focusWidget(), box);
    Key(Qt::Key_Right);
    EXPECT_LT(box->pos().x(), 0);
    Key(Qt::Key_End);
    EXPECT_LT(box->pos().y(), 0);

    // Save with Alt+S; the copy is the workbook.
    ASSERT_EQ(TemporaryWorkbooks().size(), 1);
    const QString workbook = temp.filePath(TemporaryWorkbooks()[0]);
    const QString target = saved.filePath(QStringLiteral("gifts.xls"));
    fakes.dialogs.answers.push_back(target);
    Key(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fakes.messages.shown.empty(); }));
    EXPECT_EQ(fakes.messages.shown.back().text, QStringLiteral("Done."));
    EXPECT_EQ(quorvel::test::ReadWholeFile(target), quorvel::test::ReadWholeFile(workbook));

    // Escape is "< Back".
    Key(Qt::Key_Escape);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(TemporaryWorkbooks().isEmpty());
    EXPECT_EQ(lists.entries(GiftCategory::Family)[0].Likes, QStringLiteral("books"));
}

} // namespace
} // namespace quorvel
