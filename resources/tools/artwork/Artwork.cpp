#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

#include <functional>

namespace artwork {
namespace {

const QColor kNightTop("#27497f");
const QColor kNightBottom("#0e1d3d");
const QColor kSnow("#f4f7fb");

Shape polygon(QVector<QPointF> points, const QColor& fill, const QColor& stroke = {}, qreal width = 0)
{
    Shape s;
    s.kind = Shape::Kind::Polygon;
    s.points = std::move(points);
    s.fill = fill;
    s.stroke = stroke;
    s.strokeWidth = width;
    return s;
}

Shape circle(QPointF centre, qreal radius, const QColor& fill)
{
    Shape s;
    s.kind = Shape::Kind::Circle;
    s.centre = centre;
    s.radius = radius;
    s.fill = fill;
    return s;
}

QVector<QPointF> star(QPointF centre, qreal outer, qreal inner)
{
    QVector<QPointF> points;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const qreal r = (i % 2 == 0) ? outer : inner;
        points.append(centre + QPointF(r * std::cos(angle), r * std::sin(angle)));
    }
    return points;
}

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QString svgColour(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

QString svgPaint(const QString& attribute, const QColor& colour)
{
    QString text = QStringLiteral(" %1=\"%2\"").arg(attribute, svgColour(colour));
    if (colour.alpha() < 255)
        text += QStringLiteral(" %1-opacity=\"%2\"").arg(attribute).arg(colour.alphaF(), 0, 'g', 3);
    return text;
}

// A square picture of size pixels on a transparent ground, painted in a square of design units.
QImage squareImage(int size, double design, const std::function<void(QPainter&)>& paint)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / design, size / design);
    paint(painter);
    painter.end();
    return image;
}

} // namespace

QVector<Shape> treeShapes()
{
    const QColor outline("#0b2817");
    return {
        [] {
            Shape trunk;
            trunk.kind = Shape::Kind::RoundedRect;
            trunk.rect = QRectF(116, 198, 24, 30);
            trunk.radius = 3;
            trunk.fill = QColor("#6b4226");
            return trunk;
        }(),
        polygon({{128, 112}, {216, 206}, {40, 206}}, QColor("#1f5e3b"), outline, 3),
        polygon({{128, 78}, {198, 160}, {58, 160}}, QColor("#25704a"), outline, 3),
        polygon({{128, 48}, {178, 114}, {78, 114}}, QColor("#2e8456"), outline, 3),
        polygon(star({128, 44}, 22, 9), QColor("#f2c14e"), QColor("#9c7413"), 2),
        circle({102, 140}, 7, QColor("#c0392b")),
        circle({152, 128}, 6, QColor("#f2c14e")),
        circle({88, 188}, 7, QColor("#f2c14e")),
        circle({164, 180}, 7, QColor("#c0392b")),
        circle({128, 168}, 6, QColor("#e7ecf5")),
        circle({124, 96}, 5, QColor("#c0392b")),
    };
}

QVector<Shape> iconShapes()
{
    Shape tile;
    tile.kind = Shape::Kind::RoundedRect;
    tile.rect = QRectF(8, 8, 240, 240);
    tile.radius = 48;
    tile.fill = kNightTop;
    tile.fillBottom = kNightBottom;

    QVector<Shape> shapes{tile};
    shapes += treeShapes();
    const QPointF flakes[] = {{42, 58}, {66, 96}, {212, 62}, {204, 112}, {38, 150}, {224, 164},
                              {74, 30}, {186, 30}, {48, 212}, {214, 222}};
    for (const QPointF& p : flakes)
        shapes.append(circle(p, 4, withAlpha(kSnow, 0.9)));
    return shapes;
}

void paintShapes(QPainter& painter, const QVector<Shape>& shapes)
{
    for (const Shape& s : shapes) {
        if (s.fillBottom.isValid()) {
            QLinearGradient gradient(0, s.rect.top(), 0, s.rect.bottom());
            gradient.setColorAt(0, s.fill);
            gradient.setColorAt(1, s.fillBottom);
            painter.setBrush(gradient);
        } else {
            painter.setBrush(s.fill);
        }
        if (s.stroke.isValid())
            painter.setPen(QPen(s.stroke, s.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else
            painter.setPen(Qt::NoPen);
        switch (s.kind) {
        case Shape::Kind::RoundedRect:
            painter.drawRoundedRect(s.rect, s.radius, s.radius);
            break;
        case Shape::Kind::Polygon:
            painter.drawPolygon(s.points.constData(), int(s.points.size()));
            break;
        case Shape::Kind::Circle:
            painter.drawEllipse(s.centre, s.radius, s.radius);
            break;
        }
    }
}

QString svgDocument(const QVector<Shape>& shapes, int size)
{
    QString defs;
    QString body;
    int gradients = 0;
    for (const Shape& s : shapes) {
        QString fill = svgPaint(QStringLiteral("fill"), s.fill);
        if (s.fillBottom.isValid()) {
            const QString id = QStringLiteral("shade%1").arg(++gradients);
            defs += QStringLiteral("    <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" "
                                   "x1=\"0\" y1=\"%2\" x2=\"0\" y2=\"%3\">\n"
                                   "      <stop offset=\"0\" stop-color=\"%4\"/>\n"
                                   "      <stop offset=\"1\" stop-color=\"%5\"/>\n"
                                   "    </linearGradient>\n")
                        .arg(id)
                        .arg(s.rect.top())
                        .arg(s.rect.bottom())
                        .arg(svgColour(s.fill), svgColour(s.fillBottom));
            fill = QStringLiteral(" fill=\"url(#%1)\"").arg(id);
        }
        QString stroke;
        if (s.stroke.isValid())
            stroke = svgPaint(QStringLiteral("stroke"), s.stroke)
                     + QStringLiteral(" stroke-width=\"%1\" stroke-linejoin=\"round\"").arg(s.strokeWidth);
        switch (s.kind) {
        case Shape::Kind::RoundedRect:
            body += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"%6%7/>\n")
                        .arg(s.rect.x())
                        .arg(s.rect.y())
                        .arg(s.rect.width())
                        .arg(s.rect.height())
                        .arg(s.radius)
                        .arg(fill, stroke);
            break;
        case Shape::Kind::Polygon: {
            QStringList points;
            for (const QPointF& p : s.points)
                points << QStringLiteral("%1,%2").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1);
            body += QStringLiteral("  <polygon points=\"%1\"%2%3/>\n").arg(points.join(' '), fill, stroke);
            break;
        }
        case Shape::Kind::Circle:
            body += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\"%4%5/>\n")
                        .arg(s.centre.x())
                        .arg(s.centre.y())
                        .arg(s.radius)
                        .arg(fill, stroke);
            break;
        }
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!-- Quorvel's program icon; written by resources/tools/artwork. -->\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 256 256\">\n"
                          "  <defs>\n%2  </defs>\n%3</svg>\n")
        .arg(size)
        .arg(defs, body);
}

QImage iconImage(int size)
{
    return squareImage(size, 256, [](QPainter& painter) { paintShapes(painter, iconShapes()); });
}

QImage splashImage()
{
    const QSize size(480, 300);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, kNightBottom);
    sky.setColorAt(1, kNightTop.lighter(125));
    painter.fillRect(image.rect(), sky);

    // A pale moon behind the tree.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(246, 241, 216, 60));
    painter.drawEllipse(QPointF(430, 58), 34, 34);
    painter.setBrush(QColor("#f6f1d8"));
    painter.drawEllipse(QPointF(430, 58), 24, 24);

    // Snow drifts.
    painter.setBrush(QColor("#dfe8f3"));
    painter.drawEllipse(QPointF(120, 338), 280, 92);
    painter.setBrush(kSnow);
    painter.drawEllipse(QPointF(400, 330), 230, 82);

    painter.save();
    painter.translate(355, 265);
    painter.scale(0.9, 0.9);
    painter.translate(-128, -228);
    paintShapes(painter, treeShapes());
    painter.restore();

    QFont title(QStringLiteral("Liberation Serif"));
    title.setPixelSize(58);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawText(QPointF(38, 124), QStringLiteral("Quorvel"));
    painter.setPen(Qt::white);
    painter.drawText(QPointF(36, 122), QStringLiteral("Quorvel"));
    const QRectF titleBox = QRectF(30, 60, 250, 120);

    QFont subtitle(QStringLiteral("Liberation Sans"));
    subtitle.setPixelSize(18);
    painter.setFont(subtitle);
    painter.setPen(QColor("#dbe6f5"));
    painter.drawText(QPointF(40, 154), QStringLiteral("Christmas gift list"));

    // The same snowfall every time the picture is made.
    QRandomGenerator random(2013);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 110; ++i) {
        const QPointF p(random.bounded(size.width()), random.bounded(size.height() - 40));
        if (titleBox.contains(p))
            continue;
        const qreal radius = 0.8 + random.bounded(2.2);
        painter.setBrush(QColor(255, 255, 255, 110 + random.bounded(140)));
        painter.drawEllipse(p, radius, radius);
    }
    return image;
}

QImage tickImage(int size)
{
    return squareImage(size, 12, [](QPainter& painter) {
        painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF tick[] = {{2.5, 6.5}, {5.0, 9.0}, {9.5, 3.0}};
        painter.drawPolyline(tick, 3);
    });
}

} // namespace artwork
