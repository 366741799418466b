// How long one zoom step on the picture of the full gift sheet takes.
#include "bench/support/BenchMain.h"
#include "preview/Form2.h"
#include "bench/support/FullTemplate.h"
#include "preview/PreviewViewport.h"
#include "preview/ZoomedPicture.h"
#include "tests/support/TestDoubles.h"
#include "drawing/UsedRangePicture.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

using namespace quorvel;

// The filled template (88 entries) as the generation hands it over: its picture and drawing.
const std::shared_ptr<const ScalablePicture>& Drawing()
{
    static const std::shared_ptr<const ScalablePicture> drawing = [] {
        const std::unique_ptr<workbook::Workbook> book = bench::FullTemplate();
        return workbook::DrawUsedRange(*book, *book->sheets.back(), QLocale(QLocale::English, QLocale::UnitedStates));
    }();
    return drawing;
}

const QImage& Picture()
{
    static const QImage picture = [] {
        QImage image(Drawing()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        Drawing()->paint(painter);
        return image;
    }();
    return picture;
}

// The step itself: the arithmetic and the picture drawn afresh for what the viewport shows
// (the picture at 0, 0 after a step) on a screen of the given pixel ratio. Enlarged, the filled
// template (88 entries) is drawn again from its cells; reduced, it is scaled down smoothly.
void BM_ZoomStepDraw(benchmark::State& state)
{
    const float zoom = static_cast<float>(state.range(0)) / 100.0f;
    const qreal ratio = static_cast<qreal>(state.range(1));
    PreviewViewport viewport;
    viewport.LoadPicture(Picture().width(), Picture().height());
    viewport.Activate();
    QImage shown(QSize(PreviewViewport::kViewportInnerWidth, PreviewViewport::kViewportInnerHeight) * ratio,
                 QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        viewport.SetZoom(zoom);
        if (viewport.TakeRedrawRequest()) {
            ZoomedPicture zoomed; // nothing kept from an earlier step
            zoomed.setSource(Picture(), Drawing());
            zoomed.setSizes(QSize(viewport.sourceWidth(), viewport.sourceHeight()),
                            QSize(viewport.zoomWidth(), viewport.zoomHeight()));
            QPainter painter(&shown);
            painter.fillRect(QRect(0, 0, PreviewViewport::kViewportInnerWidth, PreviewViewport::kViewportInnerHeight),
                             Qt::white);
            painter.translate(viewport.pictureLeft() + PreviewViewport::kBoxFrame,
                              viewport.pictureTop() + PreviewViewport::kBoxFrame);
            zoomed.paint(painter, QRect(0, 0, PreviewViewport::kViewportInnerWidth, PreviewViewport::kViewportInnerHeight),
                         ratio);
        }
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.counters["width"] = viewport.zoomWidth();
}
BENCHMARK(BM_ZoomStepDraw)
    ->ArgsProduct({{25, 75, 100, 125, 200}, {1, 2}})
    ->ArgNames({"zoom%", "ratio"})
    ->Unit(benchmark::kMillisecond);

class NoMainWindow final : public MainWindowPort {
public:
    void setPointer(Pointer) override {}
    void hideWindow() override {}
    void showWindow() override {}
};

// The whole window: a click on "Zoom Out" or "Zoom In" between 2.0 and 1.75 (2.0 is the largest
// picture of this sheet drawn), and the window painted at once.
void BM_Form2ZoomClick(benchmark::State& state)
{
    test::FakePlatform fakes;
    NoMainWindow mainWindow;
    Form2 form(fakes.platform(), mainWindow, PreviewExit{[] {}, [] {}});
    form.setPicture(Picture(), Drawing());
    form.showWindow();
    if (!QTest::qWaitForWindowExposed(&form)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    auto* zoomIn = form.findChild<QPushButton*>(QStringLiteral("PushButton1"));
    auto* zoomOut = form.findChild<QPushButton*>(QStringLiteral("PushButton2"));
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(zoomIn, Qt::LeftButton);
    bool up = false;
    for (auto _ : state) {
        QTest::mouseClick(up ? zoomIn : zoomOut, Qt::LeftButton);
        form.repaint();
        up = !up;
    }
    state.counters["zoom"] = form.viewport().zoom();
}
BENCHMARK(BM_Form2ZoomClick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return quorvel::bench::RunBenchmarks<QApplication>(argc, argv);
}
