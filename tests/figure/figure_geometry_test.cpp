/*
 * Checks the geometry behind the figure dialog with numbers worked out by hand: the centre, zoom,
 * rotation, dragging, picking, sampling and the limits for saving. A figure is twelve points
 * joined by four curve segments, with points 1, 4, 7 and 10 as anchors at indexes 0, 3, 6 and 9.
 * Shape keeps the points together with a centre, which zoom and rotation leave in place, moving an
 * anchor finds again and moving the whole figure carries along. Results are truncated to whole
 * numbers except for samples, which are rounded.
 */
#include "vantor/figure/figure_geometry.h"

#include <gtest/gtest.h>

using namespace figure_geometry;

namespace {

TEST(FigureGeometry, DefaultCentreIsWhereTheAnchorLinesCross)
{
    // Line 1-7 runs from (240,120) to (20,125); line 4-10 is x = 125: y = 122.6, truncated.
    EXPECT_EQ(centreOf(defaultPoints()), QPoint(125, 122));
}

TEST(FigureGeometry, ParallelAnchorLinesGiveTheOrigin)
{
    // Just points 1, 7, 4 and 10 enter the centre, so the others can keep their default places.
    Points points = defaultPoints();
    points[0] = QPoint(10, 10);   // 1
    points[6] = QPoint(10, 200);  // 7: vertical
    points[3] = QPoint(50, 10);   // 4
    points[9] = QPoint(50, 90);   // 10: vertical too
    EXPECT_EQ(centreOf(points), QPoint(0, 0));
}

TEST(FigureGeometry, ZoomScalesAboutTheCentreAndTruncates)
{
    struct Case { double factor; QPoint point1; QPoint point4; };
    // Point 4 lies 102 above the centre: 122 - 1.05 * 102 = 14.9 gives 14, and 122 - 0.95 * 102 =
    // 25.1 gives 25.
    const Case cases[] = {
        {kZoomIn, QPoint(245, 119), QPoint(125, 14)},   // 125 + 1.05 * 115 = 245.75; 122 - 2.1 = 119.9
        {kZoomOut, QPoint(234, 120), QPoint(125, 25)},  // 125 + 0.95 * 115 = 234.25; 122 - 1.9 = 120.1
    };
    for (const Case& c : cases) {
        // A new shape for each case, as factors applied to the same one would add up.
        Shape shape;
        shape.zoom(c.factor);
        EXPECT_EQ(shape.points()[0], c.point1) << c.factor;
        EXPECT_EQ(shape.points()[3], c.point4) << c.factor;
        EXPECT_EQ(shape.centre(), QPoint(125, 122)) << "zoom keeps the centre";
    }
}

TEST(FigureGeometry, RotationTurnsEveryPointAboutTheCentre)
{
    struct Case { int degrees; QPoint point1; QPoint point4; };
    // A quarter turn takes an offset (x, y) to (-y, x), so (0, -102) becomes (102, 0) and point 4
    // lands on (227, 122). At 359 degrees point 1 comes to about (239.95, 117.99), which truncates
    // to (239, 117).
    const Case cases[] = {
        // Point 1 is (115, -2) from the centre, point 4 (0, -102).
        {1, QPoint(240, 122), QPoint(126, 20)},
        {359, QPoint(239, 117), QPoint(123, 20)},
        {90, QPoint(127, 237), QPoint(227, 122)},
        {0, QPoint(240, 122), QPoint(126, 20)},     // held at 1
        {400, QPoint(239, 117), QPoint(123, 20)},   // held at 359
    };
    for (const Case& c : cases) {
        Shape shape;
        shape.rotate(c.degrees);
        EXPECT_EQ(shape.points()[0], c.point1) << c.degrees;
        EXPECT_EQ(shape.points()[3], c.point4) << c.degrees;
    }
}

TEST(FigureGeometry, AngleEntryIsHeldWithinOneTo359)
{
    // Angles are held at the ends and not wrapped round: -5 gives 1, not 355, and 360 gives 359.
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {180, 180}, {359, 359}, {360, 359}};
    for (auto [entered, held] : cases)
        EXPECT_EQ(clampAngle(entered), held) << entered;
}

TEST(FigureGeometry, SamplesFollowTheFourSegments)
{
    const std::vector<QPoint> s = samples(defaultPoints(), 10);
    ASSERT_EQ(s.size(), 40u);
    EXPECT_EQ(s[0], QPoint(240, 120)) << "the first sample is point 1";
    // t = 0.1 on 1-2-3-4: x = .729*240 + .243*200 + .027*170 + .001*125 = 228.275,
    // y = .729*120 + .243*100 + .027*70 + .001*20 = 113.69.
    EXPECT_EQ(s[1], QPoint(228, 114));
    // Within a segment t runs from 0 to 0.9, so its end is left to the next segment, whose first
    // sample is that same anchor. No anchor appears twice.
    EXPECT_EQ(s[10], QPoint(125, 20)) << "each segment starts at its anchor";
    EXPECT_EQ(s[20], QPoint(20, 125));
    EXPECT_EQ(s[30], QPoint(125, 240));
    // The count is per segment: 4 * 39 = 156.
    EXPECT_EQ(samples(defaultPoints(), 39).size(), 156u);
}

TEST(FigureGeometry, SamplesRoundHalfAwayFromZero)
{
    Points points{};
    points[3] = QPoint(4, -4);  // segment 1 runs from the origin to point 4
    // At t = 1/2 only point 4 counts, with weight 1/8: (0.5, -0.5).
    const std::vector<QPoint> s = samples(points, 2);
    // Plain truncation would give (0, 0) here, and rounding halves upwards would give (1, 0).
    EXPECT_EQ(s[1], QPoint(1, -1));
}

TEST(FigureGeometry, PressPicksAnchorsBeforeControlPoints)
{
    Points points = defaultPoints();
    points[1] = QPoint(126, 21);  // point 2 next to point 4
    // The press is 1 pixel from point 2 and 2 pixels from point 4, so order decides and not
    // distance. The result is an index: 3 means point 4.
    EXPECT_EQ(pickAt(points, QPoint(127, 22)), 3) << "point 4 is tested before point 2";
    EXPECT_EQ(pickAt(points, QPoint(243, 117)), 0) << "3 pixels away in x and y still picks";
    EXPECT_EQ(pickAt(points, QPoint(244, 120)), std::nullopt) << "4 pixels away does not";
    EXPECT_EQ(pickAt(points, QPoint(180, 183)), 11);
}

TEST(FigureGeometry, DraggingOnePointFindsTheCentreAgain)
{
    Shape shape;
    shape.movePoint(6, QPoint(20, 123));  // point 7 onto the horizontal through point 1 less 3
    // Line 1-7 from (240,120) to (20,123) at x = 125: 120 + 115 * 3 / 220 = 121.57.
    EXPECT_EQ(shape.centre(), QPoint(125, 121));
    EXPECT_EQ(shape.points()[6], QPoint(20, 123));
}

TEST(FigureGeometry, DraggingTheFigureCarriesTheCentre)
{
    Shape shape;
    shape.moveBy(QPoint(-30, 5));
    EXPECT_EQ(shape.points()[0], QPoint(210, 125));
    EXPECT_EQ(shape.points()[11], QPoint(150, 185));
    EXPECT_EQ(shape.centre(), QPoint(95, 127));
    // Point 1 is still (115, -2) from the centre: 95 + 120.75 = 215.75 and 127 - 2.1 = 124.9, both
    // truncated.
    shape.zoom(kZoomIn);
    EXPECT_EQ(shape.points()[0], QPoint(215, 124)) << "zoom turns about the moved centre";
}

TEST(FigureGeometry, OnlyFiguresOnThePlaneMayBeSaved)
{
    // Each coordinate travels as one byte in the figure frame, hence 0 to 255 with both ends
    // allowed.
    struct Case { QPoint point; bool ok; };
    const Case cases[] = {{QPoint(0, 0), true},   {QPoint(255, 255), true}, {QPoint(125, -4), false},
                          {QPoint(-1, 10), false}, {QPoint(256, 10), false}, {QPoint(10, 256), false}};
    for (const Case& c : cases) {
        Shape shape;
        // Index 4 is point 5, a control point, so the limit covers more than the anchors.
        shape.movePoint(4, c.point);
        EXPECT_EQ(onPlane(shape.points()), c.ok) << c.point.x() << "," << c.point.y();
    }
}

TEST(FigureGeometry, ResetBringsBackTheDefault)
{
    Shape shape;
    shape.rotate(45);
    shape.moveBy(QPoint(3, 3));
    // The centre has to come back as well: the move had carried it to (128, 125).
    shape.reset();
    EXPECT_EQ(shape.points(), defaultPoints());
    EXPECT_EQ(shape.centre(), QPoint(125, 122));
}

}  // namespace
