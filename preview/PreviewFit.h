#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace quorvel {

// How much picture area the preview window gives up so that it, with its frame, fits the
// screen's available area. Nothing where the designed window fits; the controls below the
// picture keep their height, and the viewport never shrinks below a usable size.
struct PreviewFit {
    int giveUpWidth = 0;
    int giveUpHeight = 0;
    bool operator==(const PreviewFit&) const = default;
};

PreviewFit FitPreviewToScreen(QSize designedInside, QSize smallestViewport, QSize designedViewport,
                              QSize available, QMargins frame);

// A control's place (in the window's coordinates) once the viewport gave up picture area: what lies
// past the viewport moves by what it gave up, what spans it narrows with it in proportion, the
// rest keeps its place.
QRect FittedGeometry(QRect designed, const PreviewFit& fit, QRect designedViewport);

} // namespace quorvel
