// What the segment dialog accepts from its two edits.
#include "vantor/recording/segment_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A range passes when 0 <= start < end <= length, so with length 120 the end may be 120 itself but
// not 121, and 50..50 is refused as empty. The text is read before the limits apply: spaces around
// a number are dropped, and text that is no number counts as 0.
TEST(SegmentInput, TheRangeMustLieInTheRecording)
{
    struct Case {
        QString start, end;
        bool accepted;
        // Compared for accepted cases alone; the refused rows hold 0, 0 as filler.
        int readStart, readEnd;
    };
    const int length = 120;
    const std::vector<Case> cases{
        {"0", "120", true, 0, 120},
        {" 5 ", "6", true, 5, 6},
        {"50", "50", false, 0, 0},
        {"0", "121", false, 0, 0},
        {"-1", "10", false, 0, 0},
        {"60", "30", false, 0, 0},
        {"abc", "30", true, 0, 30},   // not a number reads as 0
        {"10", "x", false, 0, 0},     // end 0 is before the start
    };
    for (const Case& c : cases) {
        const auto range = segment_input::check(c.start, c.end, length);
        ASSERT_EQ(range.has_value(), c.accepted) << c.start.toStdString() << ".." << c.end.toStdString();
        if (range) {
            EXPECT_EQ(range->start, c.readStart);
            EXPECT_EQ(range->end, c.readEnd);
        }
    }
}

TEST(SegmentInput, TheCaptionSaysNewOrEditAndTheSegment)
{
    EXPECT_EQ(segment_input::caption(true, 3), QStringLiteral("新建-时间块3"));
    EXPECT_EQ(segment_input::caption(false, 10), QStringLiteral("编辑-时间块10"));
}

}  // namespace
