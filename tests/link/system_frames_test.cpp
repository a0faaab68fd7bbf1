/*
 * Pins the bytes of the frames sent to the controller and the lookups for model names, baud rates
 * and the guard setting. Frames with a fully known layout are compared against literal hex. The
 * remaining system commands are compared against a frame rebuilt from their length, sub-command
 * and a few field bytes. Both groups are parameterised, so a further frame needs just one more
 * table entry.
 */
#include "link_test_bytes.h"

#include "vantor/link/system_frames.h"

#include <gtest/gtest.h>

namespace {

using controller_protocol::kDefaultGuardValue;

// The last byte of the long frames is the low byte of the sum of those before it. For the
// connection request, FA + 0A + C9 is 1CD in hex, which leaves CD.
struct Golden {
    const char* name;
    QByteArray frame;
    const char* expected;
};

class GoldenFrames : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenFrames, MatchBytes)
{
    // Comparing spaced hex text instead of raw bytes makes a mismatch readable in the failure
    // message.
    EXPECT_EQ(GetParam().frame.toHex(' ').toUpper(), hexBytes(GetParam().expected).toHex(' ').toUpper());
}

// The worked examples of the frame format, plus the shapes whose layout is fixed.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, GoldenFrames,
    ::testing::Values(
        Golden{"connection_request", system_frames::connectionRequest(), "FA 0A C9 00 00 00 00 00 00 CD"},
        Golden{"restart_B8", system_frames::restartController(0xB8),
               "FA 14 64 B8 0B 00 00 00 00 00 00 00 00 00 00 00 00 00 00 35"},
        Golden{"central_control_read_B3", system_frames::centralControlRead(0xB3),
               "FA 14 64 B3 02 00 FF FF FF FF FF 00 00 00 00 00 00 00 00 22"},
        Golden{"rate_read_has_seven_FF", system_frames::serialRateRead(0xB3),
               "FA 14 64 B3 03 00 FF FF FF FF FF FF FF 00 00 00 00 00 00 21"},
        Golden{"rate_switch_57600", system_frames::rateSwitchRequest(0xB3),
               "FA 14 64 B3 03 01 A5 FF FF FF FF FF FF 00 00 00 00 00 00 C8"},
        Golden{"farewell_guard", system_frames::farewell(0xB3, {0x11, 0x22, 0x33, 0x44}),
               "FA 14 64 B3 0C 00 11 22 33 44 00 00 00 00 00 00 00 00 00 DB"},
        Golden{"key_press", system_frames::keyPress(0x07), "FB 07 C0"},
        Golden{"key_pair_second", system_frames::keyPair(true), "FB 19 B1"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Shape {
    const char* name;
    QByteArray frame;
    int length;
    int sub;
    // Lists just the field bytes after the sub-command that are not zero; the checksum is worked
    // out in the test body.
    std::vector<std::pair<int, int>> bytes;  // index, value
};

class SystemCommandShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(SystemCommandShapes, LengthSubCommandFieldsAndChecksum)
{
    const Shape& s = GetParam();
    // Stops the test on a wrong size, because the lines below index into the frame.
    ASSERT_EQ(s.frame.size(), s.length);
    EXPECT_EQ(quint8(s.frame[0]), 0xFA);
    EXPECT_EQ(quint8(s.frame[1]), s.length);
    EXPECT_EQ(quint8(s.frame[2]), 0x64);
    EXPECT_EQ(quint8(s.frame[3]), 0xB5);
    EXPECT_EQ(quint8(s.frame[4]), s.sub);
    // Starts from zeros, so a stray value in a byte the shape does not list fails the comparison
    // at the end.
    QByteArray expected(s.length, '\0');
    expected[0] = s.frame[0]; expected[1] = s.frame[1]; expected[2] = s.frame[2];
    expected[3] = s.frame[3]; expected[4] = s.frame[4];
    for (auto [index, value] : s.bytes)
        expected[index] = char(value);
    // Has to come after the fields are filled in, since it sums the bytes before it. For
    // scene_read, FA + 14 + 64 + B5 + 01 + 0C is 234 in hex, so the last byte is 34.
    expected[s.length - 1] = char(controller_protocol::checksum(expected, s.length - 1));
    EXPECT_EQ(s.frame.toHex(' '), expected.toHex(' '));
}

// Each frame here is built for model code 0xB5, which the test body expects in byte 3. The name
// becomes part of the test's name, so it must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EverySystemCommand, SystemCommandShapes,
    ::testing::Values(
        Shape{"scene_read", system_frames::sceneFunctionRead(0xB5, 12), 20, 0x01, {{6, 12}}},
        Shape{"keep_alive", system_frames::keepAlivePoll(0xB5), 20, 0x04, {}},
        Shape{"format", system_frames::formatAll(0xB5, kDefaultGuardValue), 20, 0x08,
              {{6, kDefaultGuardValue[0]}, {7, kDefaultGuardValue[1]}, {8, kDefaultGuardValue[2]}, {9, kDefaultGuardValue[3]}}},
        Shape{"restart", system_frames::restartController(0xB5), 20, 0x0B, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControllerCodes, ModelNames)
{
    // 0xB2 and 0xBC lie just outside the known range and give an empty name, as does 0x00.
    const std::vector<std::pair<int, const char*>> table = {
        {0xB3, "RX-31"}, {0xB4, "RX-32"}, {0xB5, "RX-33"}, {0xB6, "TX-51"}, {0xB7, "TX-52"},
        {0xB8, "TX-53"}, {0xB9, "TX-54"}, {0xBA, "TX-55"}, {0xBB, "MV-10"}, {0xB2, ""}, {0xBC, ""}, {0x00, ""}};
    for (auto [code, name] : table)
        EXPECT_EQ(controller_codes::modelName(std::uint8_t(code)), QString::fromLatin1(name)) << code;
}

TEST(ControllerCodes, BaudRatesBothWays)
{
    const std::vector<std::pair<int, quint32>> table = {
        {0x48, 4800}, {0x96, 9600}, {0xA1, 14400}, {0xA2, 19200}, {0xA3, 38400}, {0xA4, 56000}, {0xA5, 57600},
        {0xA6, 115200}, {0xA7, 230400}, {0xA8, 460800}, {0xA9, 614400}, {0xAA, 921600}, {0xAB, 1228800}};
    for (auto [code, rate] : table) {
        EXPECT_EQ(controller_codes::baudRateForCode(std::uint8_t(code)), rate);
        EXPECT_EQ(controller_codes::codeForBaudRate(rate), std::optional<std::uint8_t>(std::uint8_t(code)));
    }
    // An unknown code gives the rate 0, whereas an unknown rate gives no code at all.
    EXPECT_EQ(controller_codes::baudRateForCode(0xAC), 0u);
    EXPECT_EQ(controller_codes::baudRateForCode(0x00), 0u);
    EXPECT_FALSE(controller_codes::codeForBaudRate(2400).has_value());
}

TEST(GuardSetting, ParsesEightHexDigitsElseDefault)
{
    const controller_protocol::GuardValue custom{0x01, 0xAB, 0x00, 0xFF};
    EXPECT_EQ(system_frames::guardFromSetting(QStringLiteral("01AB00FF")), custom);
    EXPECT_EQ(system_frames::guardFromSetting(QStringLiteral(" 01ab00ff ")), custom);
    // In turn: empty, too short, too long, one wrong digit at the end, and no hex digit at all. A
    // partly valid text is not used in part; the whole default takes its place.
    for (const char* bad : {"", "01AB00", "01AB00FF00", "01AB00FG", "zzzzzzzz"})
        EXPECT_EQ(system_frames::guardFromSetting(QString::fromLatin1(bad)), kDefaultGuardValue) << bad;
    // An invalid QVariant is what QSettings returns for a key that was never stored.
    EXPECT_EQ(system_frames::guardFromSetting(QVariant()), kDefaultGuardValue);
}

}  // namespace
