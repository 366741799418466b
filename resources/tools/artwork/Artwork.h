#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

// The program's pictures (icon and start-up picture), drawn from one list of simple shapes so
// the scalable icon and its bitmaps are the same drawing.
namespace artwork {

struct Shape {
    enum class Kind { RoundedRect, Polygon, Circle };
    Kind kind = Kind::Polygon;
    QVector<QPointF> points; // Polygon
    QRectF rect;             // RoundedRect
    qreal radius = 0;        // corner radius of a RoundedRect, radius of a Circle
    QPointF centre;          // Circle
    QColor fill;
    QColor fillBottom;       // when valid: a vertical gradient from fill (top) to this
    QColor stroke;           // when valid: outlined with strokeWidth
    qreal strokeWidth = 0;
};

// The icon on a 256 x 256 canvas: night-blue tile, fir tree with a star, ornaments, snow.
QVector<Shape> iconShapes();
// The tree and its star alone, standing with its trunk's foot at (128, 228) of the icon canvas.
QVector<Shape> treeShapes();

void paintShapes(QPainter& painter, const QVector<Shape>& shapes);
QString svgDocument(const QVector<Shape>& shapes, int size);

QImage iconImage(int size);
QImage splashImage();
// The tick mark of a checked check box in the skin, white on its filled box (12 x 12 at 1x).
QImage tickImage(int size);

} // namespace artwork
