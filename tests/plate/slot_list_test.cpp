/*
 * Checks the byte layout of the two frames behind the plate tabs without any widgets: the 20 byte
 * slot list and the 32 byte effect record. Frames are built from known values and compared as hex,
 * and answers made by hand are decoded and compared with the state expected. Both directions have
 * to agree on bit order and byte positions. Values that the controls cannot show are cut, dropped
 * or turned into an empty result when they are read.
 */
#include "vantor/plate/plate_record.h"
#include "vantor/plate/slot_list.h"

#include "common/controller_protocol.h"

#include <gtest/gtest.h>

namespace {

using slot_list::Kind;

// Bytes 3 and 19 stay zero, so these tests expect decode to accept a list without a model code or
// a checksum. The address is always mode 3, group 4, block 5, plate 2.
QByteArray listAnswer(Kind kind, int count, std::array<std::uint8_t, 4> ticks, int picked)
{
    QByteArray frame(20, '\0');
    frame[0] = char(0xFD);
    frame[1] = 20;
    frame[2] = 0x61;
    frame[4] = char(slot_list::subCommand(kind));
    frame[6] = 3;
    frame[7] = 4;
    frame[8] = 5;
    frame[9] = 2;
    frame[10] = char(count);
    for (int i = 0; i < 4; ++i)
        frame[12 + i] = char(ticks[size_t(i)]);
    frame[16] = char(picked);
    return frame;
}

// Bit 0 of the set is slot 1 and becomes 0x80 in byte 12; bit 8 is slot 9 and becomes 0x80 in byte
// 13. Byte 10 is the count, 0x0c for 12, and byte 11 the number of ticked slots, 2.
TEST(SlotList, TicksAreBitsFromTheTopOfEachByte)
{
    slot_list::Slots chosen;
    chosen.count = 12;
    chosen.ticked.set(0);  // slot 1
    chosen.ticked.set(8);  // slot 9
    chosen.picked = 4;
    const QByteArray frame = slot_list::writeFrame(0xB3, Kind::Colour, {3, 4, 5, 2}, chosen);
    ASSERT_EQ(frame.size(), 20);
    EXPECT_EQ(frame.left(17).toHex(' '), QByteArray("fa 14 61 b3 a7 01 03 04 05 02 0c 02 80 80 00 00 04"));
    EXPECT_EQ(std::uint8_t(frame[19]), controller_protocol::checksum(frame, 19));
}

TEST(SlotList, TicksBeyondTheCountAreNotSent)
{
    slot_list::Slots chosen;
    chosen.count = 8;
    chosen.ticked.set(7);   // slot 8
    chosen.ticked.set(31);  // slot 32: the plate has no such slot
    const QByteArray frame = slot_list::writeFrame(0xB3, Kind::Pattern, {1, 1, 1, 1}, chosen);
    EXPECT_EQ(std::uint8_t(frame[4]), 0xA8);
    // Slot 8 is the lowest bit of the first tick byte, 0x01. Slot 32 is left out of the bits and
    // also of the number of ticks in byte 11, which is 1.
    EXPECT_EQ(frame.mid(10, 6).toHex(' '), QByteArray("08 01 01 00 00 00"));
}

// The count is limited to the 32 buttons, while the pick is limited by the strip: 20 slots for a
// colour plate and 30 for a pattern. A pick beyond that reads as 0, no pick.
TEST(SlotList, AnswersAreBoundedByTheButtons)
{
    struct Case {
        const char* what;
        Kind kind;
        int count;
        int picked;
        int shownCount;
        int shownPick;
    };
    const Case cases[] = {
        {"12 slots", Kind::Colour, 12, 7, 12, 7},
        {"more slots than buttons", Kind::Pattern, 40, 30, 32, 30},
        {"colour pick beyond the strip", Kind::Colour, 20, 21, 20, 0},
        {"pattern pick beyond the strip", Kind::Pattern, 32, 31, 32, 0},
        {"no pick", Kind::Pattern, 5, 0, 5, 0},
    };
    for (const Case& c : cases) {
        // With all 32 tick bits set, the number of ticks left shows where decode cuts them: 12 for
        // a plate of 12 slots, 32 for a reported 40.
        const auto answer = slot_list::decode(listAnswer(c.kind, c.count, {0xFF, 0xFF, 0xFF, 0xFF}, c.picked));
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->kind, c.kind) << c.what;
        EXPECT_EQ(answer->state.count, c.shownCount) << c.what;
        EXPECT_EQ(answer->state.picked, c.shownPick) << c.what;
        EXPECT_EQ(int(answer->state.ticked.count()), c.shownCount) << c.what << ": only slots it has";
    }
    // The reverse of the write above: 0x80 in the first two tick bytes gives bits 0 and 8, slots 1
    // and 9.
    const auto answer = slot_list::decode(listAnswer(Kind::Colour, 12, {0x80, 0x80, 0, 0}, 0));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->address, (slot_list::Address{3, 4, 5, 2}));
    EXPECT_TRUE(answer->state.ticked.test(0));
    EXPECT_TRUE(answer->state.ticked.test(8));
    EXPECT_EQ(answer->state.ticked.count(), 2u);
}

// The step depends on the kind of strip and does not grow evenly with the slot: pattern slot 24
// gives 13 and slot 25 gives 18. Slots near the start need no scrolling and give 0.
TEST(SlotList, StripScrollsThePickIntoView)
{
    const std::tuple<Kind, int, int> cases[] = {
        {Kind::Pattern, 6, 0},  {Kind::Pattern, 7, 0},  {Kind::Pattern, 20, 10}, {Kind::Pattern, 24, 13},
        {Kind::Pattern, 25, 18}, {Kind::Colour, 1, 0},  {Kind::Colour, 10, 2},   {Kind::Colour, 14, 4},
        {Kind::Colour, 20, 8},
    };
    for (const auto& [kind, slot, step] : cases)
        EXPECT_EQ(slot_list::scrollStepFor(kind, slot), step) << (kind == Kind::Colour ? "colour " : "pattern ") << slot;
}

TEST(PlateRecord, ColourFieldsSitTwoBytesLater)
{
    using plate_record::Field;
    const std::tuple<Field, int> cases[] = {
        {Field::Enable, 12}, {Field::Effect, 13}, {Field::Order, 14}, {Field::Split, 15},
        {Field::SplitReverse, 16}, {Field::SwitchSpeed, 17}, {Field::TimeDifference, 18},
    };
    for (const auto& [field, patternByte] : cases) {
        EXPECT_EQ(plate_record::offsetOf(Kind::Pattern, field), patternByte);
        EXPECT_EQ(plate_record::offsetOf(Kind::Colour, field), patternByte + 2);
    }
    // The fresh record already has order 1 and split 1, which appear in the frame below although
    // the test does not set them.
    QByteArray record = plate_record::initialRecord(Kind::Colour);
    // 600 is 0x0258 and goes out with the low byte first, 58 02, in bytes 20 and 21.
    plate_record::set(record, Kind::Colour, Field::TimeDifference, 600);
    plate_record::set(record, Kind::Colour, Field::Effect, 2);
    const QByteArray frame = plate_record::frame(record, Kind::Colour, 2, 0xB3, {5, 6, 7}, plate_record::Write);
    EXPECT_EQ(frame.left(24).toHex(' '),
              QByteArray("fa 20 61 b3 22 01 00 05 06 07 00 00 00 00 00 02 01 01 00 00 58 02 00 00"));
    EXPECT_EQ(std::uint8_t(frame[31]), controller_protocol::checksum(frame, 31));
    EXPECT_EQ(plate_record::addressOf(frame, Kind::Colour, 2), (plate_record::Address{5, 6, 7}));
    // The sub-command 0x22 names plate 2, so asking for plate 1 gives no address even though the
    // key bytes are there.
    EXPECT_EQ(plate_record::addressOf(frame, Kind::Colour, 1), std::nullopt);
}

TEST(PlateRecord, ValuesOutsideAControlsRangeAreNotShown)
{
    using plate_record::Field;
    QByteArray record(32, '\0');
    record[13] = 4;    // effect beyond "预留"
    record[14] = 2;    // "随机"
    record[15] = 0;    // no split
    record[17] = 101;  // speed
    record[18] = char(0x59);
    // Low byte first, 0x59 and 2 make 89 + 512 = 601, one above the 600 written in the test
    // before.
    record[19] = 2;    // 601 tenths
    // A value out of range comes back empty instead of being moved to the nearest limit. Order 2
    // is in range and shows that the other fields are judged one by one.
    EXPECT_EQ(plate_record::value(record, Kind::Pattern, Field::Effect), std::nullopt);
    EXPECT_EQ(plate_record::value(record, Kind::Pattern, Field::Order), 2);
    EXPECT_EQ(plate_record::value(record, Kind::Pattern, Field::Split), std::nullopt);
    EXPECT_EQ(plate_record::value(record, Kind::Pattern, Field::SwitchSpeed), std::nullopt);
    EXPECT_EQ(plate_record::value(record, Kind::Pattern, Field::TimeDifference), std::nullopt);
}

}  // namespace
