/*
 * Draws a closed curve with its numbered points and lets the mouse reshape it. The points live in
 * a plane that starts one pixel inside the widget: painting shifts by that pixel, and the mouse
 * handlers take it off through toPlane. A press chooses between dragging one point and the whole
 * figure, moves apply the drag straight to the caller's shape, and the release ends it.
 */
#include "vantor/figure/dlg_page_show_graph.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// Points 0, 3, 6 and 9 are where the curve's pieces meet, with the first set apart in blue; the
// others are control points.
QColor markerColour(int index)
{
    if (index == 0)
        return QColor(0, 0, 255);
    if (index % 3 == 0)
        return QColor(255, 0, 255);
    return QColor(0, 0, 100);
}
}  // namespace

CDlgPageShowGraph::CDlgPageShowGraph(figure_geometry::Shape& shape, bool gradient, QWidget* parent)
    : QWidget(parent), shape_(shape), gradient_(gradient)
{
    setFixedSize(kSize, kSize);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // on hover.
    setMouseTracking(true);
    // Every pixel is painted: nothing beneath needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CDlgPageShowGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, kSize - 1, kSize - 1);
    const QRect plane(1, 1, kSize - 2, kSize - 2);
    if (gradient_) {
        // The colours a gradient figure runs through, left to right.
        QLinearGradient hues(plane.topLeft(), plane.topRight());
        // The seventh stop wraps from 360 to hue 0, as 360 is not a valid hue, so both ends are
        // red.
        for (int i = 0; i <= 6; ++i)
            hues.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 200, 255));
        painter.fillRect(plane, hues);
    } else {
        painter.fillRect(plane, Qt::white);
    }
    painter.translate(1, 1);
    painter.drawLine(0, 127, 255, 127);
    painter.drawLine(127, 0, 127, 255);

    const figure_geometry::Points& p = shape_.points();
    QPainterPath curve(p[0]);
    // The last piece uses points 9, 10, 11 and then 12 % 12 = 0, which closes the curve.
    for (int segment = 0; segment < 4; ++segment)
        curve.cubicTo(p[size_t(3 * segment + 1)], p[size_t(3 * segment + 2)], p[size_t((3 * segment + 3) % 12)]);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawPath(curve);

    for (int i = 0; i < figure_geometry::kPoints; ++i) {
        const QColor colour = markerColour(i);
        const QPoint at = p[size_t(i)];
        painter.fillRect(at.x() - kMarker / 2, at.y() - kMarker / 2, kMarker, kMarker, colour);
        painter.setPen(colour);
        painter.drawText(at + QPoint(kMarker / 2 + 2, kMarker / 2), QString::number(i + 1));
    }
}

void CDlgPageShowGraph::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = toPlane(event->position().toPoint());
    draggedPoint_ = figure_geometry::pickAt(shape_.points(), at);
    // Asks whether a point was picked, not which one, so index 0 is dragged like the rest.
    draggingFigure_ = !draggedPoint_;
    last_ = at;
    setCursor(Qt::PointingHandCursor);
}

void CDlgPageShowGraph::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = toPlane(event->position().toPoint());
    if (draggedPoint_) {
        shape_.movePoint(*draggedPoint_, at);
    } else if (draggingFigure_) {
        shape_.moveBy(at - last_);
    } else {
        setCursor(figure_geometry::pickAt(shape_.points(), at) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    // moveBy takes the step since the previous event; an older position kept here would apply the
    // same movement again.
    last_ = at;
    update();
    emit shapeChanged();
}

void CDlgPageShowGraph::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    draggedPoint_.reset();
    draggingFigure_ = false;
    unsetCursor();
}
