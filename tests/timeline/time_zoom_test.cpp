#include "vantor/timeline/block_tip.h"
#include "vantor/timeline/time_zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeZoom, StepsThroughItsLevelsAndStopsAtTheEnds)
{
    EXPECT_EQ(time_zoom::zoomedIn(5), 8);
    EXPECT_EQ(time_zoom::zoomedOut(5), 3);
    EXPECT_EQ(time_zoom::zoomedIn(20), 20);
    EXPECT_EQ(time_zoom::zoomedOut(1), 1);
    // Between two levels: to the next one each way.
    EXPECT_EQ(time_zoom::zoomedIn(4), 5);
    EXPECT_EQ(time_zoom::zoomedOut(4), 3);
}

struct KeepCase {
    int scroll;
    int viewX;
    int from;
    int to;
    int expected;
};

class ZoomKeeps : public ::testing::TestWithParam<KeepCase> {};

TEST_P(ZoomKeeps, TheTimeUnderThePoint)
{
    const KeepCase& c = GetParam();
    const int viewWidth = 800;
    EXPECT_EQ(time_zoom::scrollKeeping(c.scroll, c.viewX, c.from, c.to, viewWidth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomKeeps, ::testing::Values(
    // 300 s under x = 500 at 5 px/s (scroll 1000) stays under x = 500 at 8 px/s: 2400 - 500.
    KeepCase{1000, 500, 5, 8, 1900},
    KeepCase{1900, 500, 8, 5, 1000},
    // At the start the view cannot scroll left of second 0.
    KeepCase{0, 400, 5, 3, 0},
    // 1020 s under x = 100, zoomed out to 1 px/s.
    KeepCase{5000, 100, 5, 1, 920},
    // Zoomed out at the end, the scroll stops where the last second meets the view's right edge.
    KeepCase{10001 - 800, 0, 5, 3, 2000 * 3 + 1 - 800}));

TEST(TimeZoom, TheScrollReachesTheLastSecondAndNoFurther)
{
    EXPECT_EQ(time_zoom::maxScroll(5, 600), 10001 - 600);
    EXPECT_EQ(time_zoom::maxScroll(1, 2500), 0);
}

TEST(BlockTip, SaysStartEndAndLengthWhereTheBlockLies)
{
    TimeLineRow group;
    group.kind = RowKind::EffectGroup;
    group.count = 1;
    group.blocks[0] = TimeBlock{12, 40, 0};
    EXPECT_EQ(blockTip(group, 0), QStringLiteral("开始：12 秒\n结束：40 秒\n长度：28 秒"));
    EXPECT_TRUE(blockTip(group, 1).isEmpty());
    // A recording segment lies where it is played.
    TimeLineRow master;
    master.kind = RowKind::EffectMaster;
    master.count = 1;
    master.blocks[0] = TimeBlock{60, 100, 50};
    EXPECT_EQ(blockTip(master, 0), QStringLiteral("开始：50 秒\n结束：90 秒\n长度：40 秒"));
}

}  // namespace
