// The preview's picture at every zoom and screen density: reduced smoothly, enlarged sharp.
#include "preview/Form2.h"
#include "preview/PictureBox.h"
#include "tests/support/TestDoubles.h"
#include "drawing/SheetDrawing.h"
#include "drawing/SheetPicture.h"

#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel {
namespace {

using namespace workbook;

using test::NoMainWindow;

constexpr int kColumnWidth = 63; // grid lines fall on every position modulo 4
constexpr int kColumns = 12;

// A sheet of thin grid lines with an amount in each cell.
std::shared_ptr<const SheetDrawing> AmountsSheet()
{
    SheetLayout layout(24, kColumns, kColumnWidth, 20);
    for (int r = 0; r < layout.rowCount(); ++r)
        for (int c = 0; c < layout.columnCount(); ++c) {
            layout.cell(r, c).text = QStringLiteral("$25.00");
            layout.cell(r, c).kind = CellValue::Kind::Number;
        }
    return std::make_shared<const SheetDrawing>(std::move(layout));
}

class SharpZoom : public ::testing::TestWithParam<bool> {
protected:
    SharpZoom()
    {
        picture = RenderSheetPicture(*drawing);
        form.setPicture(picture, WithDrawing() ? drawing : nullptr);
        form.setExcelFile(QStringLiteral("/nonexistent/vormel11111111.xls"));
        form.showWindow();
    }
    // The embedded spreadsheet hands its drawing over; another application only a picture.
    bool WithDrawing() const { return GetParam(); }
    void Click(const char* name, int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(form.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    QImage Inside(qreal ratio = 1) { return form.findChild<PictureBox*>(QStringLiteral("Picture1"))->inside(ratio); }

    std::shared_ptr<const SheetDrawing> drawing = AmountsSheet();
    QImage picture;
    test::FakePlatform fakes;
    NoMainWindow mainWindow;
    Form2 form{fakes.platform(), mainWindow, PreviewExit{[] {}, [] {}}};
};

TEST_P(SharpZoom, ReducedEveryThinGridLineStaysVisible)
{
    Click("PushButton2", 1);
    ASSERT_EQ(form.viewport().zoom(), 0.75f);
    // The zoom arithmetic stays as it is: the box is the zoomed size, in logical pixels.
    EXPECT_EQ(form.viewport().zoomWidth(), int(std::floor(0.75 * picture.width())));
    const QImage shown = Inside();
    const int y = int(0.75 * 30); // inside the second row, away from horizontal lines
    for (int line = 0; line <= kColumns; ++line) {
        const int x = int(std::lround(line * kColumnWidth * 0.75));
        if (x + 1 >= shown.width())
            break;
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0)
                darkest = std::min(darkest, qGray(shown.pixel(x + dx, y)));
        EXPECT_LT(darkest, 235) << "grid line " << line << " near x " << x;
    }
}

TEST_P(SharpZoom, ReducedAnAmountKeepsTheStrokesOfItsGlyphs)
{
    Click("PushButton2", 1);
    const QImage shown = Inside();
    // The ink of the first amount, at 75 %, holds about 0.75 x 0.75 of the ink at 100 %:
    // no stroke dropped, none doubled.
    const auto ink = [](const QImage& image, const QRect& area) {
        double sum = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    const QRect cell(2, 2, kColumnWidth - 3, 17);
    const QRect reduced(2, 2, int(0.75 * kColumnWidth) - 3, int(0.75 * 20) - 2);
    const double ratio = ink(shown, reduced) / ink(picture, cell);
    EXPECT_NEAR(ratio, 0.75 * 0.75, 0.08);
}

TEST_P(SharpZoom, EnlargedTextIsDrawnAtTheFinerScale)
{
    if (!WithDrawing())
        GTEST_SKIP() << "without a drawing the picture is scaled smoothly";
    Click("PushButton1", 4);
    ASSERT_EQ(form.viewport().zoom(), 2.0f);
    const QImage shown = Inside();
    // Blown up from the picture, every pixel would come as a pair of equal ones.
    const QRect text(2, 2, 2 * kColumnWidth - 6, 2 * 20 - 4);
    int unevenPairs = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x < text.right(); x += 2)
            unevenPairs += shown.pixel(x, y) != shown.pixel(x + 1, y);
    EXPECT_GT(unevenPairs, 40);
}

TEST_P(SharpZoom, OnADoubleDensityScreenThePictureHasTwiceThePixels)
{
    const QImage shown = Inside(2);
    ASSERT_EQ(shown.size(), (QSize(picture.width() - 2, picture.height() - 2) * 2));
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    if (!WithDrawing())
        return;
    // Drawn again at twice the scale, piece by piece, exactly as the sheet draws at that scale.
    QImage expected(picture.size() * 2, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.scale(2, 2);
    drawing->paint(painter);
    painter.end();
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(0, 0), shown.size())),
              expected.copy(QRect(QPoint(0, 0), shown.size())));
}

INSTANTIATE_TEST_SUITE_P(PictureAndDrawing, SharpZoom, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithDrawing" : "PictureOnly"; });

} // namespace
} // namespace quorvel
