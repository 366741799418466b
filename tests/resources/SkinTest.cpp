// The skin x/o.cjs: a Qt style sheet that Qt takes without complaint and that keeps every
// control's text readable.
#include "tests/support/TestFolders.h"
#include "tests/support/TextContrast.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace quorvel::test;

namespace {

QStringList gWarnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform's own remark on window size hints says nothing about the skin.
    if (type != QtDebugMsg && type != QtInfoMsg && !message.contains(QStringLiteral("propagateSizeHints")))
        gWarnings.append(message);
}

// A window with every kind of control the program's windows use.
struct SampleWindow {
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Save Gift Entry"));
    QGroupBox* frame = new QGroupBox(QStringLiteral("Gift Entry"));
    QLabel* label = new QLabel(QStringLiteral("Name:"));
    QLineEdit* edit = new QLineEdit(QStringLiteral("Mom"));
    QComboBox* combo = new QComboBox;
    QCheckBox* check = new QCheckBox(QStringLiteral("Hide this at next startup"));
    QTreeWidget* list = new QTreeWidget;

    SampleWindow()
    {
        window.setObjectName(QStringLiteral("Form1"));
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->addWidget(label);
        frameLayout->addWidget(edit);
        frameLayout->addWidget(combo);
        combo->addItems({QStringLiteral("Family"), QStringLiteral("Relatives")});
        list->setHeaderLabels({"Name", "Likes", "Present", "Cost", "Email"});
        for (int i = 0; i < 30; ++i)
            new QTreeWidgetItem(list, {QStringLiteral("Person %1").arg(i), "books", "a long present name", "$10", "x@example.com"});
        for (int column = 0; column < 5; ++column)
            list->setColumnWidth(column, 160);
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{button, frame, check, list})
            layout->addWidget(w);
        window.resize(536, 497);
    }

    QImage render(const QString& styleSheet)
    {
        window.setStyleSheet(styleSheet);
        window.show();
        QApplication::processEvents();
        return window.grab().toImage();
    }
};

QString readSkin()
{
    QFile file(SourceDir() + "/resources/x/o.cjs");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Contrast between the most common colour in the middle of a rendered control (its background,
// gradients included) and the colour that stands out most from it there (its text).
double renderedTextContrast(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    const QRect middle = image.rect().adjusted(image.width() / 4, image.height() / 4, -image.width() / 4,
                                                -image.height() / 4);
    return TextContrastIn(image, middle).ratio;
}

class Skin : public ::testing::Test {
protected:
    void SetUp() override
    {
        gWarnings.clear();
        previous = qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override { qInstallMessageHandler(previous); }
    QtMessageHandler previous = nullptr;
};

TEST_F(Skin, BrokenStyleSheetIsNoticed)
{
    SampleWindow sample;
    sample.render(QStringLiteral("QPushButton { color: red"));
    EXPECT_FALSE(gWarnings.isEmpty()) << "this test could not see a style sheet being refused";
}

TEST_F(Skin, QtTakesItWithoutWarnings)
{
    const QString skin = readSkin();
    ASSERT_FALSE(skin.isEmpty());
    SampleWindow sample;
    const QImage plain = sample.render(QString());
    const QImage skinned = sample.render(skin);
    EXPECT_TRUE(gWarnings.isEmpty()) << gWarnings.join('\n').toStdString();
    EXPECT_NE(plain, skinned) << "the skin changed nothing";
}

TEST_F(Skin, KeepsTextReadable)
{
    SampleWindow sample;
    sample.render(readSkin());
    const struct {
        const char* what;
        QWidget* widget;
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    } controls[] = {
        {"window", &sample.window, QPalette::WindowText, QPalette::Window},
        {"line edit", sample.edit, QPalette::Text, QPalette::Base},
        {"combo box", sample.combo, QPalette::Text, QPalette::Base},
        {"list", sample.list->viewport(), QPalette::Text, QPalette::Base},
        {"list selection", sample.list->viewport(), QPalette::HighlightedText, QPalette::Highlight},
    };
    for (const auto& control : controls) {
        const QPalette palette = control.widget->palette();
        EXPECT_GE(ContrastRatio(palette.color(control.text), palette.color(control.background)), 4.5) << control.what;
    }
    // A button's face is a gradient, so look at the button as drawn.
    EXPECT_GE(renderedTextContrast(sample.button), 4.5) << "button";
}

} // namespace

namespace {

TEST_F(Skin, LeavesTheDesignedFontsAlone)
{
    SampleWindow sample;
    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPointSizeF(11.25);
    buttonFont.setBold(true);
    sample.button->setFont(buttonFont);
    QFont windowFont(QStringLiteral("Arial"), 9);
    windowFont.setBold(true);
    sample.window.setFont(windowFont);
    sample.render(readSkin());
    EXPECT_EQ(sample.button->font(), buttonFont);
    EXPECT_EQ(sample.edit->font(), windowFont);
    EXPECT_EQ(sample.label->font(), windowFont);
    EXPECT_EQ(sample.list->font(), windowFont);
}

} // namespace
