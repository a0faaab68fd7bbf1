// Where the segment dialog's segments go on the master row.
#include "vantor/timeline/recording_segments.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TimeLineRow masterOf(const std::vector<TimeBlock>& segments)
{
    // count serves as the next free index, so it ends equal to the number of blocks filled in.
    TimeLineRow row;
    row.kind = RowKind::EffectMaster;
    for (const TimeBlock& s : segments)
        row.blocks[size_t(row.count++)] = s;
    return row;
}

std::vector<int> positions(const TimeLineRow& row)
{
    std::vector<int> out;
    for (int i = 0; i < row.count; ++i)
        out.push_back(row.blocks[size_t(i)].position);
    return out;
}

// A segment plays as long as its cut from the recording, so the new position is the last one plus
// its end minus its start: 30 + (20 - 10) = 40 for the third.
TEST(RecordingSegmentRules, ANewSegmentPlaysWhereThePreviousEnds)
{
    struct Case {
        const char* what;
        std::vector<TimeBlock> before;
        int start, end;
        std::optional<int> position;
    };
    // The tenth ends at 190 s, far from 2000, so only the limit of ten can refuse the eleventh.
    std::vector<TimeBlock> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({0, 10, i * 20});
    const std::vector<Case> cases{
        {"first", {}, 0, 30, 0},
        {"third", {{0, 30, 0}, {10, 20, 30}}, 5, 6, 40},
        {"eleventh", ten, 0, 5, std::nullopt},
        {"past 2000 s", {{0, 600, 1500}}, 0, 2, std::nullopt},
        {"third of 600 s", {{0, 600, 0}, {0, 600, 600}}, 0, 600, 1200},
        {"fourth of 600 s would end at 2400 s", {{0, 600, 0}, {0, 600, 600}, {0, 600, 1200}}, 0, 600, std::nullopt},
        {"ending at 2000 s exactly", {{0, 1000, 0}}, 0, 1000, 1000},
    };
    for (const Case& c : cases) {
        const auto row = recording_segments::added(masterOf(c.before), c.start, c.end);
        // This has to stop the test, as the position is dereferenced below.
        ASSERT_EQ(row.has_value(), c.position.has_value()) << c.what;
        if (!row)
            continue;
        const TimeBlock& added = row->blocks[c.before.size()];
        EXPECT_EQ(row->count, int(c.before.size()) + 1) << c.what;
        EXPECT_EQ(added, (TimeBlock{c.start, c.end, *c.position})) << c.what;
        EXPECT_EQ(row->flags[c.before.size()], 0) << c.what;
    }
}

TEST(RecordingSegmentRules, AnEditedSegmentPushesOrPullsTheLaterOnes)
{
    struct Case {
        const char* what;
        std::vector<TimeBlock> before;
        int segment, start, end;
        std::vector<int> positions;
    };
    // Segment 2 plays from 40 to 50, leaving 10 s free on either side. An edit shifts the later
    // ones by the change in length and keeps such gaps: going from 10 s to 30 s moves 60 to 80.
    const std::vector<TimeBlock> three{{0, 30, 0}, {10, 20, 40}, {0, 10, 60}};
    const std::vector<Case> cases{
        {"longer by 20 s", three, 2, 10, 40, {0, 40, 80}},
        {"shorter by 8 s", three, 2, 10, 12, {0, 40, 52}},
        {"the last one", three, 3, 0, 100, {0, 40, 60}},
        {"first, longer", three, 1, 0, 35, {0, 45, 65}},
        // Ending before the previous segment's end: it moves to end 2 s after it.
        {"inside its neighbour", {{0, 100, 0}, {0, 50, 60}}, 2, 0, 20, {0, 82}},
    };
    for (const Case& c : cases) {
        const auto row = recording_segments::replaced(masterOf(c.before), c.segment, c.start, c.end);
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(positions(*row), c.positions) << c.what;
        EXPECT_EQ(row->blocks[size_t(c.segment - 1)].start, c.start) << c.what;
        EXPECT_EQ(row->blocks[size_t(c.segment - 1)].end, c.end) << c.what;
    }
    // Segments count from 1, so 4 is past the last of three; the other would end at 1900 + 101 =
    // 2001.
    EXPECT_FALSE(recording_segments::replaced(masterOf(three), 4, 0, 10));
    EXPECT_FALSE(recording_segments::replaced(masterOf({{0, 100, 1900}}), 1, 0, 101));
}

TEST(RecordingSegmentRules, ARemovedSegmentLeavesTheOthersWhereTheyPlay)
{
    TimeLineRow row = masterOf({{0, 30, 0}, {10, 20, 40}, {0, 10, 60}});
    // The flag of segment 3 has to move down with its block, from index 2 to 1.
    row.flags[2] = 1;
    const auto after = recording_segments::removed(row, 2);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->count, 2);
    EXPECT_EQ(positions(*after), (std::vector<int>{0, 60}));
    EXPECT_EQ(after->flags[1], 1);
    // The slot freed at the end is reset rather than left with the old segment.
    EXPECT_EQ(after->blocks[2], TimeBlock{});
    EXPECT_FALSE(recording_segments::removed(row, 0));
    EXPECT_FALSE(recording_segments::removed(row, 4));
}

}  // namespace
