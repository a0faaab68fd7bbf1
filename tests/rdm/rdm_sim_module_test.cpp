// The simulated controller's RDM line, byte by byte and independent of vantor's codecs.
#include "sim/core/room_controller.h"

#include "answer_frames.h"

#include <gtest/gtest.h>

namespace {

using answer_frames::sealed;

// FA len CC B3 code kind uid n data sum
QByteArray request(int code, int kind, const QByteArray& uid, const QByteArray& data = {})
{
    // The fixed part is 14 bytes: four of header, code, kind, six of uid, the data count and the
    // sum. Two data bytes therefore give a 16-byte frame with 0x10 at index 1. The length is put
    // in after sealing, so the sum no longer fits the frame, and callers pass the result through
    // resealed.
    return sealed(QByteArray::fromHex("FA00CCB3") + char(code) + char(kind) + uid + char(data.size()) + data,
                  14 + int(data.size()))
        .replace(1, 1, QByteArray(1, char(14 + data.size())));
}

// Drops the outdated sum byte and seals the rest to the same total size, so the sum covers the
// length byte that request filled in late.
QByteArray resealed(QByteArray frame)
{
    frame.chop(1);
    return sealed(frame, int(frame.size()) + 1);
}

// Holds a controller whose RDM line has one answering fixture and one silent one. Tests push raw
// frames in with send, look at the bytes that come back, and read the line's state directly to see
// what a write changed.
class RdmLineSim : public ::testing::Test {
protected:
    RdmLineSim()
    {
        roomsim::RdmFixture a;
        a.uid = {0x01, 0xA2, 0x00, 0x00, 0x3C, 0x0F};
        a.modelText = "RSIM01Spot";
        a.footprint = 0x0200;
        a.startAddress = 33;
        // Copied after all other fields are set, so the second fixture differs only in its last
        // uid byte and in giving no answers.
        roomsim::RdmFixture quiet = a;
        quiet.uid[5] = 0x10;
        quiet.silent = true;
        controller.state().rdmLine.fixtures = {a, quiet};
    }
    // Feeds one frame to the controller and returns only answers that have bytes, so an empty
    // result means that nothing came back on the line.
    std::vector<QByteArray> send(const QByteArray& bytes)
    {
        std::vector<QByteArray> out;
        for (const roomsim::Answer& ans : controller.handle(roomsim::Unit{roomsim::UnitKind::CommandFrame, bytes}))
            if (!ans.bytes.isEmpty())
                out.push_back(ans.bytes);
        return out;
    }
    // Switches the controller into the RDM state. The first test checks the answer to this same
    // frame; the other tests only need its effect, as requests get no answer before it.
    void enter() { send(sealed(QByteArray::fromHex("FA1460B31100F1"), 20)); }

    const QByteArray uid = QByteArray::fromHex("01A200003C0F");
    roomsim::RoomController controller{roomsim::ControllerSettings{0xB3, 9600, {}}};
};

// Sends the same model request before and after the switch, so the state is the only thing that
// can explain the different result.
TEST_F(RdmLineSim, NothingIsRelayedOutsideTheRdmState)
{
    EXPECT_TRUE(send(resealed(request(0x05, 0x20, uid))).empty());
    const std::vector<QByteArray> on = send(sealed(QByteArray::fromHex("FA1460B31100F1"), 20));
    ASSERT_EQ(on.size(), 1u);
    //                                  FD len 60 B3 11 00 F1
    EXPECT_EQ(on[0].left(7).toHex(), QByteArray("fd1460b31100f1"));
    EXPECT_EQ(send(resealed(request(0x05, 0x20, uid))).size(), 1u);
}

TEST_F(RdmLineSim, CountUidModelAndInformationAnswers)
{
    enter();
    const std::vector<QByteArray> count = send(sealed(QByteArray::fromHex("FA10CDB3FE40"), 16));
    ASSERT_EQ(count.size(), 1u);
    //                                      FD len CD B3 FE 41 ... count at 13
    EXPECT_EQ(count[0].left(6).toHex(), QByteArray("fd10cdb3fe41"));
    // The silent fixture is counted too: the count comes from the line, not from who answers.
    EXPECT_EQ(int(count[0].at(13)), 2);

    // With code 0x00 the uid field holds an index instead of a uid. Six zero bytes pick the first
    // fixture, whose real uid comes back in the answer.
    const std::vector<QByteArray> first = send(resealed(request(0x00, 0x20, QByteArray(6, '\0'))));
    ASSERT_EQ(first.size(), 1u);
    //                                      FD 0F CC B3 00 21 uid.......... n=1 index-1=0
    EXPECT_EQ(first[0].left(14).toHex(), QByteArray("fd0fccb3002101a200003c0f0100"));
    EXPECT_TRUE(send(resealed(request(0x00, 0x20, QByteArray(6, '\1')))).empty());  // the silent one

    const std::vector<QByteArray> model = send(resealed(request(0x05, 0x20, uid)));
    ASSERT_EQ(model.size(), 1u);
    // Byte 12 is the number of data bytes and the data starts at 13, so the ten characters of the
    // model text fill bytes 13 to 22.
    EXPECT_EQ(int(model[0].at(12)), 10);
    EXPECT_EQ(model[0].mid(13, 10), QByteArray("RSIM01Spot"));

    const std::vector<QByteArray> info = send(resealed(request(0x01, 0x20, uid)));
    ASSERT_EQ(info.size(), 1u);
    // The 19 data bytes run from 13 to 31. Footprint and start address are therefore at data
    // offsets 10 and 14, both high byte first.
    EXPECT_EQ(int(info[0].at(12)), 19);
    EXPECT_EQ(info[0].mid(23, 2).toHex(), QByteArray("0200"));  // footprint
    EXPECT_EQ(info[0].mid(27, 2).toHex(), QByteArray("0021"));  // start address 33
}

TEST_F(RdmLineSim, WritesChangeTheFixtureAndTheAddressIsAcknowledged)
{
    enter();
    // The address goes high byte first: 0x0064 is 100. The acknowledgement is the bare 14 bytes
    // (0x0E) without data, and its kind is the request's plus one, 0x31 for 0x30.
    const std::vector<QByteArray> ack = send(resealed(request(0x03, 0x30, uid, QByteArray::fromHex("0064"))));
    ASSERT_EQ(ack.size(), 1u);
    EXPECT_EQ(ack[0].left(6).toHex(), QByteArray("fd0eccb30331"));
    // The answers to these four writes are not looked at; their effect is checked in the fixture's
    // state below.
    send(resealed(request(0x0C, 0x30, uid, QByteArray::fromHex("07"))));
    send(resealed(request(0x0B, 0x30, uid, QByteArray::fromHex("23"))));
    send(resealed(request(0x08, 0x30, uid, QByteArray::fromHex("02"))));
    send(resealed(request(0x06, 0x30, uid, QByteArray::fromHex("01"))));
    const roomsim::RdmFixture& f = controller.state().rdmLine.fixtures[0];
    EXPECT_EQ(f.startAddress, 100);
    EXPECT_EQ(f.personality, 7);
    EXPECT_EQ(f.motor, 0x23);
    EXPECT_EQ(f.orientation, 2);
    EXPECT_TRUE(f.on);
    // Reads the motor value back over the line with the same code and kind 0x20. The at(0) throws
    // when no answer came, which fails the test instead of reading past an empty vector.
    EXPECT_EQ(send(resealed(request(0x0B, 0x20, uid))).at(0).at(13), char(0x23));
}

TEST(RdmLineFile, FixturesAndFaultsFromText)
{
    QString why;
    // Covers a comment line, a quoted value with a space, numbers in decimal and hex, the bare
    // word silent, and a count that may differ from the number of fixtures listed.
    const std::optional<roomsim::RdmLine> line = roomsim::parseRdmLine(
        QStringLiteral("# two fixtures\nfixture uid=01-a2-00-00-3c-0f model=\"RSIM01Spot 250\" footprint=512 "
                       "address=100 motor=0x23\nfixture uid=01-a2-00-00-3c-10 model=ABC silent\ncount 150\n"),
        &why);
    ASSERT_TRUE(line) << why.toStdString();
    ASSERT_EQ(line->fixtures.size(), 2u);
    EXPECT_EQ(line->fixtures[0].modelText, QByteArray("RSIM01Spot 250"));
    EXPECT_EQ(line->fixtures[0].footprint, 512);
    EXPECT_EQ(line->fixtures[0].motor, 0x23);
    EXPECT_TRUE(line->fixtures[1].silent);
    EXPECT_EQ(line->reportedCount, 150);
    // A uid of two bytes instead of six makes the whole text fail, and so does a key the parser
    // does not know.
    EXPECT_FALSE(roomsim::parseRdmLine(QStringLiteral("fixture uid=01-02"), &why));
    EXPECT_FALSE(roomsim::parseRdmLine(QStringLiteral("fixture colour=red"), &why));
}

}  // namespace
