#include "vantor/scene/light_scene_record.h"

#include "common/controller_protocol.h"

#include <gtest/gtest.h>

namespace {

struct Placement {
    std::uint8_t model;
    int dimmable;
    LightField field;
    int index;
    std::optional<int> offset;
};

class LightFieldPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(LightFieldPlacement, ShiftsWithTheDimmableCircuits)
{
    const Placement& p = GetParam();
    EXPECT_EQ(LightSceneRecord::offsetOf(p.field, p.index, p.dimmable), p.offset);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LightFieldPlacement,
    ::testing::Values(
        // Two dimmable circuits: states 8, 9, switched 10..17, brightness 20, 21.
        Placement{0xB3, 2, LightField::DimmableState, 0, 8},
        Placement{0xB3, 2, LightField::DimmableState, 1, 9},
        Placement{0xB3, 2, LightField::DimmableState, 2, std::nullopt},
        Placement{0xB3, 2, LightField::SwitchedState, 0, 10},
        Placement{0xB3, 2, LightField::SwitchedState, 7, 17},
        Placement{0xB3, 2, LightField::DimmableBrightness, 0, 20},
        Placement{0xB3, 2, LightField::DimmableBrightness, 1, 21},
        Placement{0xB3, 2, LightField::DimmableBrightness, 2, std::nullopt},
        // Four: switched circuits move to 12..19.
        Placement{0xB8, 4, LightField::DimmableState, 3, 11},
        Placement{0xB8, 4, LightField::SwitchedState, 0, 12},
        Placement{0xB8, 4, LightField::SwitchedState, 7, 19},
        Placement{0xB8, 4, LightField::DimmableBrightness, 3, 23},
        // None: switched circuits start at 8 and there is no dimmable field at all.
        Placement{0xB4, 0, LightField::SwitchedState, 0, 8},
        Placement{0xB4, 0, LightField::SwitchedState, 7, 15},
        Placement{0xB4, 0, LightField::SwitchedState, 8, std::nullopt},
        Placement{0xB4, 0, LightField::DimmableState, 0, std::nullopt},
        Placement{0xB4, 0, LightField::DimmableBrightness, 0, std::nullopt},
        // Fields that never move.
        Placement{0xB8, 4, LightField::Scene, 0, 4},
        Placement{0xB8, 4, LightField::SwitchMode, 0, 5},
        Placement{0xB8, 4, LightField::BrightnessMode, 0, 6},
        Placement{0xB8, 4, LightField::GlobalBrightness, 0, 7},
        Placement{0xB8, 4, LightField::GlobalBrightness, 1, std::nullopt}));

TEST(LightSceneRecord, StartsAsAnEmptyWriteRecord)
{
    const LightSceneRecord record;
    QByteArray expected(95, '\0');
    expected[0] = char(0xFA);
    expected[1] = char(0x5F);
    expected[2] = char(0x32);
    expected[94] = char(0xFA + 0x5F + 0x32);
    EXPECT_EQ(record.bytes(), expected);
}

TEST(LightSceneRecord, WriteFrameKeepsUnnamedBytesAndSetsHeaderSceneAndChecksum)
{
    QByteArray received(95, '\0');
    received[0] = char(0xFD);
    received[1] = char(95);
    received[2] = char(0x31);
    received[3] = char(0xB3);
    received[4] = char(3);
    received[18] = char(0x5A);  // a byte no field names
    received[93] = char(0x77);
    LightSceneRecord record = LightSceneRecord::fromBytes(received);
    ASSERT_TRUE(record.setValue(LightField::SwitchedState, 2, 2, kCircuitOff));

    const QByteArray frame = record.writeFrame(0xB8, 3);
    ASSERT_EQ(frame.size(), 95);
    EXPECT_EQ(std::uint8_t(frame[0]), 0xFA);
    EXPECT_EQ(std::uint8_t(frame[1]), 95);
    EXPECT_EQ(std::uint8_t(frame[2]), 0x32);
    EXPECT_EQ(std::uint8_t(frame[3]), 0xB8);
    EXPECT_EQ(std::uint8_t(frame[4]), 3);
    EXPECT_EQ(std::uint8_t(frame[12]), kCircuitOff);
    EXPECT_EQ(std::uint8_t(frame[18]), 0x5A);
    EXPECT_EQ(std::uint8_t(frame[93]), 0x77);
    EXPECT_EQ(std::uint8_t(frame[94]), controller_protocol::checksum(frame, 94));
}

TEST(LightSceneRecord, WriteFrameCarriesTheSceneAskedForNotTheOneReceived)
{
    QByteArray received(95, '\0');
    received[4] = char(9);
    EXPECT_EQ(std::uint8_t(LightSceneRecord::fromBytes(received).writeFrame(0xB3, 4)[4]), 4);
}

TEST(LightSceneRecord, ShortAnswerIsZeroFilledAndLongOneCut)
{
    const QByteArray shortAnswer = QByteArray::fromHex("FD5F31B306");
    const LightSceneRecord fromShort = LightSceneRecord::fromBytes(shortAnswer);
    EXPECT_EQ(fromShort.bytes().size(), 95);
    EXPECT_EQ(fromShort.value(LightField::Scene, 0, 0), 6);
    EXPECT_EQ(fromShort.value(LightField::GlobalBrightness, 0, 0), 0);
    EXPECT_EQ(LightSceneRecord::fromBytes(QByteArray(200, 'x')).bytes().size(), 95);
}

TEST(LightSceneRecord, SetOutsideTheLayoutChangesNothing)
{
    LightSceneRecord record;
    const QByteArray before = record.bytes();
    EXPECT_FALSE(record.setValue(LightField::DimmableBrightness, 2, 2, 50));
    EXPECT_FALSE(record.setValue(LightField::SwitchedState, -1, 2, kCircuitOn));
    EXPECT_EQ(record.bytes(), before);
}

TEST(LightSceneRecord, ReadRequestIsTenBytesWithTheSceneInByteFour)
{
    EXPECT_EQ(LightSceneRecord::readRequest(0xB3, 7), QByteArray::fromHex("FA0A31B30700000000") +
                                                          char(0xFA + 0x0A + 0x31 + 0xB3 + 0x07));
}

TEST(LightSceneRecord, ValueRanges)
{
    EXPECT_TRUE(LightSceneRecord::isValid(LightField::SwitchedState, 10));
    EXPECT_TRUE(LightSceneRecord::isValid(LightField::SwitchedState, 12));
    EXPECT_FALSE(LightSceneRecord::isValid(LightField::SwitchedState, 9));
    EXPECT_FALSE(LightSceneRecord::isValid(LightField::SwitchedState, 13));
    EXPECT_TRUE(LightSceneRecord::isValid(LightField::GlobalBrightness, 100));
    EXPECT_FALSE(LightSceneRecord::isValid(LightField::GlobalBrightness, 101));
    EXPECT_FALSE(LightSceneRecord::isValid(LightField::SwitchMode, 2));
}

}  // namespace
