/*
 * Holds the arithmetic of a figure: its centre, hit testing, curve sampling and the edits that
 * move, zoom and turn it. Shape keeps the points and the centre together, and setPoints and
 * movePoint find the centre again through centreOf, while moveBy shifts it and zoom and rotate
 * leave it fixed. Edits may carry points off the plane; onPlane only reports that and corrects
 * nothing.
 */
#include "vantor/figure/figure_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace figure_geometry {

Points defaultPoints()
{
    return {QPoint(240, 120), QPoint(200, 100), QPoint(170, 70),  QPoint(125, 20),
            QPoint(100, 50),  QPoint(70, 100),  QPoint(20, 125),  QPoint(50, 150),
            QPoint(100, 190), QPoint(125, 240), QPoint(140, 220), QPoint(180, 180)};
}

QPoint centreOf(const Points& points)
{
    // Line a through points 1 and 7, line b through points 4 and 10, each as p + s * d.
    const double ax = points[0].x(), ay = points[0].y();
    const double adx = points[6].x() - ax, ady = points[6].y() - ay;
    const double bx = points[3].x(), by = points[3].y();
    const double bdx = points[9].x() - bx, bdy = points[9].y() - by;
    // Zero for parallel lines and also when either line's two points coincide, so the division
    // below is never by zero.
    const double cross = adx * bdy - ady * bdx;
    if (cross == 0.0)
        return QPoint(0, 0);
    // With the default points the cross product is -48400 and s about 0.523, which puts the
    // crossing at x 125, y 122.6; y is then truncated to 122.
    const double s = ((bx - ax) * bdy - (by - ay) * bdx) / cross;
    return QPoint(int(ax + s * adx), int(ay + s * ady));
}

std::optional<int> pickAt(const Points& points, QPoint pos)
{
    // Where a handle lies on an anchor the anchor wins, because indices 0, 3, 6 and 9 are tried
    // first.
    static constexpr std::array<int, kPoints> kOrder = {0, 3, 6, 9, 1, 2, 4, 5, 7, 8, 10, 11};
    for (int index : kOrder) {
        const QPoint d = points[size_t(index)] - pos;
        if (std::abs(d.x()) <= kPickDistance && std::abs(d.y()) <= kPickDistance)
            return index;
    }
    return std::nullopt;
}

int clampAngle(int degrees)
{
    return std::clamp(degrees, kMinAngle, kMaxAngle);
}

bool onPlane(const Points& points)
{
    return std::all_of(points.begin(), points.end(), [](QPoint p) {
        return p.x() >= 0 && p.x() <= kPlaneMax && p.y() >= 0 && p.y() <= kPlaneMax;
    });
}

std::vector<QPoint> samples(const Points& points, int n)
{
    std::vector<QPoint> out;
    if (n <= 0)
        return out;
    out.reserve(size_t(4 * n));
    for (int segment = 0; segment < 4; ++segment) {
        const QPoint p0 = points[size_t(3 * segment)];
        const QPoint p1 = points[size_t(3 * segment + 1)];
        const QPoint p2 = points[size_t(3 * segment + 2)];
        // The modulo closes the curve: segment 3 starts at index 9 and ends at 12 % 12 = 0.
        const QPoint p3 = points[size_t((3 * segment + 3) % kPoints)];
        for (int k = 0; k < n; ++k) {
            // t stops at (n - 1) / n, since a segment's end is the next one's first sample. With n
            // = 13 this gives 52 samples without a doubled joint.
            const double t = double(k) / n;
            const double u = 1.0 - t;
            const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            const double x = w0 * p0.x() + w1 * p1.x() + w2 * p2.x() + w3 * p3.x();
            const double y = w0 * p0.y() + w1 * p1.y() + w2 * p2.y() + w3 * p3.y();
            out.emplace_back(int(std::lround(x)), int(std::lround(y)));
        }
    }
    return out;
}

void Shape::setPoints(const Points& points)
{
    points_ = points;
    centre_ = centreOf(points_);
}

void Shape::movePoint(int index, QPoint pos)
{
    if (index < 0 || index >= kPoints)
        return;
    points_[size_t(index)] = pos;
    centre_ = centreOf(points_);
}

void Shape::moveBy(QPoint delta)
{
    for (QPoint& p : points_)
        p += delta;
    // Shifted rather than found again, so truncation cannot move the centre against the points.
    centre_ += delta;
}

void Shape::zoom(double factor)
{
    // Truncation adds up over repeated zooms: about centre 125, x 240 becomes 245 at 1.05, and
    // 0.95 then gives 239, not 240.
    for (QPoint& p : points_)
        p = QPoint(int(centre_.x() + factor * (p.x() - centre_.x())),
                   int(centre_.y() + factor * (p.y() - centre_.y())));
}

void Shape::rotate(int degrees)
{
    // The clamp means that 0 still turns the figure by 1 degree.
    const double turn = clampAngle(degrees) * std::numbers::pi / 180.0;
    for (QPoint& p : points_) {
        const double dx = p.x() - centre_.x();
        const double dy = p.y() - centre_.y();
        const double radius = std::sqrt(dx * dx + dy * dy);
        const double angle = std::atan2(dy, dx) + turn;
        p = QPoint(int(centre_.x() + radius * std::cos(angle)), int(centre_.y() + radius * std::sin(angle)));
    }
}

}  // namespace figure_geometry
