// The simulated controller's lamp, group and library tables, byte by byte and independent of
// vantor's codecs.
#include "sim/core/room_controller.h"

#include "answer_frames.h"

#include <gtest/gtest.h>

namespace {

using answer_frames::sealed;

// GoogleTest builds a new fixture for each test, so the controller starts with unused tables and
// no test sees what another wrote.
class PatchTables : public ::testing::Test {
protected:
    // Hands over the bytes as one complete command frame. Answers without bytes are dropped, so an
    // empty result means that the controller sent nothing back.
    std::vector<QByteArray> send(const QByteArray& bytes)
    {
        std::vector<QByteArray> out;
        for (const roomsim::Answer& a : controller.handle(roomsim::Unit{roomsim::UnitKind::CommandFrame, bytes}))
            if (!a.bytes.isEmpty())
                out.push_back(a.bytes);
        return out;
    }
    // Byte 1 of a frame is its length and has to match the size given to sealed: 0x20 is 32 here,
    // 0x28 is 40 for a group.
    QByteArray lampRead(int lamp) { return sealed(QByteArray::fromHex("FA2060B30100") + char(lamp) + char(1), 32); }
    QByteArray groupRead(int group) { return sealed(QByteArray::fromHex("FA2860B302000100") + char(group) + char(1), 40); }

    roomsim::RoomController controller{roomsim::ControllerSettings{0xB3, 9600, {}}};
};

}  // namespace

// The request carries 1 after the lamp or group number, and the answer carries 0 there: not
// enabled. The number itself comes back, 0x0c for lamp 12 and 0x1e for group 30.
TEST_F(PatchTables, UnusedLampsAndGroupsReadAsNotEnabled)
{
    const std::vector<QByteArray> lamp = send(lampRead(12));
    ASSERT_EQ(lamp.size(), 1u);
    EXPECT_EQ(lamp[0].left(8).toHex(), QByteArray("fd2060b301000c00"));
    const std::vector<QByteArray> group = send(groupRead(30));
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0].left(10).toHex(), QByteArray("fd2860b3020001001e00"));
}

TEST_F(PatchTables, LampWriteIsEchoedAndDeletesClearIt)
{
    // Byte 6 is the lamp number and byte 7 the enabled flag. The name is a length of 4, then
    // "Spot" and 12 zeros to fill 16 bytes, which puts the last value at byte 28. Bytes 6 to 28
    // are the 23 compared below.
    const QByteArray write = sealed(QByteArray::fromHex("FA2060B3010103010011080453706F74") + QByteArray(12, '\0') + char(2), 32);
    const std::vector<QByteArray> echo = send(write);
    ASSERT_EQ(echo.size(), 1u);
    EXPECT_EQ(echo[0].left(6).toHex(), QByteArray("fd2060b30101"));
    EXPECT_EQ(echo[0].mid(6, 23), write.mid(6, 23));
    EXPECT_EQ(send(lampRead(3)).at(0).mid(6, 23), write.mid(6, 23));

    // Deleting one lamp gets no answer, so the result has to be read back.
    EXPECT_TRUE(send(sealed(QByteArray::fromHex("FA2060B301F103"), 32)).empty());
    EXPECT_EQ(quint8(send(lampRead(3)).at(0).at(7)), 0);

    // Lamp 3 is written again so that clearing the whole table has something to remove.
    send(write);
    const std::vector<QByteArray> cleared = send(sealed(QByteArray::fromHex("FA2060B301FF"), 32));
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].left(6).toHex(), QByteArray("fd2060b301ff"));
    EXPECT_EQ(send(lampRead(3)).at(0).mid(7, 22), QByteArray(22, '\0'));
}

TEST_F(PatchTables, GroupKeepsTheBitsOfLamps51To56)
{
    // The seven bytes from byte 10 hold 56 lamp bits, and the last of them, 0x61, belongs to lamps
    // 49 to 56. It has to come back whole, not cut off after lamp 50.
    const QByteArray write = sealed(QByteArray::fromHex("FA2860B302010100020181800000000061") + char(2) + QByteArray("G2"), 40);
    const std::vector<QByteArray> echo = send(write);
    ASSERT_EQ(echo.size(), 1u);
    EXPECT_EQ(echo[0].mid(5, 1).toHex(), QByteArray("01"));
    const QByteArray read = send(groupRead(2)).at(0);
    EXPECT_EQ(read.mid(10, 7).toHex(), QByteArray("81800000000061"));
    EXPECT_EQ(read.mid(17, 3), QByteArray("\x02G2", 3));
}

TEST_F(PatchTables, SlotTableWrittenInPagesIsReadBackSavedAndDeleted)
{
    // Each name takes 33 bytes, a length and 32 bytes of text, so five names after the 8 byte head
    // end at byte 173 and fit into 180. Both pages carry the total of 7, not their own number of
    // names.
    auto page = [](int number, const std::vector<QByteArray>& names) {
        QByteArray head = QByteArray::fromHex("FAB460B30301") + char(number) + char(7);
        for (const QByteArray& name : names)
            head += char(name.size()) + name + QByteArray(32 - name.size(), '\0');
        return sealed(head, 180);
    };
    EXPECT_TRUE(send(page(1, {"a", "b", "c", "d", "e"})).empty());
    EXPECT_TRUE(send(page(2, {"f", "g"})).empty());
    const std::vector<QByteArray> pages = send(sealed(QByteArray::fromHex("FA0C60B30300"), 12));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].mid(6, 2).toHex(), QByteArray("0207"));
    // The literal is split because f is a hex digit and would otherwise become part of the \x01
    // escape.
    EXPECT_EQ(pages[1].mid(8, 2), QByteArray("\x01" "f", 2));
    // Two records of 33 bytes make 66, so this is the third record of page 2, unused because seven
    // names leave two for that page.
    EXPECT_EQ(pages[1].mid(8 + 66, 33), QByteArray(33, '\0'));

    const std::vector<QByteArray> saved = send(sealed(QByteArray::fromHex("FA0C60B303F1"), 12));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].mid(2, 4).toHex(), QByteArray("60b303f1"));

    send(sealed(QByteArray::fromHex("FA0C60B303FF"), 12));
    const std::vector<QByteArray> empty = send(sealed(QByteArray::fromHex("FA0C60B30300"), 12));
    // An empty table is still answered with one page: page 1, total 0.
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].mid(6, 2).toHex(), QByteArray("0100"));
}

TEST_F(PatchTables, RefreshIsAnswered)
{
    const std::vector<QByteArray> answer = send(sealed(QByteArray::fromHex("FA1460B305"), 20));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].left(5).toHex(), QByteArray("fd1460b305"));
}
