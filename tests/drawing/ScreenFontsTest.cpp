/*
 * Checks how workbook fonts become screen fonts. Family names map, regardless of case, to free
 * faces with Liberation Sans as the fallback. The mapped face is what QFontInfo reports, point
 * sizes become whole pixels at 96 dpi, and digit widths are measured from the font.
 */
#include "drawing/ScreenFonts.h"

#include <QFontInfo>

#include <gtest/gtest.h>

using namespace quorvel::workbook;

namespace {

TEST(ScreenFonts, CommonWorkbookFontsUseTheirMetricCompatibleFreeFaces)
{
    EXPECT_EQ(ScreenFontFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(ScreenFontFamily(QStringLiteral("arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(ScreenFontFamily(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(ScreenFontFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    const QString calibri = ScreenFontFamily(QStringLiteral("Calibri"));
    // Either face is accepted here.
    EXPECT_TRUE(calibri == QStringLiteral("Carlito") || calibri == QStringLiteral("Liberation Sans")) << calibri.toStdString();
    EXPECT_EQ(ScreenFontFamily(QStringLiteral("No Such Font Anywhere")), QStringLiteral("Liberation Sans"));
}

TEST(ScreenFonts, TheDrawingFontIsReallyTheMappedFace)
{
    CellFont font;
    font.family = QStringLiteral("Times New Roman");
    font.pointSize = 12;
    font.bold = true;
    const QFont f = ScreenFont(font);
    EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Serif"));
    // The font is sized in pixels: 12 pt × 96 / 72 = 16 px.
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_TRUE(f.bold());
}

TEST(ScreenFonts, PointsBecomeWholePixelsAt96Dpi)
{
    // Rounded to the nearest pixel: 10 pt is 13.33 px, giving 13; 11 pt is 14.67 px, giving 15;
    // 7.5 pt is exactly 10.
    EXPECT_EQ(PointsToPixels(10), 13);
    EXPECT_EQ(PointsToPixels(11), 15);
    EXPECT_EQ(PointsToPixels(12), 16);
    EXPECT_EQ(PointsToPixels(7.5), 10);
}

TEST(ScreenFonts, DigitWidthOfArialTenPointIsSevenPixelsAsOnWindows)
{
    CellFont arial;
    EXPECT_EQ(MaxDigitWidth(arial), 7);
    arial.pointSize = 20;
    // Doubling the size roughly doubles the digit width, hence more than 12.
    EXPECT_GT(MaxDigitWidth(arial), 12);
}

} // namespace
