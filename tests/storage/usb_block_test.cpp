/*
 * Pins the byte layout of USB commands, write packets and answers. A command is eight bytes: the
 * mark 5a, the operation, a 32-bit value and a 16-bit length, both little-endian. Answers share
 * this layout with the mark ea, and a write packet places 2048 data bytes in front of its command.
 */
#include "vantor/storage/usb_block.h"

#include <gtest/gtest.h>

using usb_block::Operation;

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

struct CommandCase {
    Operation operation;
    quint32 value;
    const char* bytes;
};

class UsbCommandBlock : public ::testing::TestWithParam<CommandCase> {};

TEST_P(UsbCommandBlock, EncodesLittleEndianWithItsLength)
{
    EXPECT_EQ(usb_block::command(GetParam().operation, GetParam().value).toHex(), hex(GetParam().bytes).toHex());
}

// Erase is given 0 but carries ffffffff. ReadBlock's length field 0008 is 2048, where the other
// commands carry 0800, which is 8.
INSTANTIATE_TEST_SUITE_P(
    Operations, UsbCommandBlock,
    ::testing::Values(CommandCase{Operation::Erase, 0, "5a00ffffffff0800"},
                      CommandCase{Operation::ReadBlock, 0x1800, "5a02001800000008"},
                      CommandCase{Operation::ReadBlock, 0x01020304, "5a02040302010008"},
                      CommandCase{Operation::GetSize, 0, "5a03000000000800"},
                      CommandCase{Operation::Enter, 0, "5a04000000000800"},
                      CommandCase{Operation::Exit, 0, "5a05000000000800"}));

TEST(UsbWritePacket, ShortLastBlockNamesItsDataLengthAfter2048Bytes)
{
    const QByteArray data(904, '\x11');
    const QByteArray packet = usb_block::writePacket(4096, data);
    ASSERT_EQ(packet.size(), 2056);
    EXPECT_EQ(packet.left(904), data);
    EXPECT_EQ(packet.mid(904, 2048 - 904), QByteArray(2048 - 904, '\0'));
    // The value 00100000 is address 4096, and 8803 is 0x0388, the 904 real bytes without the
    // padding.
    EXPECT_EQ(packet.mid(2048).toHex(), hex("5a01001000008803").toHex());
}

TEST(UsbWritePacket, FullBlockCarriesLength2048)
{
    const QByteArray packet = usb_block::writePacket(2048, QByteArray(2048, '\x22'));
    EXPECT_EQ(packet.mid(2048).toHex(), hex("5a01000800000008").toHex());
}

TEST(UsbAnswer, MatchesMarkOperationLengthAndValue)
{
    EXPECT_TRUE(usb_block::isAnswer(hex("ea00ffffffff0800"), Operation::Erase, 0xFFFFFFFFu));
    EXPECT_TRUE(usb_block::isAnswer(hex("ea01001000000800"), Operation::WriteBlock, 4096u));
    // Four near misses: another block's address, the command mark, length 2048 instead of 8, and
    // an answer one byte short.
    EXPECT_FALSE(usb_block::isAnswer(hex("ea01000800000800"), Operation::WriteBlock, 4096u));
    EXPECT_FALSE(usb_block::isAnswer(hex("5a04000000000800"), Operation::Enter));
    EXPECT_FALSE(usb_block::isAnswer(hex("ea04000000000008"), Operation::Enter));
    EXPECT_FALSE(usb_block::isAnswer(hex("ea040000000008"), Operation::Enter));
    // With no value given, the answer's own value does not matter.
    EXPECT_TRUE(usb_block::isAnswer(hex("ea03881300000800"), Operation::GetSize));
    EXPECT_EQ(usb_block::decode(hex("ea03881300000800"))->value, 5000u);
}

}  // namespace
