#include "vantor/timeline/drag_rules.h"
#include "vantor/timeline/ruler_ticks.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace drag_rules;

namespace {

using Span = std::pair<int, int>;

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

TEST_P(GroupRowDrag, FollowsTheConstraintRules)
{
    const DragCase& c = GetParam();
    const bool slices = c.gesture == Gesture::SliceEnd;
    const TimeLineRow r = row(slices ? RowKind::SoundMaster : RowKind::EffectGroup, c.before);
    TimeLineRow moved;
    switch (c.gesture) {
    case Gesture::StartEdge: moved = dragStartEdge(r, c.block, c.seconds); break;
    case Gesture::EndEdge: moved = dragEndEdge(r, c.block, c.seconds); break;
    case Gesture::Whole: moved = moveBlock(r, c.block, c.seconds); break;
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
    EXPECT_EQ(moved.blocks[2].playedEnd(), 42);
    EXPECT_EQ(moved.blocks[2].position, 37);
    // Segment 2 cannot come within 1 s of segment 1's played end; segment 3 follows it.
    moved = moveSegment(r, 1, -25);
    EXPECT_EQ(moved.blocks[1].position, 12);
    EXPECT_EQ(moved.blocks[2].position, 42);
    // The last played end stays within 2000 s.
    moved = moveSegment(r, 0, 5000);
    EXPECT_EQ(moved.blocks[2].playedEnd(), 2000);
    EXPECT_EQ(moved.blocks[0].position, 1935);
}

struct PointerCase {
    int pixels;
    std::optional<int> seconds;
};

class PointerSteps : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerSteps, MoveOnlyOnWholeSeconds)
{
    EXPECT_EQ(secondsMoved(100, 100 + GetParam().pixels), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerSteps, ::testing::Values(
    PointerCase{7, std::nullopt}, PointerCase{10, 2}, PointerCase{5, 1}, PointerCase{-15, -3},
    PointerCase{0, std::nullopt}, PointerCase{-4, std::nullopt}));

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
    EXPECT_EQ(hitTest(r, GetParam().x), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTest, ::testing::Values(
    HitCase{RowKind::EffectGroup, 48, {0, HitPart::StartEdge}},
    HitCase{RowKind::EffectGroup, 47, {-1, HitPart::None}},
    HitCase{RowKind::EffectGroup, 102, {0, HitPart::EndEdge}},
    HitCase{RowKind::EffectGroup, 91, {1, HitPart::StartEdge}},
    HitCase{RowKind::EffectGroup, 70, {0, HitPart::Inside}},
    HitCase{RowKind::EffectGroup, 95, {1, HitPart::Inside}},
    HitCase{RowKind::EffectGroup, 150, {1, HitPart::Inside}},
    HitCase{RowKind::SoundMaster, 50, {0, HitPart::Inside}},
    HitCase{RowKind::SoundMaster, 99, {0, HitPart::EndEdge}},
    HitCase{RowKind::Unset, 100, {1, HitPart::Inside}},
    HitCase{RowKind::EffectGroup, 10001, {-1, HitPart::None}}));

TEST(NewBlock, StartsAtThePreviousEndForTenSeconds)
{
    const std::optional<TimeBlock> first = newBlock(row(RowKind::EffectGroup, {}));
    ASSERT_TRUE(first);
    EXPECT_EQ(std::make_pair(first->start, first->end), std::make_pair(0, 10));
    const std::optional<TimeBlock> next = newBlock(row(RowKind::EffectGroup, {{0, 10}, {5, 23}}));
    ASSERT_TRUE(next);
    EXPECT_EQ(std::make_pair(next->start, next->end), std::make_pair(23, 33));
    const std::optional<TimeBlock> late = newBlock(row(RowKind::EffectGroup, {{1950, 1995}}));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->end, 2000);
    EXPECT_FALSE(newBlock(row(RowKind::EffectGroup, {{1990, 2000}})));
    std::vector<Span> full;
    for (int i = 0; i < 20; ++i)
        full.emplace_back(i * 10, i * 10 + 10);
    EXPECT_FALSE(newBlock(row(RowKind::EffectGroup, full)));
}

TEST(ProgramLength, LastEnabledBlockOfEachCountedRow)
{
    std::array<TimeLineRow, 4> rows{};
    rows[1] = row(RowKind::EffectGroup, {{0, 10}, {10, 50}});
    rows[1].number = 1;
    rows[2] = row(RowKind::EffectGroup, {{0, 30}, {30, 90}});
    rows[2].number = 2;
    rows[2].flags[1] = 1;  // its last block is disabled: the row counts 30
    rows[3] = row(RowKind::EffectGroup, {{0, 500}});
    rows[3].number = 3;
    EXPECT_EQ(programLength(rows, [](int g) { return g != 3; }), 50);
    rows[1].flags[0] = rows[1].flags[1] = 1;
    EXPECT_EQ(programLength(rows, [](int g) { return g != 3; }), 30);
    EXPECT_EQ(programLength(rows, [](int) { return true; }), 500);
}

TEST(VerticalRange, TwoStepsUpToTwelveGroups)
{
    EXPECT_EQ(verticalRange(0), 2);
    EXPECT_EQ(verticalRange(12), 2);
    EXPECT_EQ(verticalRange(13), 3);
    EXPECT_EQ(verticalRange(30), 22);
}

TEST(RulerTicks, LabelsAndSizes)
{
    using ruler_ticks::TickSize;
    EXPECT_EQ(ruler_ticks::tickAt(100).size, TickSize::Long);
    EXPECT_EQ(ruler_ticks::tickAt(100).label, QStringLiteral("100"));
    EXPECT_EQ(ruler_ticks::tickAt(0).label, QStringLiteral("000"));
    EXPECT_EQ(ruler_ticks::tickAt(110).size, TickSize::Medium);
    EXPECT_EQ(ruler_ticks::tickAt(110).label, QStringLiteral("10"));
    EXPECT_EQ(ruler_ticks::tickAt(1000).label, QStringLiteral("1000"));
    EXPECT_EQ(ruler_ticks::tickAt(1005).size, TickSize::Short);
    EXPECT_TRUE(ruler_ticks::tickAt(1005).label.isEmpty());
    EXPECT_EQ(ruler_ticks::originFor(1003).second, 200);
    EXPECT_EQ(ruler_ticks::originFor(1003).milliseconds, 600);
}

}  // namespace
