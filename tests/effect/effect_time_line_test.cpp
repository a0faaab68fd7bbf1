/*
 * Drives an EffectTimeLine over a real TimeLineModel by feeding it hand-built controller answers,
 * then checks the model's rows and the frames the recording sender caught. A mode must be set,
 * read and answered before rows can be edited: the segments, three packets of group blocks and the
 * enable bitmaps. Most tests take that path through answered(), which then empties the recorded
 * frames; the others feed the answers themselves to test what happens when they are missing, late
 * or cut short. The model, sender and time line are shared within a test and built anew for the
 * next one.
 */
#include "vantor/effect/effect_time_line.h"

#include "group_blocks_packet.h"
#include "fake_scheduler.h"
#include "recording_frame_sender.h"
#include "common/controller_protocol.h"

#include <gtest/gtest.h>

using namespace effect_frames;
using Refusal = EffectTimeLine::Refusal;
using RowState = TimeLineModel::RowState;

namespace {

constexpr std::uint8_t kModel = 0xB3;

// A record as the controller answers a read of it: a reply whose action byte is 0.
QByteArray asAnswer(QByteArray frame)
{
    // The frame is taken by value, so the write frame passed in stays as it was and the answer
    // carries the same payload.
    frame[0] = char(0xFD);
    frame[5] = 0;
    return frame;
}

class EffectTimeLineTest : public ::testing::Test {
protected:
    EffectTimeLineTest() : timeLine(model, sender, scheduler, [] { return kModel; })
    {
        std::array<bool, 30> inUse{};
        // Index is group number less one: groups 1, 2 and 11 are in use. Group 11 is there because
        // it belongs to the second packet, groups 1 and 2 to the first.
        inUse[0] = inUse[1] = inUse[10] = true;
        model.setGroups(inUse, {});
    }

    // Mode chosen and all three answers in: groups 1 and 2 hold the given blocks, all enabled.
    void answered(int mode, std::vector<BlockEntry> entries = {}, std::array<std::array<bool, 20>, 30> enabled = allOn())
    {
        timeLine.setMode(mode);
        timeLine.readMode();
        timeLine.receiveSegments(asAnswer(segmentsWrite(kModel, mode, Segments{})));
        // All entries go into packet 1, so they must be for groups 1 to 10; packets 2 and 3 arrive
        // empty.
        timeLine.receiveGroupBlocksPacket(groupBlocksPacket(1, int(entries.size()), entries));
        timeLine.receiveGroupBlocksPacket(groupBlocksPacket(2, 0, {}));
        timeLine.receiveGroupBlocksPacket(groupBlocksPacket(3, 0, {}));
        timeLine.receiveEnableBitmaps(asAnswer(enableBitmapsWrite(kModel, mode, enabled)));
        // Drops the read requests, so a test sees only the frames its own calls send.
        sender.sent.clear();
    }

    static std::array<std::array<bool, 20>, 30> allOn()
    {
        std::array<std::array<bool, 20>, 30> on{};
        for (auto& group : on)
            group.fill(true);
        return on;
    }

    // Byte 4 of each recorded frame, in sending order: 0x0D for a row's blocks, 0x11 for the
    // enable bitmaps, 0x10 for the program length.
    std::vector<std::uint8_t> subs() const
    {
        std::vector<std::uint8_t> out;
        for (const auto& s : sender.sent)
            out.push_back(std::uint8_t(s.frame[4]));
        return out;
    }

    TimeLineModel model;
    RecordingFrameSender sender;
    FakeScheduler scheduler;
    // Declared last because it is constructed from the three members above, which must exist
    // before it and outlive it.
    EffectTimeLine timeLine;
};

TEST_F(EffectTimeLineTest, NewBlocksFollowEachOtherAndSendRowBitmapsAndLength)
{
    answered(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(timeLine.addBlock(1), Refusal::None);
    const TimeLineRow& row = model.row(1);
    ASSERT_EQ(row.count, 3);
    // Each new block is 10 s long and starts where the last one ends: 0-10, 10-20, 20-30.
    EXPECT_EQ(row.blocks[2].start, 20);
    EXPECT_EQ(row.blocks[2].end, 30);
    EXPECT_EQ(subs(), (std::vector<std::uint8_t>{0x0D, 0x11, 0x10, 0x0D, 0x11, 0x10, 0x0D, 0x11, 0x10}));
    // Three frames per added block, so 6 to 8 belong to the third; the length of 30 is where that
    // block ends.
    EXPECT_EQ(sender.sent[6].frame, groupBlocksWrite(kModel, 3, row));
    EXPECT_EQ(sender.sent[8].frame, programLengthWrite(kModel, 3, 30));
    EXPECT_EQ(sender.sent[6].delayAfterMs, 100);
    EXPECT_EQ(sender.sent[8].delayAfterMs, 50);
}

TEST_F(EffectTimeLineTest, NothingIsWrittenBeforeTheModesAnswers)
{
    timeLine.setMode(3);
    timeLine.readMode();
    sender.sent.clear();
    EXPECT_EQ(timeLine.addBlock(1), Refusal::Unread);
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(1, 0, {}));
    EXPECT_EQ(timeLine.addBlock(1), Refusal::Unread);  // the enable bitmaps are still missing
    EXPECT_TRUE(sender.sent.isEmpty());
    // Group 11 comes with packet 2, which has not been received either.
    EXPECT_EQ(timeLine.addBlock(11), Refusal::Unread);
}

TEST_F(EffectTimeLineTest, AModeChangeEmptiesTheRowsAtOnce)
{
    answered(3, {{1, 0, 10}, {2, 5, 50}});
    timeLine.setMode(4);
    EXPECT_EQ(model.row(1).count, 0);
    EXPECT_EQ(model.state(1), RowState::Unread);
    // At 5 px a second this is 5 s, inside the block of 0-10 s that mode 3 had here; in the unread
    // row of mode 4 there is nothing to take hold of.
    timeLine.press(1, 25);
    timeLine.dragTo(75);
    timeLine.release();
    EXPECT_TRUE(sender.sent.isEmpty());
}

TEST_F(EffectTimeLineTest, PacketOneEmptiesEveryRowAndTheOthersTheirRange)
{
    answered(3, {{1, 0, 10}});
    // A frame for a single row fills just that group, here with the block 3-4 s, so that there is
    // something for the next read to empty.
    timeLine.receiveGroupBlocks(QByteArray(groupBlocksWrite(kModel, 3, [] {
        TimeLineRow r;
        r.number = 11;
        r.count = 1;
        r.blocks[0] = TimeBlock{3, 4};
        return r;
    }())));
    EXPECT_EQ(model.row(11).count, 1);
    timeLine.readMode();
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(1, 1, {{2, 0, 5}}));
    // Packet 1 named only group 2, so group 1 is now empty. Group 11 has lost its block too and
    // stays unread until packet 2 brings its range, groups 11 to 20.
    EXPECT_EQ(model.row(1).count, 0);
    EXPECT_EQ(model.row(2).count, 1);
    EXPECT_EQ(model.row(11).count, 0);
    EXPECT_EQ(model.state(11), RowState::Unread);
    // An entry for a group outside the packet's range is not taken.
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(2, 2, {{11, 0, 5}, {21, 0, 5}}));
    EXPECT_EQ(model.row(11).count, 1);
    EXPECT_EQ(model.row(21).count, 0);
    EXPECT_EQ(model.state(21), RowState::Unread);
}

TEST_F(EffectTimeLineTest, AnOverfullPacketLeavesItsGroupsIncompleteAndUnwritten)
{
    std::vector<BlockEntry> many;
    for (int g = 1; g <= 10; ++g)
        for (int b = 0; b < 12; ++b)
            many.push_back({g, b * 10, b * 10 + 10});
    answered(3, many);
    // Group 1 got all 12 of its blocks, yet it counts as incomplete like every group in use that
    // the cut packet covers.
    EXPECT_EQ(model.state(1), RowState::Incomplete);
    EXPECT_EQ(model.state(9), RowState::Incomplete);
    EXPECT_EQ(model.row(9).count, 6);  // 102 entries: 8 groups of 12, then 6
    EXPECT_EQ(model.row(10).count, 0);

    EXPECT_EQ(timeLine.addBlock(9), Refusal::Unread);
    EXPECT_EQ(timeLine.deleteBlock(9, 6), Refusal::Unread);
    timeLine.press(1, 25);
    timeLine.dragTo(75);
    timeLine.release();
    EXPECT_EQ(model.row(1).blocks[0].start, 0);
    // Enabling writes the bitmaps, which were read whole; the length is not sent from part of the program.
    EXPECT_EQ(timeLine.setBlockEnabled(1, 12, false), Refusal::None);
    EXPECT_EQ(subs(), std::vector<std::uint8_t>{0x11});
    // Deleting all blocks writes the empty row, which is then the whole row.
    sender.sent.clear();
    EXPECT_EQ(timeLine.deleteAllBlocks(1), Refusal::None);
    // No length follows the row: group 2 came in the same cut packet and is still incomplete, so
    // the end of the program is not known.
    EXPECT_EQ(subs(), std::vector<std::uint8_t>{0x0D});
    EXPECT_EQ(model.state(1), RowState::Known);
}

TEST_F(EffectTimeLineTest, OnlyTheLastDisabledBlockMayBeDeleted)
{
    answered(3, {{1, 0, 10}, {1, 10, 20}, {1, 20, 30}, {1, 30, 40}});
    // Blocks are numbered from 1 in these calls, while row.blocks counts from 0. Block 3 is
    // refused for its place, block 4 for being enabled.
    EXPECT_EQ(timeLine.deleteBlock(1, 3), Refusal::NotLast);
    EXPECT_EQ(timeLine.deleteBlock(1, 4), Refusal::InUse);
    EXPECT_TRUE(sender.sent.isEmpty());
    ASSERT_EQ(timeLine.setBlockEnabled(1, 4, false), Refusal::None);
    EXPECT_EQ(subs(), (std::vector<std::uint8_t>{0x11, 0x10}));
    // A disabled block does not count towards the length: without block 4 the program ends at 30
    // s, not 40.
    EXPECT_EQ(sender.sent[1].frame, programLengthWrite(kModel, 3, 30));
    sender.sent.clear();
    EXPECT_EQ(timeLine.deleteBlock(1, 4), Refusal::None);
    EXPECT_EQ(model.row(1).count, 3);
    // The length was already 30 without the disabled block, so removing it changes nothing there
    // and only the row is sent.
    EXPECT_EQ(subs(), std::vector<std::uint8_t>{0x0D});
}

TEST_F(EffectTimeLineTest, DeleteAllResendsTheLength)
{
    answered(3, {{1, 0, 10}});
    EXPECT_EQ(timeLine.deleteAllBlocks(2), Refusal::None);
    // Group 2 was empty already, but its row is still written, and the length of 10 comes from the
    // block in group 1.
    EXPECT_EQ(subs(), (std::vector<std::uint8_t>{0x0D, 0x10}));
    EXPECT_EQ(sender.sent[1].frame, programLengthWrite(kModel, 3, 10));
}

TEST_F(EffectTimeLineTest, ADragMovesToTheNearestSecondAndSendsOnRelease)
{
    answered(3, {{1, 0, 10}, {1, 20, 30}});
    timeLine.press(1, 25);  // inside block 1
    timeLine.dragTo(27);    // 2 px: nearer to no move than to 1 s
    EXPECT_EQ(model.row(1).blocks[0].start, 0);
    // Measured from the press at 25, not from the last move: 33 - 27 would be 6 px, or 1.2 s, and
    // give 1.
    timeLine.dragTo(33);    // 8 px: 1.6 s, to the nearest second
    EXPECT_EQ(model.row(1).blocks[0].start, 2);
    // The later block moves along by the same 2 s, which is why the length sent on release is 32.
    EXPECT_EQ(model.row(1).blocks[1].start, 22);
    EXPECT_TRUE(model.markers().shown);
    EXPECT_EQ(model.markers().startSecond, 2);
    EXPECT_EQ(model.markers().endSecond, 12);
    EXPECT_TRUE(sender.sent.isEmpty());
    timeLine.release();
    EXPECT_FALSE(model.markers().shown);
    EXPECT_EQ(subs(), (std::vector<std::uint8_t>{0x0D, 0x10}));
    EXPECT_EQ(sender.sent[1].frame, programLengthWrite(kModel, 3, 32));
    // An end drag that leaves the length alone sends only the row.
    sender.sent.clear();
    timeLine.press(1, 60);  // end edge of block 1, now at 12 s
    // 5 px is 1 s, so the end goes from 12 to 13 s; the second block still ends last, at 32 s.
    timeLine.dragTo(65);
    timeLine.release();
    EXPECT_EQ(model.row(1).blocks[0].end, 13);
    EXPECT_EQ(subs(), std::vector<std::uint8_t>{0x0D});
}

TEST_F(EffectTimeLineTest, ClipboardPasteNeedsAValidSource)
{
    answered(3, {{1, 0, 10}});
    EXPECT_EQ(timeLine.pasteBlock(2, 1), Refusal::NoBlock);
    timeLine.copyBlock(1, 1);
    // Slot 4 of an empty row is accepted. The frame names source and target as mode, group and
    // block, and carries no times.
    ASSERT_EQ(timeLine.pasteBlock(2, 4), Refusal::None);
    EXPECT_EQ(sender.sent.back().frame, pasteBlockFrame(kModel, {3, 1, 1}, {3, 2, 4}));
    timeLine.clearClipboard();
    EXPECT_FALSE(model.clipboard().valid());
}

TEST_F(EffectTimeLineTest, SegmentsDeleteAndEnable)
{
    answered(3);
    Segments two;
    two.count = 2;
    two.segments[0] = TimeBlock{0, 10, 0};
    // Start and end within the recording, then the position on the time line: seconds 10-20 are
    // played from 30 s.
    two.segments[1] = TimeBlock{10, 20, 30};
    two.enabled = {true, true};
    two.recordingLength = 120;
    timeLine.receiveSegments(segmentsWrite(kModel, 3, two));
    ASSERT_EQ(timeLine.setSegmentEnabled(2, false), Refusal::None);
    std::array<bool, 10> mask{};
    mask[0] = true;
    // Switching a segment sends only the mask of enabled ones; segment 1 keeps its bit.
    EXPECT_EQ(sender.sent.back().frame, segmentMaskWrite(kModel, 3, mask));
    ASSERT_EQ(timeLine.deleteAllSegments(), Refusal::None);
    // Deleting every segment keeps the recording's length of 120 in the frame.
    Segments none;
    none.recordingLength = 120;
    EXPECT_EQ(sender.sent.back().frame, segmentsWrite(kModel, 3, none));
}

}  // namespace

namespace {

TEST_F(EffectTimeLineTest, LateAnswersOfTheModeLeftBehindNeverFillTheModeOnShow)
{
    timeLine.setMode(3);
    timeLine.readMode();
    timeLine.setMode(4);
    timeLine.readMode();
    sender.sent.clear();
    // Mode 3's answers come first, as the controller answers in order; they carry no mode.
    Segments one;
    one.count = 1;
    one.segments[0] = TimeBlock{0, 10, 0};
    one.enabled[0] = true;
    timeLine.receiveSegments(asAnswer(segmentsWrite(kModel, 3, one)));
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(1, 1, {{1, 0, 50}}));
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(2, 0, {}));
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(3, 0, {}));
    timeLine.receiveEnableBitmaps(asAnswer(enableBitmapsWrite(kModel, 3, allOn())));
    // The complete set of answers has arrived while mode 4 is on show, but it belongs to the
    // earlier read, so it must leave rows, segments and bitmaps unread.
    EXPECT_EQ(model.state(1), RowState::Unread);
    EXPECT_EQ(model.row(1).count, 0);
    EXPECT_EQ(model.row(0).count, 0);
    EXPECT_FALSE(timeLine.bitmapsKnown());
    EXPECT_EQ(timeLine.addBlock(1), Refusal::Unread);
    EXPECT_EQ(timeLine.deleteAllSegments(), Refusal::Unread);
    EXPECT_TRUE(sender.sent.isEmpty());
    // Mode 4's own answers fill it, and a drag writes mode 4's blocks into mode 4.
    timeLine.receiveSegments(asAnswer(segmentsWrite(kModel, 4, Segments{})));
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(1, 1, {{1, 100, 110}}));
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(2, 0, {}));
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(3, 0, {}));
    timeLine.receiveEnableBitmaps(asAnswer(enableBitmapsWrite(kModel, 4, allOn())));
    ASSERT_EQ(model.state(1), RowState::Known);
    EXPECT_EQ(model.row(1).blocks[0], (TimeBlock{100, 110}));
    // 525 px is 105 s, inside the block of 100-110 s; 25 px further is 5 s, giving 105-115.
    timeLine.press(1, 525);
    timeLine.dragTo(550);
    timeLine.release();
    ASSERT_FALSE(sender.sent.isEmpty());
    TimeLineRow moved;
    moved.number = 1;
    moved.count = 1;
    moved.blocks[0] = TimeBlock{105, 115};
    EXPECT_EQ(sender.sent[0].frame, groupBlocksWrite(kModel, 4, moved));
}

TEST_F(EffectTimeLineTest, GroupsAnOverfullPacketCutAreReadAloneAndTheLengthFollowsThem)
{
    std::vector<BlockEntry> many;
    for (int g = 1; g <= 10; ++g)
        for (int b = 0; b < 12; ++b)
            many.push_back({g, b * 10, b * 10 + 10});
    timeLine.setMode(3);
    timeLine.readMode();
    timeLine.receiveSegments(asAnswer(segmentsWrite(kModel, 3, Segments{})));
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(1, int(many.size()), many));
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(2, 1, {{11, 200, 300}}));
    timeLine.receiveGroupBlocksPacket(groupBlocksPacket(3, 0, {}));
    timeLine.receiveEnableBitmaps(asAnswer(enableBitmapsWrite(kModel, 3, allOn())));
    // Only groups in use are listed, though all ten groups of the cut packet are read again below.
    EXPECT_EQ(timeLine.incompleteGroups(), (std::vector<int>{1, 2}));
    std::vector<QByteArray> groupReads;
    // The frames of readMode() are still recorded here, so the single-group reads are picked out
    // by byte 4 and an action byte of 0.
    for (const auto& s : sender.sent)
        if (std::uint8_t(s.frame[4]) == 0x0D && s.frame[5] == 0)
            groupReads.push_back(s.frame);
    ASSERT_EQ(groupReads.size(), 10u);
    EXPECT_EQ(groupReads[0], groupBlocksRead(kModel, 3, 1));
    EXPECT_EQ(groupReads[9], groupBlocksRead(kModel, 3, 10));

    // Group 11 grows while groups 1 and 2 are still partly unknown: its row goes out, the length waits.
    sender.sent.clear();
    ASSERT_EQ(timeLine.addBlock(11), Refusal::None);
    EXPECT_EQ(subs(), (std::vector<std::uint8_t>{0x0D, 0x11}));
    for (int g = 1; g <= 10; ++g) {
        TimeLineRow row;
        row.number = g;
        for (int b = 0; b < 12; ++b)
            row.blocks[size_t(row.count++)] = TimeBlock{b * 10, b * 10 + 10};
        timeLine.receiveGroupBlocks(asAnswer(groupBlocksWrite(kModel, 3, row)));
    }
    EXPECT_TRUE(timeLine.incompleteGroups().empty());
    EXPECT_EQ(model.row(1).count, 12);
    EXPECT_TRUE(timeLine.rowEditable(1));
    ASSERT_FALSE(sender.sent.isEmpty());
    // Nobody asked for this frame: the length held back earlier goes out once no group is
    // incomplete. The new block of group 11 follows 200-300 s and ends at 310, beyond the 120 s of
    // the other groups.
    EXPECT_EQ(sender.sent.back().frame, programLengthWrite(kModel, 3, 310));
}

}  // namespace
