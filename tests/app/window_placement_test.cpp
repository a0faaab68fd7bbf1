#include "vantor/app/window_placement.h"

#include <gtest/gtest.h>

using window_placement::Geometry;

struct PlacementCase {
    int desktopWidth, desktopHeight;
    Geometry expected;
};

class MainWindowPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(MainWindowPlacement, FollowsTheDesktopWidthRule)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(window_placement::mainWindowGeometry(c.desktopWidth, c.desktopHeight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowPlacement, ::testing::Values(
    // Narrower than 2000: 1024 x 730, centred by that size.
    PlacementCase{1280, 900, {128, 85, 1024, 730}},
    PlacementCase{1920, 1080, {448, 175, 1024, 730}},
    PlacementCase{1366, 768, {171, 19, 1024, 730}},
    // Odd sizes use integer division.
    PlacementCase{1999, 1111, {487, 190, 1024, 730}},
    // 2000 is already wide.
    PlacementCase{2000, 1000, {200, 100, 1600, 800}},
    PlacementCase{2560, 1440, {256, 144, 2048, 1152}},
    // Values are truncated, not rounded.
    PlacementCase{2555, 1437, {255, 143, 2044, 1149}},
    // A desktop smaller than the window: the title bar stays reachable at the top left.
    PlacementCase{1024, 700, {0, 0, 1024, 730}},
    PlacementCase{800, 600, {0, 0, 1024, 730}}));

struct ScaleCase {
    int screenHeight;
    double factor;
};

class FontScaleFactor : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(FontScaleFactor, GrowsHalfAStepPer900PixelsAbove900)
{
    EXPECT_DOUBLE_EQ(window_placement::fontScaleFactor(GetParam().screenHeight), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Cases, FontScaleFactor, ::testing::Values(
    ScaleCase{0, 1.0}, ScaleCase{768, 1.0}, ScaleCase{900, 1.0}, ScaleCase{901, 1.0 + 1.0 / 1800.0},
    ScaleCase{1080, 1.1}, ScaleCase{1440, 1.3}, ScaleCase{1800, 1.5}, ScaleCase{2160, 1.7}));
