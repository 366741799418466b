#include "SheetText.h"

#include "platform/ScalablePicture.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel {

namespace {

struct Piece {
    double left;
    double right;
    double baseline;
    QString text;
};

// Draws nothing; keeps each text drawn, where it lands.
class TextCollector final : public QPaintEngine {
public:
    TextCollector() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            mTransform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& position, const QTextItem& item) override
    {
        const QString text = item.text().trimmed();
        if (text.isEmpty())
            return;
        const QPointF start = mTransform.map(position);
        const QPointF end = mTransform.map(position + QPointF(item.width(), 0));
        pieces.push_back({std::min(start.x(), end.x()), std::max(start.x(), end.x()), start.y(), text});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<Piece> pieces;

private:
    QTransform mTransform;
};

class TextDevice final : public QPaintDevice {
public:
    explicit TextDevice(QSize size) : mSize(size) {}
    QPaintEngine* paintEngine() const override { return &mEngine; }
    TextCollector& collector() { return mEngine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return mSize.width();
        case PdmHeight:
            return mSize.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize mSize;
    mutable TextCollector mEngine;
};

} // namespace

QStringList TextLinesOf(const ScalablePicture& picture, const QRect& area)
{
    TextDevice device(area.size());
    {
        QPainter painter(&device);
        painter.translate(-area.topLeft());
        picture.paint(painter, area);
    }
    std::vector<Piece> pieces = device.collector().pieces;
    std::erase_if(pieces, [&](const Piece& piece) {
        return piece.right < 0 || piece.left > area.width() || piece.baseline < 0 || piece.baseline > area.height();
    });
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return std::lround(a.baseline / 4) != std::lround(b.baseline / 4) ? a.baseline < b.baseline : a.left < b.left;
    });
    QStringList lines;
    const Piece* previous = nullptr;
    for (const Piece& piece : pieces) {
        const bool sameLine = previous && std::abs(piece.baseline - previous->baseline) < 4;
        if (!sameLine)
            lines << piece.text;
        else
            lines.last() += (piece.left - previous->right > 8 ? QStringLiteral(" | ") : QStringLiteral(" ")) + piece.text;
        previous = &piece;
    }
    return lines;
}

} // namespace quorvel
