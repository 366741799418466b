// The drawing behind the sheet picture: any part, any scale, long texts, every script.
#include "PictureProbe.h"

#include "drawing/SheetDrawing.h"
#include "drawing/SheetPicture.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace quorvel::workbook;
using namespace picture_probe;

namespace {

using Kind = CellValue::Kind;

int Put(SheetLayout& layout, int row, int column, const QString& text, CellStyle style = {}, Kind kind = Kind::Text)
{
    if (!style.font.color.isValid() || style.font.color == QColor(Qt::black))
        style.font.color = kInk;
    LayoutCell& cell = layout.cell(row, column);
    cell.text = text;
    cell.kind = kind;
    cell.style = layout.addStyle(style);
    return cell.style;
}

CellStyle Aligned(HorizontalAlignment horizontal)
{
    CellStyle style;
    style.horizontal = horizontal;
    return style;
}

// Borders, fills, a merged title and text that spills: everything a part may cut through.
SheetLayout BusySheet()
{
    SheetLayout layout(6, 5);
    layout.columnWidths = {70, 90, 45, 64, 80};
    CellStyle title;
    title.font.bold = true;
    title.font.pointSize = 14;
    title.horizontal = HorizontalAlignment::Center;
    title.fill = CellFill{1, QColor(0xC0, 0x00, 0x00), Qt::white};
    title.bottom = BorderLine{BorderStyle::Double, Qt::black};
    Put(layout, 0, 0, QStringLiteral("Family and friends"), title);
    for (int c = 1; c < 5; ++c)
        layout.cell(0, c).style = layout.cell(0, 0).style;
    layout.merges.push_back(CellRange{0, 0, 0, 4});
    CellStyle boxed;
    boxed.left = boxed.right = boxed.top = boxed.bottom = BorderLine{BorderStyle::Medium, Qt::black};
    boxed.fill = CellFill{2, QColor(0x40, 0x80, 0x40), Qt::white};
    Put(layout, 2, 1, QStringLiteral("$25.00"), boxed, Kind::Number);
    Put(layout, 3, 0, QStringLiteral("A text that spills over its empty neighbours"));
    Put(layout, 4, 4, QStringLiteral("spills to the left"), Aligned(HorizontalAlignment::Right));
    return layout;
}

// The drawing of `layout` in an image at `scale`.
QImage Drawn(const SheetDrawing& drawing, qreal scale)
{
    QImage image((QSizeF(drawing.size()) * scale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    drawing.paint(painter);
    return image;
}

TEST(SheetDrawing, DrawsAnyPartJustAsTheWholePictureShowsIt)
{
    const SheetDrawing drawing(BusySheet());
    const QImage whole = RenderSheetPicture(drawing);
    ASSERT_EQ(whole.size(), drawing.size());

    // Pieces of odd sizes cut through cells, merged areas, borders and spilling text.
    QImage pieced(whole.size(), QImage::Format_RGB32);
    pieced.fill(Qt::white);
    QPainter painter(&pieced);
    for (int y = 0; y < whole.height(); y += 23)
        for (int x = 0; x < whole.width(); x += 37) {
            const QRect piece(x, y, 37, 23);
            painter.save();
            painter.setClipRect(piece);
            drawing.paint(painter, piece);
            painter.restore();
        }
    painter.end();
    EXPECT_EQ(pieced, whole);
}

TEST(SheetDrawing, DrawsThroughThePaintersScaleSoLinesAndTextGrowWithIt)
{
    SheetLayout layout(2, 2);
    Put(layout, 0, 0, QStringLiteral("$25.00"));
    const SheetDrawing drawing(std::move(layout));
    const QImage single = Drawn(drawing, 1);
    const QImage doubled = Drawn(drawing, 2);
    ASSERT_EQ(doubled.size(), single.size() * 2);

    // A one-pixel grid line is two device pixels wide, and nothing beside it.
    const QColor grid(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(At(doubled, 128, 50), grid);
    EXPECT_EQ(At(doubled, 129, 50), grid);
    EXPECT_EQ(At(doubled, 127, 50), QColor(Qt::white));
    EXPECT_EQ(At(doubled, 130, 50), QColor(Qt::white));

    // The text stands where it stood, twice as large, drawn at the finer scale rather than
    // blown up: its edges are not all pairs of equal pixels.
    const QRect ink = InkBounds(single, QRect(1, 1, 63, 16));
    const QRect inkTwice = InkBounds(doubled, QRect(2, 2, 126, 32));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(inkTwice.left(), 2 * ink.left(), 2);
    EXPECT_NEAR(inkTwice.width(), 2 * ink.width(), 3);
    EXPECT_NEAR(inkTwice.height(), 2 * ink.height(), 3);
    int unevenPairs = 0;
    for (int y = inkTwice.top(); y <= inkTwice.bottom(); ++y)
        for (int x = inkTwice.left() & ~1; x < inkTwice.right(); x += 2)
            unevenPairs += doubled.pixel(x, y) != doubled.pixel(x + 1, y);
    EXPECT_GT(unevenPairs, 10);
}

// ---------------------------------------------------------------------------------------------
// Long texts: a cell shows a few dozen characters of up to 32,767; the rest is never laid out,
// and what shows is what the whole text shows (centred, to a pixel: the middle is found from
// the characters' advances).

class LongText : public ::testing::TestWithParam<HorizontalAlignment> {};

QImage CellPicture(const QString& text, HorizontalAlignment align, bool neighbours)
{
    SheetLayout layout(1, 3);
    layout.columnWidths = {64, 140, 64};
    Put(layout, 0, 1, text, Aligned(align));
    if (neighbours) {
        Put(layout, 0, 0, QStringLiteral("x"));
        Put(layout, 0, 2, QStringLiteral("x"));
    }
    return RenderSheetPicture(layout);
}

TEST_P(LongText, ShowsWhatTheWholeTextShows)
{
    // Whole periods, so the start, the end and the middle of both texts look alike.
    const QString period = QStringLiteral("gardening, homemade crafts; ");
    const QString longest = period.repeated((32767 / period.size() - 1) | 1);
    const QString shorter = period.repeated(31);
    ASSERT_LE(longest.size(), 32767);
    ASSERT_GT(longest.size(), 32000);
    for (const bool neighbours : {true, false}) {
        const QImage expected = CellPicture(shorter, GetParam(), neighbours);
        const QImage drawn = CellPicture(longest, GetParam(), neighbours);
        EXPECT_TRUE(HasInk(expected, expected.rect()));
        if (GetParam() != HorizontalAlignment::Center) {
            EXPECT_EQ(drawn, expected) << "neighbours: " << neighbours;
            continue;
        }
        // The ink of each column of cells starts and ends within a pixel of the whole text's.
        for (int column = 0; column < 3; ++column) {
            const QRect area(1 + 64 * (column > 0) + 140 * (column > 1), 1, column == 1 ? 139 : 63, 16);
            const QRect a = InkBounds(drawn, area);
            const QRect b = InkBounds(expected, area);
            EXPECT_EQ(a.isEmpty(), b.isEmpty()) << column;
            EXPECT_NEAR(a.left(), b.left(), 1) << column;
            EXPECT_NEAR(a.right(), b.right(), 1) << column;
        }
    }
}

TEST_P(LongText, RightToLeftTextShowsWhatTheWholeTextShows)
{
    const QString period = QStringLiteral("مرحبا بالعالم، هدية جميلة؛ ");
    const QString longest = period.repeated((32767 / period.size() - 1) | 1);
    const QString shorter = period.repeated(41);
    EXPECT_EQ(CellPicture(longest, GetParam(), true), CellPicture(shorter, GetParam(), true));
}

INSTANTIATE_TEST_SUITE_P(EveryAlignment, LongText,
                         ::testing::Values(HorizontalAlignment::General, HorizontalAlignment::Left,
                                           HorizontalAlignment::Right, HorizontalAlignment::Center));

TEST(LongWrappedText, ShowsItsFirstLinesWhenItStartsAtTheTop)
{
    const QString period = QStringLiteral("a present for every person on the list ");
    CellStyle wrapped;
    wrapped.wrap = true;
    wrapped.vertical = VerticalAlignment::Top;
    const auto picture = [&](int periods) {
        SheetLayout layout(1, 1);
        layout.columnWidths = {120};
        layout.rowHeights = {60};
        Put(layout, 0, 0, period.repeated(periods), wrapped);
        return RenderSheetPicture(layout);
    };
    EXPECT_EQ(picture(800), picture(20));
}

// ---------------------------------------------------------------------------------------------
// Right-to-left text in a General cell starts at the right, as spreadsheets show it.

struct Written {
    const char* what;
    QString text;
    HorizontalAlignment align;
    Kind kind;
    bool atRight;
};

class TextDirection : public ::testing::TestWithParam<Written> {};

TEST_P(TextDirection, DecidesTheSideOfAGeneralCell)
{
    const Written& w = GetParam();
    SheetLayout layout(1, 1);
    layout.columnWidths = {300};
    Put(layout, 0, 0, w.text, Aligned(w.align), w.kind);
    const QImage picture = RenderSheetPicture(layout);
    const QRect ink = InkBounds(picture, picture.rect());
    ASSERT_FALSE(ink.isEmpty()) << w.what;
    if (w.atRight) {
        EXPECT_GT(ink.left(), 150) << w.what;
        EXPECT_GE(ink.right(), 300 - 6) << w.what;
    } else {
        EXPECT_LT(ink.right(), 150) << w.what;
        EXPECT_LE(ink.left(), 6) << w.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TextDirection,
    ::testing::Values(Written{"Arabic", QStringLiteral("مرحبا"), HorizontalAlignment::General, Kind::Text, true},
                      Written{"Hebrew", QStringLiteral("שלום"), HorizontalAlignment::General, Kind::Text, true},
                      Written{"digits then Arabic", QStringLiteral("12 مرحبا"), HorizontalAlignment::General,
                              Kind::Text, true},
                      Written{"Latin then Arabic", QStringLiteral("Ali مرحبا"), HorizontalAlignment::General,
                              Kind::Text, false},
                      Written{"Arabic set left", QStringLiteral("مرحبا"), HorizontalAlignment::Left, Kind::Text,
                              false},
                      Written{"Latin set right", QStringLiteral("Ali"), HorizontalAlignment::Right, Kind::Text,
                              true},
                      Written{"a number", QStringLiteral("42"), HorizontalAlignment::General, Kind::Number, true}));

// ---------------------------------------------------------------------------------------------
// Every script has a font: Chinese, Japanese, Korean and emoji draw their own glyphs, not boxes.

QImage OneCell(const QString& text)
{
    SheetLayout layout(1, 1);
    layout.columnWidths = {80};
    layout.rowHeights = {30};
    Put(layout, 0, 0, text);
    return RenderSheetPicture(layout);
}

TEST(EveryScript, EachCharacterOfChineseJapaneseAndKoreanDrawsAGlyphOfItsOwn)
{
    // A missing glyph is drawn as the same box whatever the character.
    const QStringList characters{QStringLiteral("中"), QStringLiteral("文"), QStringLiteral("あ"),
                                 QStringLiteral("한")};
    std::vector<QImage> drawn;
    for (const QString& character : characters) {
        drawn.push_back(OneCell(character));
        EXPECT_TRUE(HasInk(drawn.back(), drawn.back().rect())) << character.toStdString();
    }
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_NE(drawn[i], drawn[j]) << characters[int(i)].toStdString() << " " << characters[int(j)].toStdString();
    // And a character no font has looks like none of them.
    const QImage missing = OneCell(QString(QChar(0x0378)));
    for (const QImage& image : drawn)
        EXPECT_NE(image, missing);
}

TEST(EveryScript, AnEmojiIsDrawnInItsOwnColours)
{
    const QImage face = OneCell(QStringLiteral("\U0001F600"));
    int warm = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) {
            const QRgb p = face.pixel(x, y);
            warm += qRed(p) > 180 && qGreen(p) > 120 && qBlue(p) < 100;
        }
    EXPECT_GT(warm, 10) << "a yellow face, not a box in the text colour";
}

} // namespace
