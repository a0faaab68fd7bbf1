/*
 * Checks the byte layout of the effect page's controller frames in both directions. Writers are
 * compared with whole frames spelled out by hand, which expected() fills with zeros, patches and
 * seals with a checksum. Parsers get such frames, writer output or packets from a test builder,
 * some with counts or numbers out of range, to show what is cut and what is refused. No page or
 * connection is involved.
 */
#include "vantor/effect/effect_time_line_frames.h"

#include "common/controller_protocol.h"

#include "group_blocks_packet.h"

#include <gtest/gtest.h>

using namespace effect_frames;

namespace {

constexpr std::uint8_t kModel = 0xB3;

// Frame of `length` bytes from the given leading bytes and bytes at offsets; checksum sealed.
QByteArray expected(int length, std::initializer_list<int> head, std::initializer_list<std::pair<int, int>> at = {})
{
    // Starting from zeros makes the comparison strict: a byte not listed by the test must be zero
    // in the frame too.
    QByteArray bytes(length, '\0');
    int i = 0;
    for (int b : head)
        bytes[i++] = char(b);
    // Applied after the head, so far-off bytes can be set without spelling out the zeros between.
    for (const auto& [offset, value] : at)
        bytes[offset] = char(value);
    // Must come last, since the checksum covers all the bytes before it. The listed bytes must
    // therefore leave the final byte free.
    bytes[length - 1] = char(controller_protocol::checksum(bytes, length - 1));
    return bytes;
}

TEST(EffectFrames, ReadsOfAMode)
{
    //                        FA len  cmd   model sub   action -  mode
    EXPECT_EQ(allGroupBlocksRead(kModel, 3), expected(20, {0xFA, 20, 0x61, 0xB3, 0x0D, 0x02, 0, 3}));
    EXPECT_EQ(enableBitmapsRead(kModel, 3), expected(95, {0xFA, 95, 0x61, 0xB3, 0x11, 0x00, 0, 3}));
    EXPECT_EQ(segmentsRead(kModel, 16), expected(80, {0xFA, 80, 0x61, 0xB3, 0x91, 0x00, 0, 16}));
}

TEST(EffectFrames, GroupBlocksWriteCarriesOneEntryPerBlock)
{
    TimeLineRow row;
    row.number = 1;
    row.count = 3;
    row.blocks[0] = TimeBlock{0, 10};
    row.blocks[1] = TimeBlock{10, 20};
    // An end above 255 shows the byte order: 300 is 0x012C, written as 0x2C, 0x01.
    row.blocks[2] = TimeBlock{20, 300};
    EXPECT_EQ(groupBlocksWrite(kModel, 3, row),
              expected(112, {0xFA, 112, 0x61, 0xB3, 0x0D, 0x01, 0, 3, /*group*/ 1, /*count*/ 3,
                             /*group, start LE, end LE*/ 1, 0, 0, 10, 0,
                             1, 10, 0, 20, 0,
                             1, 20, 0, 0x2C, 0x01}));
}

TEST(EffectFrames, GroupBlocksAnswerDropsBadGroupsAndExtraEntries)
{
    // Byte 8 is the group, byte 9 the count, and entries of five bytes start at byte 10. The
    // second entry's 0xD0, 0x07 is 0x07D0, or 2000.
    QByteArray frame = expected(112, {0xFD, 112, 0x61, 0xB3, 0x0D, 0x00, 0, 3, 7, 2, 7, 5, 0, 9, 0, 7, 0xD0, 0x07, 0xD0, 0x07});
    const auto parsed = parseGroupBlocks(frame);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->group, 7);
    ASSERT_EQ(parsed->blocks.size(), 2u);
    EXPECT_EQ(parsed->blocks[1].start, 2000);
    frame[9] = char(25);  // more than 20 entries: only 20 are read
    EXPECT_EQ(parseGroupBlocks(frame)->blocks.size(), 20u);
    // Groups run from 1 to 30, so 31 makes the parser return nothing instead of cutting the value.
    frame[8] = char(31);
    EXPECT_FALSE(parseGroupBlocks(frame));
}

// `entries` blocks of group 11 (second i to i + 1), as many as the packet holds.
QByteArray groupPacket(int packetNo, int count, int entries)
{
    std::vector<BlockEntry> blocks;
    for (int i = 0; i < entries; ++i)
        blocks.push_back({11, i, i + 1});
    // The count is passed apart from the entries, because the header may claim more than the
    // packet can carry.
    return groupBlocksPacket(packetNo, count, blocks);
}

TEST(EffectFrames, GroupBlocksPacketIsBoundByItsLength)
{
    auto parsed = parseGroupBlocksPacket(groupPacket(2, 3, 3));
    ASSERT_TRUE(parsed);
    // Each packet covers ten groups: packet 2 starts at (2 - 1) * 10 + 1 = 11 and ends at 20.
    EXPECT_EQ(parsed->firstGroup(), 11);
    EXPECT_EQ(parsed->lastGroup(), 20);
    ASSERT_EQ(parsed->entries.size(), 3u);
    EXPECT_EQ(parsed->entries[2], (BlockEntry{11, 2, 3}));
    EXPECT_FALSE(parsed->truncated());

    parsed = parseGroupBlocksPacket(groupPacket(1, 150, 150));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->entries.size(), 102u);  // 14 + 5 * 102 = 524 <= 527
    EXPECT_TRUE(parsed->truncated());
    // Exactly full is not truncated: 102 claimed and 102 held. Only a claim above what was read
    // sets the flag.
    EXPECT_EQ(parseGroupBlocksPacket(groupPacket(1, 102, 102))->entries.size(), 102u);
    EXPECT_FALSE(parseGroupBlocksPacket(groupPacket(1, 102, 102))->truncated());

    // A short packet yields only the entries it holds.
    EXPECT_EQ(parseGroupBlocksPacket(groupPacket(3, 50, 50).left(40))->entries.size(), 5u);
    // Three packets of ten groups cover all 30, so numbers 0 and 4 are refused.
    EXPECT_FALSE(parseGroupBlocksPacket(groupPacket(0, 1, 1)));
    EXPECT_FALSE(parseGroupBlocksPacket(groupPacket(4, 1, 1)));
}

TEST(EffectFrames, EnableBitmapsPlaceGroupsMostSignificantBitFirst)
{
    EnableBitmaps enabled{};
    enabled[0][0] = true;    // group 1, block 1: byte 10, bit 7
    enabled[8][1] = true;    // group 9, block 2: byte 14 + 1, bit 7
    // Each block has four bytes, one bit per group, starting at 10 + 4 * (block - 1): block 20
    // starts at 86. Group 30 is index 29, so 29 / 8 = 3 bytes on, and 29 % 8 = 5 gives bit 7 - 5 =
    // 2, or 0x04.
    enabled[29][19] = true;  // group 30, block 20: byte 86 + 3, bit 2
    const QByteArray frame = enableBitmapsWrite(kModel, 5, enabled);
    EXPECT_EQ(frame, expected(95, {0xFA, 95, 0x61, 0xB3, 0x11, 0x01, 0, 5, 0, 20},
                              {{10, 0x80}, {15, 0x80}, {89, 0x04}}));
    EXPECT_EQ(parseEnableBitmaps(frame), enabled);
}

TEST(EffectFrames, ProgramLengthAndPreview)
{
    EXPECT_EQ(programLengthWrite(kModel, 3, 300),
              expected(32, {0xFA, 32, 0x61, 0xB3, 0x10, 0x01, 0, 3, 0, /*combination*/ 3, 0x2C, 0x01}));
    // Starting and stopping the preview differ only in the action byte, 2 against 3, and so in the
    // checksum.
    EXPECT_EQ(previewFrame(kModel, 4, true), expected(32, {0xFA, 32, 0x61, 0xB3, 0x10, 0x02, 0, 4}));
    EXPECT_EQ(previewFrame(kModel, 4, false), expected(32, {0xFA, 32, 0x61, 0xB3, 0x10, 0x03, 0, 4}));
}

TEST(EffectFrames, SegmentsRoundTripAndAreCut)
{
    Segments segments;
    segments.count = 2;
    segments.segments[0] = TimeBlock{0, 100, 5};
    segments.segments[1] = TimeBlock{200, 260, 300};
    segments.enabled = {true, false};
    segments.recordingLength = 600;
    const QByteArray frame = segmentsWrite(kModel, 2, segments);
    // Start and end pairs begin at byte 10, the recording length is at 50 (600 = 0x0258), the
    // enable mask at 52 and the positions from 54. Mask 0x80 means only the first segment is on.
    EXPECT_EQ(frame, expected(80, {0xFA, 80, 0x61, 0xB3, 0x91, 0x01, 0, 2, 0, 2, 0, 0, 100, 0, 200, 0, 0x04, 0x01},
                              {{50, 0x58}, {51, 0x02}, {52, 0x80}, {54, 5}, {56, 0x2C}, {57, 0x01}}));
    const Segments back = parseSegments(frame);
    EXPECT_EQ(back.count, 2);
    EXPECT_EQ(back.segments[1].position, 300);
    EXPECT_EQ(back.segments[1].end, 260);
    EXPECT_TRUE(back.enabled[0]);
    EXPECT_FALSE(back.enabled[1]);
    EXPECT_EQ(back.recordingLength, 600);

    QByteArray wild = frame;
    // Values out of range are cut, not refused: a count of 40 becomes 10 and a length of 0xFFFF
    // becomes 2000.
    wild[9] = char(40);
    wild[50] = char(0xFF);
    wild[51] = char(0xFF);
    EXPECT_EQ(parseSegments(wild).count, 10);
    EXPECT_EQ(parseSegments(wild).recordingLength, 2000);
}

TEST(EffectFrames, SegmentMaskHasTheModeInByteSix)
{
    std::array<bool, 10> enabled{};
    enabled[0] = true;
    // Segment 10 is index 9: one byte past byte 7, and bit 7 - 1 = 6, which is 0x40.
    enabled[9] = true;  // byte 8, bit 6
    const QByteArray frame = segmentMaskWrite(kModel, 7, enabled);
    EXPECT_EQ(frame, expected(20, {0xFA, 20, 0x61, 0xB3, 0xA6, 0x01, 7, 0x80, 0x40}));
    EXPECT_EQ(parseSegmentMask(frame), enabled);
}

TEST(EffectFrames, CopyAndPaste)
{
    // The target is written twice, at bytes 15 and 20, and unused places hold 0xFF. Pasting a
    // block below uses the same layout with three numbers instead of one.
    EXPECT_EQ(copyModeFrame(kModel, 3, 5),
              expected(30, {0xFA, 30, 0x61, 0xB3, 0x0B, 0x04, 0, 0, 0, 0, /*source*/ 3, 0xFF, 0xFF, 0xFF, 0xFF,
                            /*target*/ 5, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(pasteBlockFrame(kModel, {2, 4, 6}, {3, 7, 9}),
              expected(30, {0xFA, 0x1E, 0x61, 0xB3, 0xAA, 0x04, 0, 0, 0, 0, 2, 4, 6, 0xFF, 0xFF, 3, 7, 9, 0xFF, 0xFF,
                            3, 7, 9, 0xFF, 0xFF, 0, 0, 0, 0}));
}

}  // namespace
