// The effect-mode time line knows its page only through its sender: what it asks, what it hands
// over, and that it writes nothing the sender has not seen answered.
#include "vantor/timeline/effect_mode_time_line.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using Refusal = EffectModeTimeLine::Refusal;

// Stands in for the page. Both answered queries start out false, so a test must open them before
// an edit can pass, and each send leaves one line in calls, which lets a test compare content and
// order together.
class NotingSender : public EffectTimeLineSender {
public:
    bool segmentsAnswered(int) const override { return segments; }
    bool enableFlagsAnswered(int) const override { return flags; }
    void sendGroupBlocks(int mode, const TimeLineRow& row) override { note("blocks", mode, row.number, row.count); }
    void replaceGroupBlocks(int mode, const TimeLineRow& row) override { note("replace", mode, row.number, row.count); }
    void sendEnableFlags(int mode, const std::array<TimeLineRow, time_line::kRows>& rows) override
    {
        // The 1 is the row looked at: of all the rows handed over, only the flag of its first
        // block is noted.
        note("flags", mode, 1, rows[1].flags[0]);
    }
    void sendSegments(int mode, const TimeLineRow& master, int recordingLength) override
    {
        note("segments", mode, master.count, recordingLength);
        lastMaster = master;
    }
    void sendSegmentFlags(int mode, const TimeLineRow& master) override { note("segment flags", mode, master.count, 0); }
    void sendProgramLength(int mode, int seconds) override { note("length", mode, seconds, 0); }
    void sendPaste(const TimeLineModel::Clipboard& source, int mode, int group, int block) override
    {
        // Row and block share one number, so block 1 of row 1 reads 101; this stays readable while
        // block numbers are under 100.
        note("paste", mode, source.row * 100 + source.block, group * 100 + block);
    }

    void note(const char* what, int mode, int a, int b)
    {
        calls << QStringLiteral("%1 %2 %3 %4").arg(QString::fromUtf8(what)).arg(mode).arg(a).arg(b);
    }

    bool segments = false;
    bool flags = false;
    QStringList calls;
    TimeLineRow lastMaster;
};

// The page's side: answers that counted are shown.
class FedTimeLine : public EffectModeTimeLine {
public:
    using EffectModeTimeLine::EffectModeTimeLine;
    using EffectModeTimeLine::settleLength;
    using EffectModeTimeLine::showGroupBlocks;
    using EffectModeTimeLine::showSegments;
};

class EffectModeTimeLineTest : public ::testing::Test {
protected:
    EffectModeTimeLineTest() : timeLine(model, sender)
    {
        std::array<bool, 30> inUse{};
        inUse[0] = true;
        model.setGroups(inUse, {});
        timeLine.setMode(4);
    }

    // Model and sender stand before timeLine because members are built in the order of declaration
    // and the time line takes both in its constructor.
    TimeLineModel model;
    NotingSender sender;
    FedTimeLine timeLine;
};

TEST_F(EffectModeTimeLineTest, NothingIsHandedOverBeforeTheSenderSawItAnswered)
{
    EXPECT_EQ(timeLine.addSegment(0, 10), Refusal::Unread);
    EXPECT_EQ(timeLine.addBlock(1), Refusal::Unread);
    EXPECT_EQ(timeLine.setBlockEnabled(1, 1, true), Refusal::Unread);
    EXPECT_TRUE(sender.calls.isEmpty());
}

TEST_F(EffectModeTimeLineTest, EditsReachTheSenderAsRowsForTheModeOnShow)
{
    sender.segments = sender.flags = true;
    // The 120 is the recording length and comes back as the last number of the segments line
    // below.
    timeLine.showSegments(1, {TimeBlock{0, 30, 0}}, {true}, 120);
    timeLine.showGroupBlocks(1, 0, {}, TimeLineModel::RowState::Known);
    timeLine.settleLength();

    ASSERT_EQ(timeLine.addSegment(10, 20), Refusal::None);
    // The segment before plays its 30 s from position 0, so the new one lands at 30.
    EXPECT_EQ(sender.lastMaster.blocks[1], (TimeBlock{10, 20, 30}));
    ASSERT_EQ(timeLine.addBlock(1), Refusal::None);
    ASSERT_EQ(timeLine.setSegmentEnabled(1, false), Refusal::None);
    timeLine.copyBlock(1, 1);
    ASSERT_EQ(timeLine.pasteBlock(1, 2), Refusal::None);
    ASSERT_EQ(timeLine.deleteAllBlocks(1), Refusal::None);
    // The order counts too. Adding a block sends the blocks, then the flags, then the length, now
    // 10; deleting all sends 0. The segment edits and the paste send no length of their own.
    EXPECT_EQ(sender.calls, (QStringList{"segments 4 2 120", "blocks 4 1 1", "flags 4 1 0", "length 4 10 0",
                                         "segment flags 4 2 0", "paste 4 101 102", "replace 4 1 0", "length 4 0 0"}));
}

}  // namespace
