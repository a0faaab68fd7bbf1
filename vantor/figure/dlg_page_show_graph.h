#pragma once
#include "vantor/figure/figure_geometry.h"

#include <QWidget>

#include <optional>

// The figure's drawing canvas: the 256 x 256 plane inside a one-pixel frame. A press near a
// point drags that point, a press elsewhere drags the whole figure.
class CDlgPageShowGraph : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 258;
    static constexpr int kMarker = 6;

    CDlgPageShowGraph(figure_geometry::Shape& shape, bool gradient, QWidget* parent = nullptr);

    // Plane coordinates of a canvas position and back.
    static QPoint toPlane(QPoint canvas) { return canvas - QPoint(1, 1); }
    static QPoint toCanvas(QPoint plane) { return plane + QPoint(1, 1); }

signals:
    // A drag moved the figure.
    void shapeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    figure_geometry::Shape& shape_;
    bool gradient_;
    std::optional<int> draggedPoint_;
    bool draggingFigure_ = false;
    QPoint last_;
};
