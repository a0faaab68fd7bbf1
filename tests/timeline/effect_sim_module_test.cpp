// The simulated controller's effect modes, byte by byte and independent of vantor's codecs.
#include "sim/core/room_controller.h"

#include "answer_frames.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using answer_frames::sealed;

// Write of one group's blocks: (start, end) pairs in seconds.
QByteArray writeBlocks(int mode, int group, std::vector<std::pair<int, int>> blocks)
{
    // Ten head bytes, room for 20 entries of 5 bytes (bytes 10 to 109), byte 110 left at 0 and the
    // sum in byte 111.
    QByteArray frame(112, '\0');
    const char head[] = {char(0xFA), char(112), char(0x61), char(0xB3), char(0x0D), char(1), 0, char(mode),
                         char(group), char(blocks.size())};
    // The length is given because the head holds a zero byte, where a plain C string would end.
    // Replacing 10 bytes by 10 keeps the frame at 112.
    frame.replace(0, 10, QByteArray(head, 10));
    for (size_t i = 0; i < blocks.size() && i < 20; ++i) {
        // Entry 1 starts at byte 15. Times go low byte first, so 300 becomes 2C 01.
        const int at = 10 + 5 * int(i);
        frame[at] = char(group);
        frame[at + 1] = char(blocks[i].first & 0xFF);
        frame[at + 2] = char(blocks[i].first >> 8);
        frame[at + 3] = char(blocks[i].second & 0xFF);
        frame[at + 4] = char(blocks[i].second >> 8);
    }
    quint8 sum = 0;
    for (int j = 0; j < 111; ++j)
        sum = quint8(sum + quint8(frame[j]));
    frame[111] = char(sum);
    return frame;
}

QByteArray readAllGroups(int mode)
{
    return sealed({0xFA, 20, 0x61, 0xB3, 0x0D, 2, 0, mode}, 20);
}

class EffectModule : public ::testing::Test {
protected:
    std::vector<roomsim::Answer> send(const QByteArray& bytes)
    {
        // The bytes go in as one frame already cut out of the stream. An ignored frame brings no
        // answer, so take the first answer only where one is due.
        return controller.handle(roomsim::Unit{roomsim::UnitKind::CommandFrame, bytes});
    }

    // The 0xB3 here is also byte 3 of the frames sent. googletest builds a new fixture for each
    // test, so no stored mode carries over.
    roomsim::RoomController controller{roomsim::ControllerSettings{0xB3, 9600, {}}};
};

TEST_F(EffectModule, GroupBlocksComeBackInThreePacketsPerMode)
{
    send(writeBlocks(3, 1, {{0, 10}, {10, 20}}));
    send(writeBlocks(3, 12, {{300, 2000}}));
    const auto answers = send(readAllGroups(3));
    ASSERT_EQ(answers.size(), 3u);
    const QByteArray& first = answers[0].bytes;
    ASSERT_EQ(first.size(), 527);
    EXPECT_EQ(first.left(4), QByteArray::fromHex("AAF8F9AA"));
    EXPECT_EQ(quint8(first[6]), 0x61);
    EXPECT_EQ(quint8(first[8]), 0x0E);
    // Byte 12 numbers the packet and byte 13 counts its blocks. Group 1 is in the first packet and
    // group 12 in the second; the third comes although it holds none.
    EXPECT_EQ(quint8(first[12]), 1);
    EXPECT_EQ(quint8(first[13]), 2);
    // group, start LE, end LE
    EXPECT_EQ(first.mid(14, 10), QByteArray::fromHex("010000 0A00 010A00 1400"));
    const QByteArray& second = answers[1].bytes;
    EXPECT_EQ(quint8(second[12]), 2);
    EXPECT_EQ(quint8(second[13]), 1);
    EXPECT_EQ(second.mid(14, 5), QByteArray::fromHex("0C2C01D007"));
    EXPECT_EQ(quint8(answers[2].bytes[13]), 0);
    // Another mode is untouched.
    EXPECT_EQ(quint8(send(readAllGroups(4))[0].bytes[13]), 0);
}

TEST_F(EffectModule, APacketCarriesAtMost102EntriesButCountsThemAll)
{
    // Ten groups of 15 make 150 entries. Six groups give 90, so the 102nd is the twelfth of group
    // 7; 14 head bytes and 102 times 5 reach byte 523.
    for (int group = 1; group <= 10; ++group) {
        std::vector<std::pair<int, int>> blocks;
        for (int b = 0; b < 15; ++b)
            blocks.emplace_back(b * 10, b * 10 + 10);
        send(writeBlocks(2, group, blocks));
    }
    const QByteArray first = send(readAllGroups(2))[0].bytes;
    EXPECT_EQ(quint8(first[13]), 150);
    // Entry 102 (group 7, its 12th block: 110-120 s) ends at byte 523; the trailer follows.
    EXPECT_EQ(first.mid(519, 8), QByteArray::fromHex("076E007800FF8889"));
}

TEST_F(EffectModule, BitmapsSegmentsAndLengthAreStoredPerMode)
{
    send(sealed({0xFA, 95, 0x61, 0xB3, 0x11, 1, 0, 5, 0, 20}, 95, {{10, 0x80}, {89, 0x04}}));
    const auto bitmaps = send(sealed({0xFA, 95, 0x61, 0xB3, 0x11, 0, 0, 5}, 95));
    ASSERT_EQ(bitmaps.size(), 1u);
    // This answer opens with 0xFD where the request had 0xFA, and the bitmap bytes stand at the
    // indexes they were written to.
    EXPECT_EQ(quint8(bitmaps[0].bytes[0]), 0xFD);
    EXPECT_EQ(quint8(bitmaps[0].bytes[10]), 0x80);
    EXPECT_EQ(quint8(bitmaps[0].bytes[89]), 0x04);

    // Two segments, recording 600 s, segment 1 enabled, positions 5 and 300.
    send(sealed({0xFA, 80, 0x61, 0xB3, 0x91, 1, 0, 5, 0, 2, 0, 0, 100, 0, 200, 0, 0x04, 0x01}, 80,
                {{50, 0x58}, {51, 0x02}, {52, 0x80}, {54, 5}, {56, 0x2C}, {57, 0x01}}));
    // This frame has the mode in byte 6 and changes only the enable bits: the 0x80 stored with the
    // segments becomes 0xC0, so segment 2 is on as well.
    send(sealed({0xFA, 20, 0x61, 0xB3, 0xA6, 1, 5, 0xC0, 0}, 20));
    const QByteArray segments = send(sealed({0xFA, 80, 0x61, 0xB3, 0x91, 0, 0, 5}, 80))[0].bytes;
    EXPECT_EQ(quint8(segments[9]), 2);
    EXPECT_EQ(segments.mid(10, 8), QByteArray::fromHex("00006400C8000401"));
    EXPECT_EQ(segments.mid(50, 4), QByteArray::fromHex("5802C000"));
    EXPECT_EQ(segments.mid(54, 4), QByteArray::fromHex("05002C01"));

    send(sealed({0xFA, 32, 0x61, 0xB3, 0x10, 1, 0, 5, 0, 3, 0x2C, 0x01}, 32));
    const QByteArray length = send(sealed({0xFA, 32, 0x61, 0xB3, 0x10, 0, 0, 5}, 32))[0].bytes;
    EXPECT_EQ(quint8(length[9]), 3);
    EXPECT_EQ(length.mid(10, 2), QByteArray::fromHex("2C01"));
    // Preview start and stop are not answered.
    EXPECT_TRUE(send(sealed({0xFA, 32, 0x61, 0xB3, 0x10, 2, 0, 5}, 32)).empty());
}

TEST_F(EffectModule, CopyingAModeCopiesItsFileAndReportsTheEnd)
{
    send(writeBlocks(3, 1, {{0, 10}}));
    // Byte 10 names the source mode, 3, and byte 15 the target, 5.
    const auto answers = send(sealed({0xFA, 30, 0x61, 0xB3, 0x0B, 4, 0, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF,
                                      5, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0xFF, 0xFF, 0xFF, 0xFF},
                                     30));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].bytes.left(5), QByteArray::fromHex("FD1464B364"));
    // The second number of the key is the mode. Since at does not create an entry, a copy that
    // stored nothing fails here.
    EXPECT_EQ(controller.state().files.at({17, 5}), controller.state().files.at({17, 3}));
    EXPECT_EQ(send(readAllGroups(5))[0].bytes.mid(13, 6), QByteArray::fromHex("01 010000 0A00"));
    // Bad modes are ignored.
    EXPECT_TRUE(send(sealed({0xFA, 30, 0x61, 0xB3, 0x0B, 4, 0, 0, 0, 0, 17, 0, 0, 0, 0, 5}, 30)).empty());
}

}  // namespace

namespace {

TEST_F(EffectModule, SlotListsAreAnsweredByModeGroupBlockAndPlateAsWritten)
{
    // Plate 2 of (mode 4, group 3, block 2): 12 slots, 3 ticked (slots 1, 2, 9), slot 5 picked.
    send(sealed({0xFA, 20, 0x61, 0xB3, 0xA7, 1, 4, 3, 2, 2, 12, 3, 0xC0, 0x80}, 20, {{16, 5}}));
    const std::vector<roomsim::Answer> answers = send(sealed({0xFA, 20, 0x61, 0xB3, 0xA7, 0, 4, 3, 2, 2}, 20));
    ASSERT_EQ(answers.size(), 1u);
    const QByteArray& a = answers[0].bytes;
    ASSERT_EQ(a.size(), 20);
    EXPECT_EQ(a.left(5), QByteArray::fromHex("FD1461B3A7"));
    // Bytes 6 to 9 repeat mode, group, block and plate. Ticks are bits from the highest down,
    // eight slots a byte: C0 is slots 1 and 2, the 80 after it slot 9. The picked slot closes the
    // run in byte 16.
    EXPECT_EQ(a.mid(6, 11), QByteArray::fromHex("040302020C03C080000005"));
    // Another plate of the block, or the pattern wheel's list, is its own and still empty.
    const std::vector<roomsim::Answer> other = send(sealed({0xFA, 20, 0x61, 0xB3, 0xA8, 0, 4, 3, 2, 2}, 20));
    ASSERT_EQ(other.size(), 1u);
    // The four key bytes come back even for a list never written; only what follows is zero.
    EXPECT_EQ(other[0].bytes.mid(6, 11), QByteArray::fromHex("0403020200000000000000"));
}

}  // namespace

namespace {

TEST_F(EffectModule, ManualRecordsAreKeptAndAnsweredByTheStepAskedUnderTheBlocksState)
{
    // Step 3 of (mode 2, group 4, block 1): 5 steps in all, channel 1 at 0x77.
    send(sealed({0xFA, 64, 0x61, 0xB3, 0x0B, 1, 0, 2, 4, 1}, 64, {{12, 3}, {13, 5}, {22, 0x77}}));
    // Step 1 written with the manual state.
    send(sealed({0xFA, 64, 0x61, 0xB3, 0x0B, 1, 0, 2, 4, 1}, 64, {{12, 1}, {13, 5}, {15, 1}, {22, 0x11}}));
    // Anything but exactly one answer gives an empty array, which the size check on the first read
    // catches.
    const auto read = [&](int step) {
        const std::vector<roomsim::Answer> answers = send(sealed({0xFA, 64, 0x61, 0xB3, 0x0B, 0, 0, 2, 4, 1}, 64, {{12, step}}));
        return answers.size() == 1 ? answers[0].bytes : QByteArray();
    };
    // Step 3 was sent without byte 15, so the 1 found there comes from the later write of step 1.
    const QByteArray three = read(3);
    ASSERT_EQ(three.size(), 64);
    EXPECT_EQ(quint8(three[12]), 3);
    EXPECT_EQ(quint8(three[15]), 1);  // the block's state, set with step 1
    EXPECT_EQ(quint8(three[22]), 0x77);
    const QByteArray one = read(1);
    EXPECT_EQ(quint8(one[12]), 1);
    EXPECT_EQ(quint8(one[22]), 0x11);
    // An unwritten step still gets an answer, with its own number and the block's state but zero
    // for channel 1.
    const QByteArray two = read(2);  // never written
    EXPECT_EQ(quint8(two[12]), 2);
    EXPECT_EQ(quint8(two[15]), 1);
    EXPECT_EQ(quint8(two[22]), 0);
}

}  // namespace
