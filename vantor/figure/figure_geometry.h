#pragma once
#include "vantor/model/figure_record.h"

#include <QPoint>

#include <array>
#include <optional>
#include <vector>

// A figure on the 256 x 256 plane: 12 points through which four cubic Béziers (1-2-3-4, 4-5-6-7,
// 7-8-9-10, 10-11-12-1) draw a closed curve, and the centre that zoom and rotation turn about.
// Coordinates are whole pixels; every step truncates as the controller's own figures were made.
namespace figure_geometry {

inline constexpr int kPoints = 12;
inline constexpr int kPlaneMax = 255;
inline constexpr int kMinSamples = 10;
inline constexpr int kMaxSamples = 39;
inline constexpr int kDefaultSamples = 13;
inline constexpr double kZoomIn = 1.05;
inline constexpr double kZoomOut = 0.95;
inline constexpr int kMinAngle = 1;
inline constexpr int kMaxAngle = 359;
// How near (in x and in y) a press must be to pick a point.
inline constexpr int kPickDistance = 3;

using Points = FigurePoints;

// "重置".
Points defaultPoints();

// Where the lines 1-7 and 4-10 cross, truncated; (0, 0) when they are parallel.
QPoint centreOf(const Points& points);

// The point a press at `pos` picks (0-based), anchors first; none when no point is near.
std::optional<int> pickAt(const Points& points, QPoint pos);

// The entry of the angle edit, held within 1..359.
int clampAngle(int degrees);

// True when every coordinate lies on the plane (0..255): only then may a figure be saved.
bool onPlane(const Points& points);

// The sampled curve: 4 * n points, n per segment at t = k / n, rounded half away from zero;
// the first is point 1.
std::vector<QPoint> samples(const Points& points, int n);

// The figure being edited: the points and the centre they turn about.
class Shape {
public:
    Shape() { reset(); }
    explicit Shape(const Points& points) { setPoints(points); }

    const Points& points() const { return points_; }
    QPoint centre() const { return centre_; }

    void reset() { setPoints(defaultPoints()); }
    // New points (an answer, a reset): the centre follows them.
    void setPoints(const Points& points);
    // One point dragged to `pos`; the centre is found again.
    void movePoint(int index, QPoint pos);
    // The whole figure dragged; the centre goes along.
    void moveBy(QPoint delta);
    // centre + factor * (p - centre), truncated.
    void zoom(double factor);
    // Every point turned about the centre by `degrees` (clamped to 1..359), truncated.
    void rotate(int degrees);

private:
    Points points_;
    QPoint centre_;
};

}  // namespace figure_geometry
