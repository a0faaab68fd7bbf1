/*
 * Bytes are fed straight into FrameIntake, with no controller and no line, and the units that come
 * out are compared with what was put in. Complete frames and 527-byte packets must appear in
 * order, while garbage and units with a bad checksum disappear without taking the next good frame
 * along. An intake keeps unfinished input between calls to feed, so a unit may arrive in pieces.
 * That remainder stays until the missing bytes arrive or discardPartial drops it, which is why
 * each case starts with a fresh intake.
 */
#include "sim/core/frame_intake.h"

#include <gtest/gtest.h>

using roomsim::FrameIntake;
using roomsim::UnitKind;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The sum covers bytes 0 to 522 and its low byte is stored at 523; the last three bytes keep the
// fill value. Adding 1 for the bad variant gives a wrong checksum whatever the fill is.
QByteArray filePacket(int fill, bool goodChecksum)
{
    QByteArray packet(527, static_cast<char>(fill));
    const char head[] = {char(0xAA), char(0xF1), char(0xF2), char(0xAA)};
    packet.replace(0, 4, QByteArray(head, 4));
    unsigned sum = 0;
    for (int i = 0; i < 523; ++i)
        sum += static_cast<unsigned char>(packet[i]);
    packet[523] = static_cast<char>(goodChecksum ? sum : sum + 1);
    return packet;
}

struct IntakeCase {
    const char* name;
    QByteArray input;
    std::vector<QByteArray> expected;
};

}  // namespace

TEST(FrameIntake, CutsTheShapesThePcSends)
{
    const QByteArray connect = hex("FA0AC9000000000000CD");
    const QByteArray info = hex("FA08DBB300000090");
    const QByteArray packet = filePacket(0x11, true);
    // In the second case CE is one more than the right sum CD. The bad packet is filled with 0xFA,
    // the byte that starts a PC frame, so an intake that resumed its search inside the packet
    // would meet false frame starts before the real one.
    const std::vector<IntakeCase> cases = {
        {"two frames back to back", connect + info, {connect, info}},
        {"bad checksum costs the frame, the next one is found", hex("FA0AC9000000000000CE") + info, {info}},
        {"leading garbage is skipped", hex("00551234") + connect, {connect}},
        {"a length byte out of range resynchronises", hex("FA02") + connect, {connect}},
        {"a 527-byte file packet", packet, {packet}},
        {"a packet with a bad checksum is dropped whole", filePacket(0xFA, false) + info, {info}},
        {"a scene key frame and the brightness key", hex("FB05C0FB19B1"), {hex("FB05C0"), hex("FB19B1")}},
        {"the central-control test frame", hex("EA05E103FF") + info, {hex("EA05E103FF"), info}},
        {"an unknown key action is not a key frame", hex("FB0512") + info, {info}},
    };
    for (const IntakeCase& c : cases) {
        FrameIntake intake;
        std::vector<QByteArray> got;
        for (const auto& unit : intake.feed(c.input))
            got.push_back(unit.bytes);
        EXPECT_EQ(got, c.expected) << c.name;
        // Nothing may be left waiting, so garbage and rejected bytes have to be used up as well.
        EXPECT_FALSE(intake.hasPartial()) << c.name;
    }
}

TEST(FrameIntake, WaitsForTheRestOfASplitFrameAndPacket)
{
    FrameIntake intake;
    const QByteArray packet = filePacket(0x42, true);
    EXPECT_TRUE(intake.feed(packet.left(300)).empty());
    EXPECT_TRUE(intake.hasPartial());
    // The second piece brings the other 227 bytes of the packet and the first three of an 8-byte
    // frame. One call must therefore finish the packet and still hold back the start of the next
    // frame.
    const auto units = intake.feed(packet.mid(300) + hex("FA08DB"));
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].kind, UnitKind::FilePacket);
    EXPECT_EQ(units[0].bytes, packet);
    const auto rest = intake.feed(hex("B300000090"));
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].bytes, hex("FA08DBB300000090"));
}

// The announced length is 10 and five bytes have come. Without discardPartial, the next five bytes
// would be swallowed as the rest of that frame. The forgotten bytes are counted in discardedBytes.
TEST(FrameIntake, DiscardPartialForgetsAnUnfinishedFrame)
{
    FrameIntake intake;
    intake.feed(hex("FA0AC90000"));
    intake.discardPartial();
    const auto units = intake.feed(hex("FA08DBB300000090"));
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].bytes, hex("FA08DBB300000090"));
    EXPECT_EQ(intake.discardedBytes(), 5);
}

// The length and checksum rule are those of a file packet, so only the head AA FF FF AA tells the
// two apart. The rest is zero, which makes the sum 0x352 and the stored byte 0x52.
TEST(FrameIntake, TellsConfigurationPacketsFromFilePackets)
{
    QByteArray packet(527, '\0');
    const char head[] = {char(0xAA), char(0xFF), char(0xFF), char(0xAA)};
    packet.replace(0, 4, QByteArray(head, 4));
    unsigned sum = 0;
    for (int i = 0; i < 523; ++i)
        sum += static_cast<unsigned char>(packet[i]);
    packet[523] = static_cast<char>(sum);
    FrameIntake intake;
    const auto units = intake.feed(packet);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].kind, UnitKind::ConfigPacket);
}
