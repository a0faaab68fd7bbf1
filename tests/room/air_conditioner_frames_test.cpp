/*
 * Holds the air conditioner's codecs to frames written out in hex. Requests are 20 bytes: FA 14
 * 63, the model in byte 3, the record in byte 4, read or write in byte 5, fields from byte 8 on
 * and a checksum last. In the other direction, a frame of the wrong kind or length decodes to
 * nothing, while a settings field out of range is missing alone. The central mode texts are held
 * to the numbers that go into their byte.
 */
#include "vantor/room/air_conditioner_codes.h"
#include "vantor/room/air_conditioner_control_frame.h"
#include "vantor/room/air_conditioner_settings_frame.h"
#include "vantor/room/air_conditioner_status_frame.h"
#include "hex_text.h"

#include <gtest/gtest.h>

namespace {

using SettingsField = air_conditioner_settings::Field;
using ControlField = air_conditioner_control::Field;

// Puts both sides into the same spaced hex, so a failed comparison prints bytes that can be
// counted off.
std::string spaced(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

// The checksum is the low byte of the sum of the 19 bytes before it: FA + 14 + 63 + B3 + 02 + FF +
// 02 = 327 in hex, which leaves 27.
TEST(AirConditionerSettingsFrame, ReadCarriesNoField)
{
    //                                 hdr         cmd mdl sub act unit rec  8..18 (all 0)                     cs
    EXPECT_EQ(spaced(air_conditioner_settings::readRequest(0xB3)),
              spaced(hexText("FA 14 63 B3 02 00 FF 02 00 00 00 00 00 00 00 00 00 00 00 27")));
}

// The value is the code as it goes on the line, such as 0x6B for a mode; turning list indexes into
// codes is the editor's part.
struct SettingsWrite {
    SettingsField field;
    std::uint8_t value;
    // All 20 bytes, checksum included. For central mode 200 the field byte is C8 and the sum is
    // 3F0, hence F0 at the end.
    const char* frame;
};

class AirConditionerSettingsWrite : public ::testing::TestWithParam<SettingsWrite> {};

TEST_P(AirConditionerSettingsWrite, CarriesOnlyItsField)
{
    const SettingsWrite& w = GetParam();
    EXPECT_EQ(spaced(air_conditioner_settings::write(0xB3, w.field, w.value)), spaced(hexText(w.frame)));
}

// FA 14 63 model 02, byte 5 = 1 (write), 6 = FF, 7 = 02, then bytes 8..18, checksum.
//                                                    8  9  10 11 12 13 14 15 16 17 18
INSTANTIATE_TEST_SUITE_P(
    EachField, AirConditionerSettingsWrite,
    ::testing::Values(
        SettingsWrite{SettingsField::FanType, 2, "FA 14 63 B3 02 01 FF 02 02 00 00 00 00 00 00 00 00 00 00 2A"},
        SettingsWrite{SettingsField::PowerOnDefaults, 1, "FA 14 63 B3 02 01 FF 02 00 01 00 00 00 00 00 00 00 00 00 29"},
        SettingsWrite{SettingsField::PowerOnDefaults, 3, "FA 14 63 B3 02 01 FF 02 00 03 00 00 00 00 00 00 00 00 00 2B"},
        SettingsWrite{SettingsField::CentralMode, 24, "FA 14 63 B3 02 01 FF 02 00 00 18 00 00 00 00 00 00 00 00 40"},
        SettingsWrite{SettingsField::CentralMode, 200, "FA 14 63 B3 02 01 FF 02 00 00 C8 00 00 00 00 00 00 00 00 F0"},
        SettingsWrite{SettingsField::PanelTemperatureSource, 2, "FA 14 63 B3 02 01 FF 02 00 00 00 02 00 00 00 00 00 00 00 2A"},
        SettingsWrite{SettingsField::Rs485Address, 255, "FA 14 63 B3 02 01 FF 02 00 00 00 00 FF 00 00 00 00 00 00 27"},
        SettingsWrite{SettingsField::DefaultMode, 0x6B, "FA 14 63 B3 02 01 FF 02 00 00 00 00 00 6B 00 00 00 00 00 93"},
        SettingsWrite{SettingsField::DefaultFanSpeed, 0x8D, "FA 14 63 B3 02 01 FF 02 00 00 00 00 00 00 8D 00 00 00 00 B5"},
        SettingsWrite{SettingsField::DefaultSetTemperature, 36, "FA 14 63 B3 02 01 FF 02 00 00 00 00 00 00 00 24 00 00 00 4C"},
        SettingsWrite{SettingsField::DefaultCurrentTemperature, 12, "FA 14 63 B3 02 01 FF 02 00 00 00 00 00 00 00 00 0C 00 00 34"},
        SettingsWrite{SettingsField::DefaultExhaust, 0x51, "FA 14 63 B3 02 01 FF 02 00 00 00 00 00 00 00 00 00 51 00 79"}));

TEST(AirConditionerSettingsFrame, AnswerKeepsEachFieldInItsRangeAlone)
{
    //               hdr            6  7  fan dflt cen pnl adr mode spd set cur exh 18 cs
    const QByteArray answer = hexText("FD 14 63 B3 02 00 FF 02 03 00  C8  02  07  00   8E  28  0C  50  00 00");
    // The answer is accepted although three of its fields are not: bytes 9 and 13 are 0, and byte
    // 15 is 0x28 = 40. Those come back empty while their neighbours keep their values, so one bad
    // byte doesn't cost the caller the rest.
    const auto settings = air_conditioner_settings::decode(answer);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->value(SettingsField::FanType), 3);
    EXPECT_FALSE(settings->value(SettingsField::PowerOnDefaults)) << "0 is no setting";
    EXPECT_EQ(settings->value(SettingsField::CentralMode), 200);
    EXPECT_EQ(settings->value(SettingsField::PanelTemperatureSource), 2);
    EXPECT_EQ(settings->value(SettingsField::Rs485Address), 7);
    EXPECT_FALSE(settings->value(SettingsField::DefaultMode)) << "0 is no mode";
    EXPECT_EQ(settings->value(SettingsField::DefaultFanSpeed), 0x8E);
    EXPECT_FALSE(settings->value(SettingsField::DefaultSetTemperature)) << "40 is above 36";
    EXPECT_EQ(settings->value(SettingsField::DefaultCurrentTemperature), 12);
    EXPECT_EQ(settings->value(SettingsField::DefaultExhaust), 0x50);
}

TEST(AirConditionerSettingsFrame, AnswerOfAnotherRecordIsNoSettings)
{
    // Byte 4 is 01 here, the live record. The next frame starts as settings do but ends after 9 of
    // its 20 bytes.
    EXPECT_FALSE(air_conditioner_settings::decode(hexText("FD 14 63 B3 01 00 FF 02 03 00 C8 02 07 00 8E 28 0C 50 00 00")));
    EXPECT_FALSE(air_conditioner_settings::decode(hexText("FD 14 63 B3 02 00 FF 02 03")));
}

TEST(AirConditionerControlFrame, ReadAddressesNoUnit)
{
    //                                               hdr     sub act unit 7..18                                  cs
    EXPECT_EQ(spaced(air_conditioner_control::readRequest(0xB8)),
              spaced(hexText("FA 14 63 B8 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 2A")));
}

struct ControlWrite {
    ControlField field;
    std::uint8_t value;
    const char* frame;
};

class AirConditionerControlWrite : public ::testing::TestWithParam<ControlWrite> {};

TEST_P(AirConditionerControlWrite, AddressesUnitOneWithOnlyItsField)
{
    const ControlWrite& w = GetParam();
    // A set temperature goes out as plain degrees, 27 as 1B in byte 11, while the exhaust has one
    // code for each direction, 50 for on and 51 for off.
    EXPECT_EQ(spaced(air_conditioner_control::write(0xB3, w.field, w.value)), spaced(hexText(w.frame)));
}

// FA 14 63 model 01, byte 5 = 1 (write), 6 = unit 1, 7 = 0, 8 mode, 9 speed, 10 = 0, 11 set
// temperature, 12 exhaust, 13..18 = 0, checksum.
INSTANTIATE_TEST_SUITE_P(
    EachField, AirConditionerControlWrite,
    ::testing::Values(
        ControlWrite{ControlField::Mode, 0x6B, "FA 14 63 B3 01 01 01 00 6B 00 00 00 00 00 00 00 00 00 00 92"},
        ControlWrite{ControlField::FanSpeed, 0x8E, "FA 14 63 B3 01 01 01 00 00 8E 00 00 00 00 00 00 00 00 00 B5"},
        ControlWrite{ControlField::SetTemperature, 27, "FA 14 63 B3 01 01 01 00 00 00 00 1B 00 00 00 00 00 00 00 42"},
        ControlWrite{ControlField::Exhaust, 0x50, "FA 14 63 B3 01 01 01 00 00 00 00 00 50 00 00 00 00 00 00 77"},
        ControlWrite{ControlField::Exhaust, 0x51, "FA 14 63 B3 01 01 01 00 00 00 00 00 51 00 00 00 00 00 00 78"}));

// The codes come through as received, and the unit is passed on rather than judged: ignoring
// another unit's status is left to the editor.
TEST(AirConditionerStatusFrame, ReadsEveryField)
{
    //                                   unit ..  mode speed room set exhaust
    const auto status = air_conditioner_status::decode(hexText("CA 01 00 6B 8C 1B 18 50 B9"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->unit, 1);
    EXPECT_EQ(status->mode, 0x6B);
    EXPECT_EQ(status->fanSpeed, 0x8C);
    EXPECT_EQ(status->roomTemperature, 27);
    EXPECT_EQ(status->setTemperature, 24);
    EXPECT_EQ(status->exhaust, 0x50);
}

TEST(AirConditionerStatusFrame, NeedsBothMarks)
{
    // A wrong last byte, then a wrong first byte, then a frame cut to eight bytes, where 50 stands
    // last instead of B9.
    EXPECT_FALSE(air_conditioner_status::decode(hexText("CA 01 00 6B 8C 1B 18 50 B8")));
    EXPECT_FALSE(air_conditioner_status::decode(hexText("CB 01 00 6B 8C 1B 18 50 B9")));
    EXPECT_FALSE(air_conditioner_status::decode(hexText("CA 01 00 6B 8C 1B 18 50")));
}

TEST(CentralModeTexts, NameTheFirstTwentyFourAndNumberTheRest)
{
    const QStringList texts = air_conditioner_codes::centralModeTexts();
    // Has to stop the test on failure, as the fixed positions below need the full list. 255 is the
    // most one byte can hold, and 0 has no entry.
    ASSERT_EQ(texts.size(), 255);
    // The loop below also relies on the number ending at the bracket: this text must give 1,
    // whatever digits follow inside.
    EXPECT_EQ(texts.at(0), QStringLiteral("1(格力Z4835)"));
    EXPECT_EQ(texts.at(3), QStringLiteral("4(大金转换器 TYC-VRV)"));
    EXPECT_EQ(texts.at(11), QStringLiteral("12(志高红外ZH/JT-01)"));
    EXPECT_EQ(texts.at(23), QStringLiteral("24(海信485-集控盒B541)"));
    EXPECT_EQ(texts.at(24), QStringLiteral("25"));
    EXPECT_EQ(texts.at(254), QStringLiteral("255"));
    // Each item's value is the number its text starts with, which is also its place in the list.
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(air_conditioner_codes::leadingNumber(texts.at(i)), i + 1) << texts.at(i).toStdString();
}

}  // namespace
