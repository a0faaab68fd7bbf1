/*
 * Pins the drag, hit-test and ruler arithmetic of the time line to numbers worked out by hand,
 * without a window or widgets. Rows are built from plain (start, end) pairs in seconds, passed
 * through one function from drag_rules, and turned back into pairs for comparison. The pointer
 * tests cover the step before that, from pixels to whole seconds, and the hit tests decide which
 * edge or block a pixel belongs to. The ruler tests check tick sizes, label spacing and the split
 * of a scroll offset into seconds and milliseconds. Most checks are tables of cases, while the
 * sweeps walk pixel by pixel to catch gaps between the listed values.
 */
#include "vantor/timeline/drag_rules.h"
#include "vantor/timeline/ruler_ticks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

using namespace drag_rules;

namespace {

using Span = std::pair<int, int>;

// Blocks are filled from index 0 and count grows with them. There is no check against the size of
// the blocks array, so a case must not list more spans than a row can hold. The position field
// keeps its default, which is why the segment test builds its row by hand.
TimeLineRow row(RowKind kind, std::vector<Span> spans)
{
    TimeLineRow r;
    r.kind = kind;
    for (const Span& s : spans) {
        r.blocks[size_t(r.count)].start = s.first;
        r.blocks[size_t(r.count)].end = s.second;
        ++r.count;
    }
    return r;
}

// Only the first count blocks are read, so leftovers in unused slots and the position field do not
// affect a comparison.
std::vector<Span> spans(const TimeLineRow& r)
{
    std::vector<Span> out;
    for (int i = 0; i < r.count; ++i)
        out.emplace_back(r.blocks[size_t(i)].start, r.blocks[size_t(i)].end);
    return out;
}

enum class Gesture { StartEdge, EndEdge, Whole, SliceEnd };

struct DragCase {
    const char* name;
    Gesture gesture;
    std::vector<Span> before;
    int block;  // 0-based
    int seconds;
    std::vector<Span> after;
};

class GroupRowDrag : public ::testing::TestWithParam<DragCase> {};

// The whole row is compared, not just the dragged block, so a drag that wrongly shifts a neighbour
// fails too.
TEST_P(GroupRowDrag, FollowsTheConstraintRules)
{
    const DragCase& c = GetParam();
    const bool slices = c.gesture == Gesture::SliceEnd;
    // Slices are tried on a sound row and the other three gestures on an effect group row.
    const TimeLineRow r = row(slices ? RowKind::SoundMaster : RowKind::EffectGroup, c.before);
    TimeLineRow moved;
    switch (c.gesture) {
    // Example: the third of 0-10, 5-20, 15-30 dragged by -10 would start at 5, but is held at 11,
    // one second after the end of the block two before it.
    case Gesture::StartEdge: moved = dragStartEdge(r, c.block, c.seconds); break;
    // Example: with 0-10, 8-30, 50-60, moving the first end by 40 asks for 50 and gets 29, one
    // before the next block's end. If the block after next starts at 20, that start is the tighter
    // limit and the end stops at 19.
    case Gesture::EndEdge: moved = dragEndEdge(r, c.block, c.seconds); break;
    // Later blocks move along, so the last one limits the drag: with 0-10 and 1980-1990, a move by
    // 50 shrinks to 10. To the left, 60-70 behind 10-50 may overlap it but must end after it, so
    // -60 gives 41-51. When no place satisfies both limits, the row stays as it was.
    case Gesture::Whole: moved = moveBlock(r, c.block, c.seconds); break;
    // Later slices keep their lengths and stay joined on, so 0-10, 10-1990 dragged by 40 gains
    // only 10 seconds before the last slice reaches 2000.
    case Gesture::SliceEnd: moved = dragSliceEnd(r, c.block, c.seconds); break;
    }
    EXPECT_EQ(spans(moved), c.after);
}

// Worked by hand from the rules; B is block + 1.
INSTANTIATE_TEST_SUITE_P(Cases, GroupRowDrag, ::testing::Values(
    // End edge.
    DragCase{"EndFreeMove", Gesture::EndEdge, {{0, 10}, {20, 30}}, 0, 4, {{0, 14}, {20, 30}}},
    DragCase{"EndPastNextEndStopsOneBefore", Gesture::EndEdge, {{0, 10}, {8, 30}, {50, 60}}, 0, 40, {{0, 29}, {8, 30}, {50, 60}}},
    DragCase{"EndPastAfterNextStartStopsOneBefore", Gesture::EndEdge, {{0, 10}, {5, 40}, {20, 60}}, 0, 40, {{0, 19}, {5, 40}, {20, 60}}},
    DragCase{"EndStaysOneAfterStart", Gesture::EndEdge, {{10, 20}}, 0, -30, {{10, 11}}},
    DragCase{"EndStaysOneAfterPreviousEnd", Gesture::EndEdge, {{0, 30}, {10, 40}}, 1, -20, {{0, 30}, {10, 31}}},
    DragCase{"EndNotBeyond2000", Gesture::EndEdge, {{1990, 1995}}, 0, 30, {{1990, 2000}}},
    DragCase{"EndMovesOverlappingNextOnly", Gesture::EndEdge, {{0, 10}, {10, 20}}, 0, 5, {{0, 15}, {10, 20}}},
    // Start edge.
    DragCase{"FirstStartStopsAtZero", Gesture::StartEdge, {{5, 20}}, 0, -10, {{0, 20}}},
    DragCase{"StartStaysOneBeforeEnd", Gesture::StartEdge, {{5, 20}}, 0, 30, {{19, 20}}},
    DragCase{"StartStaysOneAfterPreviousStart", Gesture::StartEdge, {{10, 20}, {15, 30}}, 1, -10, {{10, 20}, {11, 30}}},
    DragCase{"StartStaysOneAfterBlockBeforePreviousEnd", Gesture::StartEdge, {{0, 10}, {5, 20}, {15, 30}}, 2, -10, {{0, 10}, {5, 20}, {11, 30}}},
    DragCase{"StartStaysOneBeforeNextStart", Gesture::StartEdge, {{0, 30}, {20, 40}}, 0, 25, {{19, 30}, {20, 40}}},
    // Whole block.
    DragCase{"FirstBlockLeftStopsAtZero", Gesture::Whole, {{10, 20}, {30, 40}}, 0, -15, {{0, 10}, {20, 30}}},
    DragCase{"MovingMovesEveryLaterBlock", Gesture::Whole, {{0, 10}, {20, 30}, {40, 50}}, 1, 7, {{0, 10}, {27, 37}, {47, 57}}},
    DragCase{"LastBlockEndsAt2000", Gesture::Whole, {{0, 10}, {1980, 1990}}, 0, 50, {{10, 20}, {1990, 2000}}},
    DragCase{"NotBeforePreviousStart", Gesture::Whole, {{10, 50}, {60, 70}}, 1, -60, {{10, 50}, {41, 51}}},
    DragCase{"NotBeforePreviousEnd", Gesture::Whole, {{10, 50}, {60, 70}}, 1, -15, {{10, 50}, {45, 55}}},
    DragCase{"NotIntoBlockBeforePrevious", Gesture::Whole, {{0, 30}, {5, 20}, {40, 45}}, 2, -38, {{0, 30}, {5, 20}, {31, 36}}},
    DragCase{"CrowdedRowStays", Gesture::Whole, {{0, 2000}, {1995, 2000}}, 1, -5, {{0, 2000}, {1995, 2000}}},
    // Sound slices.
    DragCase{"SliceEndCarriesLaterSlices", Gesture::SliceEnd, {{0, 10}, {10, 20}, {20, 30}}, 0, 5, {{0, 15}, {15, 25}, {25, 35}}},
    DragCase{"SliceKeepsOneSecond", Gesture::SliceEnd, {{0, 10}, {10, 20}}, 1, -30, {{0, 10}, {10, 11}}},
    DragCase{"SlicesEndBy2000", Gesture::SliceEnd, {{0, 10}, {10, 1990}}, 0, 40, {{0, 20}, {20, 2000}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A segment's start and end give its length here, and position says where it plays, so the played
// end is position + (end - start). Each move begins again from the same r, so the three results do
// not build on each other.
TEST(SegmentDrag, KeepsTwoSecondsFromTheSegmentsBefore)
{
    TimeLineRow r;
    r.kind = RowKind::EffectMaster;
    r.count = 3;
    // start, end, position: played spans 0-20, 30-40, 60-65.
    r.blocks[0] = TimeBlock{100, 120, 0};
    r.blocks[1] = TimeBlock{0, 10, 30};
    r.blocks[2] = TimeBlock{5, 10, 60};
    // Left into segment 2's played span: its played end stops 2 s beyond segment 2's (40 + 2).
    TimeLineRow moved = moveSegment(r, 2, -30);
    // The request puts the segment at 30-35. Holding its played end at 42 with a length of 5 gives
    // position 37.
    EXPECT_EQ(moved.blocks[2].playedEnd(), 42);
    EXPECT_EQ(moved.blocks[2].position, 37);
    // Segment 2 cannot come within 1 s of segment 1's played end; segment 3 follows it.
    moved = moveSegment(r, 1, -25);
    // The request is position 5. The result 12 plays until 22, so the real shift is -18, and the
    // segment behind goes from 60 to 42 by the same amount.
    EXPECT_EQ(moved.blocks[1].position, 12);
    EXPECT_EQ(moved.blocks[2].position, 42);
    // The last played end stays within 2000 s.
    moved = moveSegment(r, 0, 5000);
    EXPECT_EQ(moved.blocks[2].playedEnd(), 2000);
    // The last segment ends at 65, which leaves 1935 seconds of room for the whole group.
    EXPECT_EQ(moved.blocks[0].position, 1935);
}

// No value means the pointer has not moved far enough for a whole second.
struct PointerCase {
    int pixels;
    int pixelsPerSecond;
    std::optional<int> seconds;
};

class PointerSteps : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerSteps, MoveToTheNearestWholeSecond)
{
    EXPECT_EQ(secondsMoved(100, 100 + GetParam().pixels, GetParam().pixelsPerSecond), GetParam().seconds);
}

// Halves round away from zero in both directions: at 20 pixels a second, 10 gives 1 and -10 gives
// -1, while 9 gives nothing.
INSTANTIATE_TEST_SUITE_P(Cases, PointerSteps, ::testing::Values(
    PointerCase{7, 5, 1}, PointerCase{10, 5, 2}, PointerCase{2, 5, std::nullopt}, PointerCase{3, 5, 1},
    PointerCase{-12, 5, -2}, PointerCase{-13, 5, -3}, PointerCase{0, 5, std::nullopt},
    PointerCase{1, 1, 1}, PointerCase{-7, 1, -7}, PointerCase{9, 20, std::nullopt}, PointerCase{10, 20, 1},
    PointerCase{-10, 20, -1}, PointerCase{29, 20, 1}, PointerCase{30, 20, 2}));

TEST(PointerSteps, AnEdgeFollowingThePointerStaysWithinHalfASecondOfIt)
{
    for (int pps : {1, 3, 5, 20}) {
        int anchor = 100;
        int moved = 0;
        // Slowly right, then back left past the start.
        std::vector<int> path;
        for (int x = 100; x <= 100 + 7 * pps; ++x)
            path.push_back(x);
        for (int x = 100 + 7 * pps; x >= 100 - 3 * pps; --x)
            path.push_back(x);
        for (int x : path) {
            // The sum is right only if takeSeconds advances anchor by the seconds it hands out.
            // With a fixed anchor each call would count the earlier distance again.
            if (const std::optional<int> s = takeSeconds(anchor, x, pps))
                moved += *s;
            // Both sides are doubled to keep half a second exact in integers when pps is odd.
            EXPECT_LE(std::abs(100 + moved * pps - x) * 2, pps) << "pps " << pps << " x " << x;
        }
        // The path ends exactly 3 * pps left of its start, so rounding errors gathered on the way
        // out and back would show here.
        EXPECT_EQ(moved, -3) << pps;
    }
}

struct HitCase {
    RowKind kind;
    int x;
    Hit hit;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsEdgesBeforeInsides)
{
    // Blocks 10-20 s (50-100 px) and 18-40 s (90-200 px).
    TimeLineRow r = row(GetParam().kind, {{10, 20}, {18, 40}});
    EXPECT_EQ(hitTest(r, GetParam().x, 5), GetParam().hit);
}

// At 5 pixels a second, pixel 46 is 4 from the edge at 50 and grabs it, while 45 is 5 away and
// misses. Pixel 95 is 5 from both 90 and 100, so it is inside both blocks and the later one wins.
// A sound row offers its end edge but not its start, and an Unset row offers neither.
INSTANTIATE_TEST_SUITE_P(Cases, HitTest, ::testing::Values(
    HitCase{RowKind::EffectGroup, 48, {0, HitPart::StartEdge}},
    HitCase{RowKind::EffectGroup, 46, {0, HitPart::StartEdge}},
    HitCase{RowKind::EffectGroup, 45, {-1, HitPart::None}},
    HitCase{RowKind::EffectGroup, 102, {0, HitPart::EndEdge}},
    HitCase{RowKind::EffectGroup, 91, {1, HitPart::StartEdge}},
    HitCase{RowKind::EffectGroup, 70, {0, HitPart::Inside}},
    HitCase{RowKind::EffectGroup, 95, {1, HitPart::Inside}},
    HitCase{RowKind::EffectGroup, 150, {1, HitPart::Inside}},
    HitCase{RowKind::SoundMaster, 50, {0, HitPart::Inside}},
    HitCase{RowKind::SoundMaster, 99, {0, HitPart::EndEdge}},
    HitCase{RowKind::Unset, 100, {1, HitPart::Inside}},
    HitCase{RowKind::EffectGroup, 10001, {-1, HitPart::None}}));

struct GrabCase {
    int pixelsPerSecond;
    std::vector<Span> blocks;
};

class GrabZone : public ::testing::TestWithParam<GrabCase> {};

// The zone is in screen pixels, so zooming out never shrinks it: every pixel within
// kEdgeGrabPixels of an edge grabs an edge, and one of the nearest.
TEST_P(GrabZone, EveryPixelNearAnEdgeGrabsTheNearestEdge)
{
    const GrabCase& c = GetParam();
    const TimeLineRow r = row(RowKind::EffectGroup, c.blocks);
    std::vector<int> edges;
    for (const Span& s : c.blocks)
        edges.insert(edges.end(), {s.first * c.pixelsPerSecond, s.second * c.pixelsPerSecond});
    for (int x = 0; x <= 100 * c.pixelsPerSecond; ++x) {
        // Larger than any distance in the sweep, which spans at most 2000 pixels.
        int nearest = 1 << 20;
        for (int e : edges)
            nearest = std::min(nearest, std::abs(x - e));
        const Hit hit = hitTest(r, x, c.pixelsPerSecond);
        if (nearest > time_line::kEdgeGrabPixels) {
            EXPECT_TRUE(hit.part == HitPart::Inside || hit.part == HitPart::None) << x;
            continue;
        }
        // ASSERT rather than EXPECT, because it leaves the test before a block of -1 could index
        // c.blocks.
        ASSERT_TRUE(hit.part == HitPart::StartEdge || hit.part == HitPart::EndEdge) << x;
        const Span& s = c.blocks[size_t(hit.block)];
        const int at = (hit.part == HitPart::StartEdge ? s.first : s.second) * c.pixelsPerSecond;
        // Compares distances instead of naming an edge, so either of two equally near edges
        // passes.
        EXPECT_EQ(std::abs(x - at), nearest) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GrabZone, ::testing::Values(
    GrabCase{1, {{10, 11}, {11, 12}, {12, 13}}}, GrabCase{2, {{10, 11}, {11, 12}}}, GrabCase{5, {{10, 11}, {11, 12}}},
    GrabCase{20, {{10, 11}, {11, 12}}}, GrabCase{1, {{10, 20}, {12, 22}}}, GrabCase{3, {{0, 1}, {1, 30}, {29, 31}}}));

TEST(GrabZone, AnEdgeOnItsOwnIsNinePixelsWideAtEveryZoom)
{
    for (int pps : {1, 2, 3, 5, 8, 12, 20}) {
        // The edges are at least 50 pixels apart and the start is at least 10 from pixel 0, so
        // nothing cuts into the zone being counted.
        const TimeLineRow r = row(RowKind::EffectGroup, {{10, 60}});
        int pixels = 0;
        for (int x = 0; x <= 100 * pps; ++x)
            pixels += hitTest(r, x, pps) == Hit{0, HitPart::StartEdge};
        EXPECT_EQ(pixels, 2 * time_line::kEdgeGrabPixels + 1) << pps;
        // A one-second block zoomed right out still leaves both its edges 4 pixels or more.
        const TimeLineRow tiny = row(RowKind::EffectGroup, {{10, 11}});
        int starts = 0;
        int ends = 0;
        for (int x = 0; x <= 100 * pps; ++x) {
            starts += hitTest(tiny, x, pps) == Hit{0, HitPart::StartEdge};
            ends += hitTest(tiny, x, pps) == Hit{0, HitPart::EndEdge};
        }
        // At 1 pixel a second the edges are neighbouring pixels, 10 and 11, and nearest-edge
        // sharing gives 6-10 to the start and 11-15 to the end.
        EXPECT_GE(starts, 4) << pps;
        EXPECT_GE(ends, 4) << pps;
    }
}

TEST(GrabZone, APointerBetweenTwoEdgesTakesTheNearestThenTheBlockOnItsSide)
{
    // 1 px a second: block 2 starts where block 1 ends.
    const TimeLineRow r = row(RowKind::EffectGroup, {{10, 14}, {14, 20}});
    EXPECT_EQ(hitTest(r, 11, 1), (Hit{0, HitPart::StartEdge}));
    EXPECT_EQ(hitTest(r, 13, 1), (Hit{0, HitPart::EndEdge}));    // inside block 1: its end
    EXPECT_EQ(hitTest(r, 14, 1), (Hit{1, HitPart::StartEdge}));  // on the shared edge: the later block
    EXPECT_EQ(hitTest(r, 15, 1), (Hit{1, HitPart::StartEdge}));
}

struct TickCase {
    int second;
    ruler_ticks::TickSize size;
    QString label;
};

class RulerTicks : public ::testing::TestWithParam<TickCase> {};

// At 5 pixels a second with labels every 10 s: every label is the whole number of seconds.
TEST_P(RulerTicks, LabelsAreWholeNumbers)
{
    const ruler_ticks::Tick tick = ruler_ticks::tickAt(GetParam().second, ruler_ticks::Spacing{1, 10});
    EXPECT_EQ(tick.size, GetParam().size);
    EXPECT_EQ(tick.label, GetParam().label);
}

using ruler_ticks::TickSize;
// Multiples of 100 get a long tick, other multiples of 10 a medium one. 1005 falls between labels,
// so it is short and its text is empty.
INSTANTIATE_TEST_SUITE_P(Cases, RulerTicks, ::testing::Values(
    TickCase{100, TickSize::Long, "100"}, TickCase{0, TickSize::Long, "0"}, TickCase{110, TickSize::Medium, "110"},
    TickCase{1000, TickSize::Long, "1000"}, TickCase{1990, TickSize::Medium, "1990"},
    TickCase{1005, TickSize::Short, ""}));

// With labels every 2 seconds, 6 is labelled without being a multiple of 10, and must not drop to
// a short tick.
TEST(RulerTicks, ALabelOffTheTensStillGetsATickItCanBeRead)
{
    const ruler_ticks::Tick tick = ruler_ticks::tickAt(6, ruler_ticks::Spacing{1, 2});
    EXPECT_EQ(tick.size, TickSize::Medium);
    EXPECT_EQ(tick.label, QStringLiteral("6"));
}

struct SpacingCase {
    int pixelsPerSecond;
    int labelWidth;
    ruler_ticks::Spacing spacing;
};

class RulerSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(RulerSpacing, LabelsFitBetweenTheirNeighboursAndSitOnTicks)
{
    const SpacingCase& c = GetParam();
    const ruler_ticks::Spacing s = ruler_ticks::spacingFor(c.pixelsPerSecond, c.labelWidth);
    EXPECT_EQ(s, c.spacing);
    EXPECT_GE(s.labelSeconds * c.pixelsPerSecond, c.labelWidth + ruler_ticks::kLabelGapPixels);
    EXPECT_GE(s.tickSeconds * c.pixelsPerSecond, ruler_ticks::kMinTickPixels);
    // Without this a label could stand at a second that has no tick.
    EXPECT_EQ(s.labelSeconds % s.tickSeconds, 0);
}

// Spacing is tick seconds, then label seconds. At 20 pixels a second a 22 pixel label does not fit
// into one second, so labels come every 2 seconds, 40 pixels apart.
INSTANTIATE_TEST_SUITE_P(Cases, RulerSpacing, ::testing::Values(
    SpacingCase{5, 22, {1, 10}}, SpacingCase{5, 50, {1, 20}}, SpacingCase{1, 22, {5, 50}},
    SpacingCase{2, 22, {2, 20}}, SpacingCase{3, 22, {2, 10}}, SpacingCase{20, 22, {1, 2}},
    SpacingCase{12, 22, {1, 5}}, SpacingCase{1, 200, {5, 500}}));

// 1003 pixels at 5 a second are 200 whole seconds and 3 pixels, and 3 / 5 of a second is 600 ms.
// At 20 a second the same 3 pixels are 150 ms.
TEST(RulerTicks, OriginFollowsTheZoom)
{
    EXPECT_EQ(ruler_ticks::originFor(1003, 5).second, 200);
    EXPECT_EQ(ruler_ticks::originFor(1003, 5).milliseconds, 600);
    EXPECT_EQ(ruler_ticks::originFor(1003, 20).second, 50);
    EXPECT_EQ(ruler_ticks::originFor(1003, 20).milliseconds, 150);
}

}  // namespace
