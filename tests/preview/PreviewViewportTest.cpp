#include "preview/PreviewViewport.h"

#include <gtest/gtest.h>

#include <utility>

namespace quorvel {
namespace {

constexpr int kOuterW = PreviewViewport::kViewportOuterWidth;
constexpr int kOuterH = PreviewViewport::kViewportOuterHeight;
constexpr int kInnerW = PreviewViewport::kViewportInnerWidth;
constexpr int kInnerH = PreviewViewport::kViewportInnerHeight;

// A preview that has been handed a picture of this size and activated once.
PreviewViewport Shown(int width, int height)
{
    PreviewViewport viewport;
    viewport.LoadPicture(width, height);
    EXPECT_TRUE(viewport.Activate());
    return viewport;
}

// A size as (width, height), checked as one value.
using Size = std::pair<int, int>;

Size SourceSize(const PreviewViewport& viewport)
{
    return {viewport.sourceWidth(), viewport.sourceHeight()};
}

Size ZoomedSize(const PreviewViewport& viewport)
{
    return {viewport.zoomWidth(), viewport.zoomHeight()};
}

Size BoxSize(const PreviewViewport& viewport)
{
    return {viewport.boxWidth(), viewport.boxHeight()};
}

// Where the picture's top-left corner stands in the viewport: left, top.
using Corner = std::pair<float, float>;

Corner PictureAt(const PreviewViewport& viewport)
{
    return {viewport.pictureLeft(), viewport.pictureTop()};
}

// Both bars at their start and the picture's top-left corner in the viewport's.
void ExpectAtTheStart(const PreviewViewport& viewport)
{
    EXPECT_EQ(viewport.hScroll().value, 0);
    EXPECT_EQ(viewport.vScroll().value, 0);
    EXPECT_EQ(PictureAt(viewport), Corner(0, 0));
}

void ZoomTimes(PreviewViewport& viewport, int times, bool down)
{
    for (int i = 0; i < times; ++i)
        viewport.StepZoom(down);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(13.5), 14);
    EXPECT_EQ(RoundHalfEven(70.5), 70);
    EXPECT_EQ(RoundHalfEven(100.5), 100);
    EXPECT_EQ(RoundHalfEven(30.5), 30);
    EXPECT_EQ(RoundHalfEven(31.5), 32);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(100.7194), 101);
    EXPECT_EQ(RoundHalfEven(100.4), 100);
    EXPECT_EQ(RoundHalfEven(15.48), 15);
}

TEST(PreviewInitialisation, MeasuresTheHandedOverPictureAndSetsTheBarsUp)
{
    PreviewViewport viewport;
    viewport.LoadPicture(900, 1200);
    EXPECT_TRUE(viewport.initPending());
    EXPECT_EQ(BoxSize(viewport), Size(902, 1202));

    EXPECT_TRUE(viewport.Activate());
    EXPECT_FALSE(viewport.initPending());
    EXPECT_FLOAT_EQ(viewport.zoom(), 1.0f);
    EXPECT_EQ(SourceSize(viewport), Size(900, 1200));
    EXPECT_EQ(ZoomedSize(viewport), Size(900, 1200));
    EXPECT_EQ(BoxSize(viewport), Size(900, 1200));
    EXPECT_TRUE(viewport.TakeRedrawRequest());
    EXPECT_FALSE(viewport.TakeRedrawRequest());

    // d = 278 horizontally, 705 vertically (70.5 goes to the even 70).
    EXPECT_TRUE(viewport.hScroll().enabled);
    EXPECT_EQ(viewport.hScroll().max, 28);
    EXPECT_EQ(viewport.hStep(), 10);
    EXPECT_TRUE(viewport.vScroll().enabled);
    EXPECT_EQ(viewport.vScroll().max, 70);
    EXPECT_EQ(viewport.vStep(), 10);
    ExpectAtTheStart(viewport);
}

TEST(PreviewInitialisation, LaterActivationsChangeNothing)
{
    PreviewViewport viewport = Shown(900, 1200);
    viewport.StepZoom(false);
    viewport.SetHScrollValue(7);
    (void)viewport.TakeRedrawRequest();

    EXPECT_FALSE(viewport.Activate());
    EXPECT_FLOAT_EQ(viewport.zoom(), 1.25f);
    EXPECT_EQ(viewport.hScroll().value, 7);
    EXPECT_EQ(viewport.pictureLeft(), -70);
    EXPECT_FALSE(viewport.TakeRedrawRequest());
}

TEST(PreviewInitialisation, ANewHandOverStartsAgainAtZoomOneWithFreshSizes)
{
    PreviewViewport viewport = Shown(900, 1200);
    ZoomTimes(viewport, 2, false);
    viewport.SetVScrollValue(40);

    viewport.LoadPicture(600, 400);
    EXPECT_TRUE(viewport.Activate());
    EXPECT_FLOAT_EQ(viewport.zoom(), 1.0f);
    EXPECT_EQ(SourceSize(viewport), Size(600, 400));
    EXPECT_EQ(PictureAt(viewport), Corner(0, 0));
    EXPECT_FALSE(viewport.hScroll().enabled);
    EXPECT_FALSE(viewport.vScroll().enabled);
    EXPECT_EQ(viewport.vStep(), 0);

    // Zooming now scales the new picture.
    viewport.StepZoom(false);
    EXPECT_EQ(ZoomedSize(viewport), Size(750, 500));
}

TEST(PreviewInitialisation, AnEmptyPictureNeitherFailsNorScrolls)
{
    PreviewViewport viewport = Shown(0, 0);
    EXPECT_EQ(viewport.sourceWidth(), 0);
    ZoomTimes(viewport, 3, false);
    ZoomTimes(viewport, 8, true);
    EXPECT_FLOAT_EQ(viewport.zoom(), 0.25f);
    EXPECT_EQ(viewport.zoomWidth(), 0);
    EXPECT_FALSE(viewport.hScroll().enabled);
    viewport.MouseDown(0, 0);
    viewport.MouseMove(-50, -50, true);
    viewport.MouseUp();
    EXPECT_EQ(viewport.hScroll().value, 0);
}

TEST(PreviewZoom, OneStepInScalesAndResetsTheBars)
{
    PreviewViewport viewport = Shown(900, 1200);
    viewport.SetHScrollValue(20);
    viewport.SetVScrollValue(33);
    (void)viewport.TakeRedrawRequest();

    viewport.StepZoom(false);
    EXPECT_FLOAT_EQ(viewport.zoom(), 1.25f);
    EXPECT_TRUE(viewport.TakeRedrawRequest());
    EXPECT_EQ(ZoomedSize(viewport), Size(1125, 1500));
    EXPECT_EQ(BoxSize(viewport), Size(1125, 1500));
    EXPECT_EQ(viewport.hScroll().max, 50);  // d = 503
    EXPECT_EQ(viewport.vScroll().max, 100); // d = 1005: 100.5 goes to the even 100
    ExpectAtTheStart(viewport);
}

TEST(PreviewZoom, LevelsRunFromAQuarterToTwoAndAHalf)
{
    PreviewViewport viewport = Shown(300, 200);
    ZoomTimes(viewport, 4, false);
    EXPECT_FLOAT_EQ(viewport.zoom(), 2.0f);
    ZoomTimes(viewport, 2, false);
    EXPECT_FLOAT_EQ(viewport.zoom(), 2.5f);
    (void)viewport.TakeRedrawRequest();

    viewport.StepZoom(false);
    EXPECT_FLOAT_EQ(viewport.zoom(), 2.5f);
    EXPECT_FALSE(viewport.TakeRedrawRequest());
    EXPECT_EQ(viewport.zoomWidth(), 750);

    PreviewViewport smaller = Shown(300, 200);
    ZoomTimes(smaller, 3, true);
    EXPECT_FLOAT_EQ(smaller.zoom(), 0.25f);
    EXPECT_EQ(smaller.zoomWidth(), 75);
    (void)smaller.TakeRedrawRequest();
    smaller.StepZoom(true);
    EXPECT_FLOAT_EQ(smaller.zoom(), 0.25f);
    EXPECT_FALSE(smaller.TakeRedrawRequest());
}

TEST(PreviewZoom, SetZoomRefusesValuesOutsideTheRange)
{
    PreviewViewport viewport = Shown(300, 200);
    viewport.SetZoom(0.0f);
    viewport.SetZoom(2.75f);
    viewport.SetZoom(-1.0f);
    EXPECT_FLOAT_EQ(viewport.zoom(), 1.0f);
    viewport.SetZoom(0.25f);
    EXPECT_FLOAT_EQ(viewport.zoom(), 0.25f);
    viewport.SetZoom(2.5f);
    EXPECT_FLOAT_EQ(viewport.zoom(), 2.5f);
}

TEST(PreviewZoom, ZoomedSizesRoundDown)
{
    PreviewViewport viewport = Shown(333, 101);
    viewport.StepZoom(false);
    EXPECT_EQ(ZoomedSize(viewport), Size(416, 126)); // 416.25 x 126.25
    ZoomTimes(viewport, 4, true);
    EXPECT_EQ(ZoomedSize(viewport), Size(83, 25)); // 83.25 x 25.25
}

TEST(PreviewZoom, TooWideAPictureIsNotRedrawnAndTheNextStepStartsFromOne)
{
    PreviewViewport viewport = Shown(1700, 1000);
    ZoomTimes(viewport, 5, false);
    EXPECT_FLOAT_EQ(viewport.zoom(), 2.25f);
    EXPECT_EQ(viewport.zoomWidth(), 3825);
    EXPECT_EQ(viewport.boxWidth(), 3825);
    EXPECT_TRUE(viewport.TakeRedrawRequest());
    viewport.SetHScrollValue(100);
    const ScrollBarState hBefore = viewport.hScroll();
    const ScrollBarState vBefore = viewport.vScroll();

    viewport.StepZoom(false); // 4250 wide
    EXPECT_FALSE(viewport.TakeRedrawRequest());
    EXPECT_FLOAT_EQ(viewport.zoom(), 1.0f);
    EXPECT_EQ(ZoomedSize(viewport), Size(1700, 1000));
    EXPECT_EQ(viewport.sourceWidth(), 1700);
    EXPECT_EQ(BoxSize(viewport), Size(3825, 2250));
    EXPECT_EQ(viewport.hScroll().max, hBefore.max);
    EXPECT_EQ(viewport.hScroll().value, hBefore.value);
    EXPECT_EQ(viewport.vScroll().max, vBefore.max);
    EXPECT_EQ(viewport.pictureLeft(), -1000);

    viewport.StepZoom(false);
    EXPECT_FLOAT_EQ(viewport.zoom(), 1.25f);
    EXPECT_TRUE(viewport.TakeRedrawRequest());
    EXPECT_EQ(viewport.boxWidth(), 2125);
    EXPECT_EQ(viewport.pictureLeft(), 0);
}

TEST(PreviewZoom, TheHeightLimitIsNineThousandExcluded)
{
    PreviewViewport atLimit = Shown(1000, 4000);
    ZoomTimes(atLimit, 5, false); // 2.25 x 4000 = 9000
    EXPECT_FLOAT_EQ(atLimit.zoom(), 1.0f);
    EXPECT_EQ(atLimit.boxHeight(), 8000);

    PreviewViewport below = Shown(1000, 3999);
    ZoomTimes(below, 5, false); // 8997.75
    EXPECT_FLOAT_EQ(below.zoom(), 2.25f);
    EXPECT_EQ(below.boxHeight(), 8997);
}

TEST(PreviewZoom, APictureTooLargeAtOneIsShownAsLoaded)
{
    PreviewViewport viewport = Shown(5000, 300);
    EXPECT_FALSE(viewport.TakeRedrawRequest());
    EXPECT_EQ(viewport.boxWidth(), 5002);
    EXPECT_FLOAT_EQ(viewport.zoom(), 1.0f);
    EXPECT_TRUE(viewport.hScroll().enabled);
    EXPECT_EQ(viewport.hScroll().max, 438); // (5002 - 622) / 10
    viewport.StepZoom(true);
    EXPECT_TRUE(viewport.TakeRedrawRequest());
    EXPECT_EQ(viewport.boxWidth(), 3750);
}

struct BarCase {
    int difference;
    bool enabled;
    int max;
    int step;
};

class PreviewBarSetUp : public ::testing::TestWithParam<BarCase> {};

TEST_P(PreviewBarSetUp, FollowsTheDifferenceToTheViewport)
{
    const BarCase c = GetParam();
    // After initialisation the box's outer size is the picture's own size.
    PreviewViewport viewport = Shown(kOuterW + c.difference, kOuterH + c.difference);
    for (const auto& [bar, step] : {std::pair{viewport.hScroll(), viewport.hStep()},
                                    std::pair{viewport.vScroll(), viewport.vStep()}}) {
        EXPECT_EQ(bar.enabled, c.enabled);
        EXPECT_EQ(step, c.step);
        if (c.enabled) {
            EXPECT_EQ(bar.max, c.max);
            EXPECT_EQ(bar.value, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Differences, PreviewBarSetUp,
                         ::testing::Values(BarCase{-300, false, 0, 0}, BarCase{0, false, 0, 0},
                                           BarCase{1, true, 1, 1}, BarCase{100, true, 100, 1},
                                           BarCase{101, true, 10, 10}, BarCase{278, true, 28, 10},
                                           BarCase{305, true, 30, 10}, BarCase{315, true, 32, 10}));

TEST(PreviewBarSetUp, ANarrowPictureGetsItsBarOnlyWhenZoomedPastTheViewport)
{
    PreviewViewport viewport = Shown(600, 300);
    EXPECT_FALSE(viewport.hScroll().enabled);
    EXPECT_EQ(viewport.hStep(), 0);
    viewport.StepZoom(false); // 750 wide: d = 128
    EXPECT_TRUE(viewport.hScroll().enabled);
    EXPECT_EQ(viewport.hScroll().max, 13);
    EXPECT_EQ(viewport.hStep(), 10);
}

TEST(PreviewBarSetUp, ADisabledBarKeepsItsMaxAndValue)
{
    PreviewViewport viewport = Shown(700, 300); // d = 78
    viewport.SetHScrollValue(12);
    viewport.StepZoom(true); // 525 wide: bar disabled
    EXPECT_FALSE(viewport.hScroll().enabled);
    EXPECT_EQ(viewport.hStep(), 0);
    EXPECT_EQ(viewport.hScroll().max, 78);
    EXPECT_EQ(viewport.hScroll().value, 0); // the redraw set it to 0
}

TEST(PreviewScrolling, TheBarMovesThePictureByItsStep)
{
    PreviewViewport coarse = Shown(900, 1200);
    coarse.SetHScrollValue(28);
    coarse.SetVScrollValue(70);
    EXPECT_EQ(PictureAt(coarse), Corner(-280, -700));

    PreviewViewport fine = Shown(kOuterW + 60, kOuterH + 100);
    fine.SetHScrollValue(60);
    fine.SetVScrollValue(37);
    EXPECT_EQ(PictureAt(fine), Corner(-60, -37));
}

TEST(PreviewScrolling, SettingTheSameValueLeavesADraggedPictureWhereItIs)
{
    PreviewViewport viewport = Shown(900, 1200);
    viewport.MouseDown(200, 200);
    viewport.MouseMove(190, 180, true);
    EXPECT_EQ(viewport.pictureLeft(), -10);
    viewport.SetHScrollValue(0);
    viewport.SetVScrollValue(0);
    EXPECT_EQ(PictureAt(viewport), Corner(-10, -20));
}

TEST(PreviewScrolling, ValuesBeyondTheBarAreHeldToItsRange)
{
    PreviewViewport viewport = Shown(900, 1200);
    viewport.SetHScrollValue(500);
    EXPECT_EQ(viewport.hScroll().value, 28);
    viewport.SetHScrollValue(-3);
    EXPECT_EQ(viewport.hScroll().value, 0);
}

TEST(PreviewDragging, TheGrabbedPointStaysUnderThePointer)
{
    PreviewViewport viewport = Shown(900, 1200);
    viewport.MouseDown(300, 250);
    viewport.MouseMove(280, 240, true);
    EXPECT_EQ(PictureAt(viewport), Corner(-20, -10));
    EXPECT_EQ(viewport.dragX(), 300);
    EXPECT_EQ(viewport.dragY(), 250);
    // The pointer has not moved on the screen, so relative to the moved picture it is back at
    // the grabbed point.
    viewport.MouseMove(300, 250, true);
    EXPECT_EQ(PictureAt(viewport), Corner(-20, -10));
    // The bars stay while dragging.
    EXPECT_EQ(viewport.hScroll().value, 0);
}

TEST(PreviewDragging, MovingWithoutAButtonDoesNothing)
{
    PreviewViewport viewport = Shown(900, 1200);
    viewport.MouseDown(300, 250);
    viewport.MouseMove(100, 100, false);
    EXPECT_EQ(PictureAt(viewport), Corner(0, 0));
}

TEST(PreviewDragging, APictureNarrowerThanTheViewportSticksToAnEdge)
{
    PreviewViewport viewport = Shown(kOuterW - 300, 1200);
    const int boxWidth = viewport.boxWidth();
    viewport.MouseDown(50, 50);
    viewport.MouseMove(80, 50, true);
    EXPECT_EQ(viewport.pictureLeft(), 0);
    viewport.MouseMove(45, 50, true);
    EXPECT_EQ(viewport.pictureLeft(), kInnerW - boxWidth);
    EXPECT_GT(viewport.pictureLeft(), 0);

    const ScrollBarState before = viewport.hScroll();
    viewport.MouseUp();
    EXPECT_EQ(viewport.hScroll().value, before.value);
    EXPECT_EQ(viewport.hScroll().max, before.max);
    EXPECT_EQ(viewport.pictureLeft(), kInnerW - boxWidth);
}

TEST(PreviewDragging, BeyondTheLeftAndTopEdgesStopsAtZeroAndTheDropZeroesTheBars)
{
    PreviewViewport viewport = Shown(900, 1200);
    viewport.SetHScrollValue(10);
    viewport.SetVScrollValue(30);
    viewport.MouseDown(10, 10);
    viewport.MouseMove(700, 900, true);
    EXPECT_EQ(PictureAt(viewport), Corner(0, 0));
    viewport.MouseUp();
    EXPECT_EQ(viewport.hScroll().value, 0);
    EXPECT_EQ(viewport.vScroll().value, 0);
    EXPECT_EQ(viewport.pictureLeft(), 0);
}

TEST(PreviewDragging, BeyondTheFarEdgeWithSmallDifferenceLeavesBarAndPicture)
{
    PreviewViewport viewport = Shown(900, 300); // d = 278
    viewport.MouseDown(500, 10);
    viewport.MouseMove(-2000, 10, true);
    EXPECT_EQ(viewport.pictureLeft(), kInnerW - 900); // -280: the far edge on the inner edge
    viewport.MouseUp(); // 280 / 278 x 100 = 100.7 -> 101: out of range
    EXPECT_EQ(viewport.hScroll().value, 0);
    EXPECT_EQ(viewport.pictureLeft(), -280);
}

TEST(PreviewDragging, BeyondTheFarEdgeWithLargeDifferenceSendsTheBarToItsMax)
{
    PreviewViewport viewport = Shown(kOuterW + 500, kOuterH + 705);
    viewport.MouseDown(500, 400);
    viewport.MouseMove(-3000, -3000, true);
    EXPECT_EQ(PictureAt(viewport), Corner(-502, kInnerH - (kOuterH + 705))); // top -707
    viewport.MouseUp(); // 100.4 -> 100 and 100.28 -> 100
    EXPECT_EQ(viewport.hScroll().value, 50);
    EXPECT_EQ(viewport.pictureLeft(), -500);
    EXPECT_EQ(viewport.vScroll().value, 70);
    EXPECT_EQ(viewport.pictureTop(), -700);
}

TEST(PreviewDragging, AClickWithoutMovingStillAlignsTheBar)
{
    PreviewViewport viewport = Shown(kOuterW + 185, 300);
    EXPECT_EQ(viewport.hScroll().max, 18); // 18.5 goes to the even 18
    viewport.SetHScrollValue(16);
    EXPECT_EQ(viewport.pictureLeft(), -160);
    viewport.MouseDown(40, 40);
    viewport.MouseUp(); // 160 / 185 x 100 = 86.49 -> 86; 0.86 x 18 = 15.48 -> 15
    EXPECT_EQ(viewport.hScroll().value, 15);
    EXPECT_EQ(viewport.pictureLeft(), -150);
}

TEST(PreviewScrollbarByPercent, RoundsHalvesToEvenAndIgnoresOutOfRange)
{
    PreviewViewport viewport = Shown(kOuterW + 270, kOuterH + 270); // Max 27 on both
    ASSERT_EQ(viewport.hScroll().max, 27);
    viewport.SetHScrollbarByPercent(viewport.hScroll(), 50);
    EXPECT_EQ(viewport.hScroll().value, 14);
    EXPECT_EQ(viewport.pictureLeft(), -140);

    viewport.SetVScrollbarByPercent(viewport.vScroll(), 100);
    EXPECT_EQ(viewport.vScroll().value, 27);
    EXPECT_EQ(viewport.pictureTop(), -270);

    viewport.SetHScrollbarByPercent(viewport.hScroll(), 101);
    viewport.SetHScrollbarByPercent(viewport.hScroll(), -1);
    EXPECT_EQ(viewport.hScroll().value, 14);

    viewport.SetVScrollbarByPercent(viewport.vScroll(), 0);
    EXPECT_EQ(viewport.vScroll().value, 0);
    EXPECT_EQ(viewport.pictureTop(), 0);
}

TEST(PreviewScrollbarByPercent, AppliesToWhicheverBarItIsGiven)
{
    PreviewViewport viewport = Shown(kOuterW + 270, kOuterH + 270);
    viewport.SetVScrollbarByPercent(viewport.hScroll(), 50);
    EXPECT_EQ(viewport.hScroll().value, 14);
    EXPECT_EQ(viewport.pictureLeft(), -140);
    EXPECT_EQ(viewport.vScroll().value, 0);

    ScrollBarState other;
    other.max = 9;
    viewport.SetHScrollbarByPercent(other, 50);
    EXPECT_EQ(other.value, 4); // 4.5 goes to the even 4
    EXPECT_EQ(viewport.pictureLeft(), -140);
}

TEST(PreviewViewportSize, ASmallerViewportMeasuresTheBarsAndTheDragAgainstItself)
{
    PreviewViewport viewport = Shown(900, 1200);
    viewport.SetVScrollValue(30);
    // The window gave up 50 rows of picture area: d = 1200 - 445 = 755, Max 76 (75.5 to even).
    viewport.SetViewportSize(kOuterW, kOuterH - 50);
    EXPECT_EQ(viewport.viewportOuterHeight(), kOuterH - 50);
    EXPECT_EQ(viewport.vScroll().max, 76);
    EXPECT_EQ(viewport.vScroll().value, 0);
    EXPECT_EQ(viewport.pictureTop(), 0);
    EXPECT_EQ(viewport.hScroll().max, 28) << "the width stayed";
    // Dragging stops where the picture's foot meets the smaller inside.
    viewport.MouseDown(10, 1000);
    viewport.MouseMove(10, 0, true);
    EXPECT_EQ(viewport.pictureTop(), float(kInnerH - 50 - 1200));
    // The same size again changes nothing.
    viewport.SetVScrollValue(5);
    viewport.SetViewportSize(kOuterW, kOuterH - 50);
    EXPECT_EQ(viewport.vScroll().value, 5);
}

} // namespace
} // namespace quorvel
