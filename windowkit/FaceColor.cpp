#include "FaceColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QWidget>

namespace quorvel {

namespace {

void setBackColor(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    // Buttons such as check boxes fill with their own role, the others with the window's.
    palette.setColor(widget.backgroundRole(), color);
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

bool takesFaceColor(const QWidget& control, bool pictureBoxes)
{
    if (qobject_cast<const QRadioButton*>(&control) || qobject_cast<const QCheckBox*>(&control)
        || qobject_cast<const QGroupBox*>(&control) || qobject_cast<const QLabel*>(&control))
        return true;
    return pictureBoxes && control.property(kPictureBoxProperty).toBool();
}

} // namespace

QColor FaceColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void PaintControlsFaceColor(QWidget& window, bool pictureBoxes)
{
    const QColor face = FaceColor();
    setBackColor(window, face);
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (takesFaceColor(*control, pictureBoxes))
            setBackColor(*control, face);
    }
}

void ApplyFaceColor(QWidget& window)
{
    PaintControlsFaceColor(window, false);
}

} // namespace quorvel
