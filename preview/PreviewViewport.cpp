#include "PreviewViewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel {

double RoundHalfEven(double value)
{
    const double rounded = std::round(value); // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return rounded;
}

namespace {
constexpr double kInt16Max = std::numeric_limits<int16_t>::max();
} // namespace

void PreviewViewport::LoadPicture(int width, int height)
{
    mBoxWidth = std::max(0, width) + 2 * kBoxFrame;
    mBoxHeight = std::max(0, height) + 2 * kBoxFrame;
    mInitPending = true;
}

void PreviewViewport::SetViewportSize(int outerWidth, int outerHeight)
{
    if (outerWidth == mOuterWidth && outerHeight == mOuterHeight)
        return;
    mOuterWidth = outerWidth;
    mOuterHeight = outerHeight;
    // The bars' ranges depend on the viewport: set them up again for the picture on show.
    ResetScrollbars();
}

bool PreviewViewport::Activate()
{
    const bool initialise = mInitPending;
    if (initialise)
        Initialise();
    mInitPending = false;
    return initialise;
}

void PreviewViewport::Initialise()
{
    // Zoom_Ori has no frame: its inside is Picture1's outer size.
    mOriWidth = mBoxWidth;
    mOriHeight = mBoxHeight;
    mZoom = 1.0f;
    MeasureSource();
    mZoomWidth = mSourceWidth;
    mZoomHeight = mSourceHeight;
    RedrawZoom();
    ResetScrollbars();
}

void PreviewViewport::MeasureSource()
{
    mSourceWidth = static_cast<int>(RoundHalfEven(mOriWidth - 2.0));
    mSourceHeight = static_cast<int>(RoundHalfEven(mOriHeight - 2.0));
}

void PreviewViewport::StepZoom(bool down)
{
    SetZoom(down ? mZoom - kZoomStep : mZoom + kZoomStep);
}

void PreviewViewport::SetZoom(float z)
{
    // Sums of 0.25 are exact, so the bounds compare exactly.
    if (!(z >= kMinZoom && z <= kMaxZoom))
        return;
    mZoom = z;
    if (RedrawZoom())
        ResetScrollbars();
}

bool PreviewViewport::RedrawZoom()
{
    mZoomWidth = static_cast<int>(std::floor(static_cast<double>(mZoom) * mSourceWidth));
    mZoomHeight = static_cast<int>(std::floor(static_cast<double>(mZoom) * mSourceHeight));
    if (mZoomWidth < kMaxZoomWidth && mZoomHeight < kMaxZoomHeight) {
        // The scaled picture fills the box's outer size; its last two columns and rows fall under
        // the frame and are clipped.
        mBoxWidth = mZoomWidth;
        mBoxHeight = mZoomHeight;
        mRedrawRequested = true;
        SetBarValue(mHScroll, 0);
        SetBarValue(mVScroll, 0);
        return true;
    }
    // Too large to draw: keep what is shown and start the next step from 1.0.
    mZoom = 1.0f;
    MeasureSource();
    mZoomWidth = mSourceWidth;
    mZoomHeight = mSourceHeight;
    return false;
}

void PreviewViewport::ResetScrollbars()
{
    mLeft = 0;
    mTop = 0;
    ResetAxis(mHScroll, mHStep, mBoxWidth, mOuterWidth);
    ResetAxis(mVScroll, mVStep, mBoxHeight, mOuterHeight);
}

void PreviewViewport::ResetAxis(ScrollBarState& bar, int16_t& step, int boxSize, int viewportSize)
{
    const int d = boxSize - viewportSize;
    if (d <= 0) {
        bar.enabled = false;
        step = 0;
        return;
    }
    bar.enabled = true;
    if (d <= kFineScrollLimit) {
        SetBarMax(bar, d);
        step = 1;
    } else {
        SetBarMax(bar, RoundHalfEven(d / 10.0));
        step = 10;
    }
    SetBarValue(bar, 0);
}

void PreviewViewport::SetBarMax(ScrollBarState& bar, double max)
{
    // A bar cannot hold more than 16 bits; a picture that large scrolls as far as the bar goes.
    bar.max = static_cast<int16_t>(std::clamp(max, 0.0, kInt16Max));
    if (bar.value > bar.max)
        SetBarValue(bar, bar.max);
}

void PreviewViewport::SetBarValue(ScrollBarState& bar, double value)
{
    const auto clamped = static_cast<int16_t>(std::clamp(value, 0.0, static_cast<double>(bar.max)));
    if (clamped == bar.value)
        return;
    bar.value = clamped;
    // The change rule: the picture follows the bar. The product fits 16 bits for every picture
    // the zoom limit lets through; 32 bits keep a larger one from wrapping.
    if (&bar == &mHScroll)
        mLeft = static_cast<float>(-(static_cast<int32_t>(mHStep) * bar.value));
    else if (&bar == &mVScroll)
        mTop = static_cast<float>(-(static_cast<int32_t>(mVStep) * bar.value));
}

void PreviewViewport::SetHScrollValue(int value)
{
    SetBarValue(mHScroll, value);
}

void PreviewViewport::SetVScrollValue(int value)
{
    SetBarValue(mVScroll, value);
}

void PreviewViewport::MouseDown(float x, float y)
{
    mDragX = x;
    mDragY = y;
}

float PreviewViewport::DragLimited(float wanted, int viewportInner, int boxSize)
{
    // The first test decides: the far limit applies only to a position that is not positive.
    if (wanted > 0)
        return 0;
    const auto farLimit = static_cast<float>(viewportInner - boxSize);
    if (wanted < farLimit)
        return farLimit;
    return wanted;
}

void PreviewViewport::MouseMove(float x, float y, bool buttonHeld)
{
    if (!buttonHeld)
        return;
    const float newLeft = DragLimited(mLeft - mDragX + x, innerWidth(), mBoxWidth);
    const float newTop = DragLimited(mTop - mDragY + y, innerHeight(), mBoxHeight);
    mLeft = newLeft;
    mTop = newTop;
}

void PreviewViewport::MouseUp()
{
    AlignBarToPicture(mHScroll, mLeft, mBoxWidth, mOuterWidth);
    AlignBarToPicture(mVScroll, mTop, mBoxHeight, mOuterHeight);
}

void PreviewViewport::AlignBarToPicture(ScrollBarState& bar, float position, int boxSize, int viewportSize)
{
    const int d = boxSize - viewportSize;
    if (d <= 0)
        return;
    const double percent = RoundHalfEven(std::fabs(static_cast<double>(position)) / d * 100.0);
    // Anything beyond 16 bits is far above 100 and changes nothing either.
    const auto percent16 = static_cast<int16_t>(std::min(percent, kInt16Max));
    if (&bar == &mHScroll)
        SetHScrollbarByPercent(bar, percent16);
    else
        SetVScrollbarByPercent(bar, percent16);
}

void PreviewViewport::SetHScrollbarByPercent(ScrollBarState& bar, int16_t percent)
{
    SetBarByPercent(bar, percent);
}

void PreviewViewport::SetVScrollbarByPercent(ScrollBarState& bar, int16_t percent)
{
    SetBarByPercent(bar, percent);
}

void PreviewViewport::SetBarByPercent(ScrollBarState& bar, int16_t percent)
{
    if (percent < 0 || percent > 100)
        return;
    SetBarValue(bar, RoundHalfEven(percent / 100.0 * bar.max));
}

bool PreviewViewport::TakeRedrawRequest()
{
    const bool requested = mRedrawRequested;
    mRedrawRequested = false;
    return requested;
}

} // namespace quorvel
