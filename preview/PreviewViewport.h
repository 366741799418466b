#pragma once

#include <cstdint>

namespace quorvel {

// A scroll bar as the preview's arithmetic sees it: the value always lies between 0 and max.
struct ScrollBarState {
    bool enabled = false;
    int16_t max = 0;
    int16_t value = 0;
};

// Rounds to the nearest whole number, halves to the even neighbour (13.5 -> 14, 70.5 -> 70).
double RoundHalfEven(double value);

// Everything the preview window computes, in pixels, without a window system: the zoom, the
// picture box (Picture1) inside the fixed viewport (Picture2), both scroll bars and dragging.
// The window shows what this class holds and draws the scaled picture when a redraw is asked for.
class PreviewViewport {
public:
    static constexpr int kViewportOuterWidth = 622;
    static constexpr int kViewportOuterHeight = 495;
    static constexpr int kViewportInnerWidth = 620;
    static constexpr int kViewportInnerHeight = 493;
    // The picture box's frame, one pixel on each side.
    static constexpr int kBoxFrame = 1;
    static constexpr float kZoomStep = 0.25f;
    static constexpr float kMinZoom = 0.25f;
    static constexpr float kMaxZoom = 2.5f;
    // A zoomed picture is drawn only while it stays below these sizes.
    static constexpr int kMaxZoomWidth = 4000;
    static constexpr int kMaxZoomHeight = 9000;
    // Up to this difference a scroll-bar unit is one pixel, beyond it ten.
    static constexpr int kFineScrollLimit = 100;

    // Hand-over: a picture of this size is loaded into the box, which sizes itself to it (frame
    // included), and the next activation initialises the preview.
    void LoadPicture(int width, int height);

    // The viewport's outer size (frame included). The design's 622 x 495 unless the window had
    // to give up picture area to fit a small screen; a change sets the bars up again.
    void SetViewportSize(int outerWidth, int outerHeight);
    int viewportOuterWidth() const { return mOuterWidth; }
    int viewportOuterHeight() const { return mOuterHeight; }

    // Form_Activate: initialises while armed, then disarms. True when it initialised.
    bool Activate();

    // One zoom step up, or down when `down`.
    void StepZoom(bool down);
    // Takes the zoom when it lies in 0.25 .. 2.5 and redraws; otherwise changes nothing.
    void SetZoom(float z);

    // A scroll bar's value set by the user or the program; moves the picture when it changed.
    void SetHScrollValue(int value);
    void SetVScrollValue(int value);

    // Dragging, with pointer positions relative to the picture box's inside.
    void MouseDown(float x, float y);
    void MouseMove(float x, float y, bool buttonHeld);
    void MouseUp();

    // Sets the given bar to percent of its Max; a percent outside 0 .. 100 changes nothing.
    void SetHScrollbarByPercent(ScrollBarState& bar, int16_t percent);
    void SetVScrollbarByPercent(ScrollBarState& bar, int16_t percent);

    // True once after each redraw of the picture (the window then draws the scaled picture and
    // returns its pointer to the default).
    bool TakeRedrawRequest();

    bool initPending() const { return mInitPending; }
    float zoom() const { return mZoom; }
    int sourceWidth() const { return mSourceWidth; }
    int sourceHeight() const { return mSourceHeight; }
    int zoomWidth() const { return mZoomWidth; }
    int zoomHeight() const { return mZoomHeight; }
    int16_t hStep() const { return mHStep; }
    int16_t vStep() const { return mVStep; }
    float dragX() const { return mDragX; }
    float dragY() const { return mDragY; }
    // Picture1's left and top edge relative to the viewport's inside (0 or negative when scrolled).
    float pictureLeft() const { return mLeft; }
    float pictureTop() const { return mTop; }
    // Picture1's outer size, frame included.
    int boxWidth() const { return mBoxWidth; }
    int boxHeight() const { return mBoxHeight; }
    ScrollBarState& hScroll() { return mHScroll; }
    ScrollBarState& vScroll() { return mVScroll; }
    const ScrollBarState& hScroll() const { return mHScroll; }
    const ScrollBarState& vScroll() const { return mVScroll; }

private:
    void Initialise();
    void MeasureSource();
    bool RedrawZoom();
    void ResetScrollbars();
    void ResetAxis(ScrollBarState& bar, int16_t& step, int boxSize, int viewportSize);
    void SetBarMax(ScrollBarState& bar, double max);
    void SetBarValue(ScrollBarState& bar, double value);
    void SetBarByPercent(ScrollBarState& bar, int16_t percent);
    void AlignBarToPicture(ScrollBarState& bar, float position, int boxSize, int viewportSize);
    static float DragLimited(float wanted, int viewportInner, int boxSize);
    int innerWidth() const { return mOuterWidth - 2 * kBoxFrame; }
    int innerHeight() const { return mOuterHeight - 2 * kBoxFrame; }

    int mOuterWidth = kViewportOuterWidth;
    int mOuterHeight = kViewportOuterHeight;
    bool mInitPending = false;
    bool mRedrawRequested = false;
    float mZoom = 1.0f;
    int mSourceWidth = 0;
    int mSourceHeight = 0;
    int mZoomWidth = 0;
    int mZoomHeight = 0;
    int16_t mHStep = 0;
    int16_t mVStep = 0;
    float mDragX = 0;
    float mDragY = 0;
    float mLeft = 0;
    float mTop = 0;
    int mBoxWidth = 2 * kBoxFrame;
    int mBoxHeight = 2 * kBoxFrame;
    // Zoom_Ori, the unscaled reference copy: it takes the box's outer size at initialisation.
    int mOriWidth = 0;
    int mOriHeight = 0;
    ScrollBarState mHScroll;
    ScrollBarState mVScroll;
};

} // namespace quorvel
