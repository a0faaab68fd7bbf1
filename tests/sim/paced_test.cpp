// Real line timing: the same exchange works when answers are paced at 10 bits a byte.
#include "pc_line.h"
#include "sim/core/room_controller.h"
#include "sim/transport/simulator.h"

#include <gtest/gtest.h>

TEST(PacedSimulator, BacksUpAFileByteExactly)
{
    roomsim::Simulator sim;  // paced by default
    ASSERT_TRUE(sim.start());
    // 1300 bytes need three packets: 512, 512 and 276. The partly filled last one is the edge case
    // here.
    QByteArray data(1300, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i ^ 0x5A);
    sim.withController([&](roomsim::RoomController& c) { c.state().files[{17, 1}] = data; });
    PcLine line;
    ASSERT_TRUE(line.open(sim.terminalPath(), 9600));
    line.send(pc::connectionRequest());
    ASSERT_EQ(line.readCount(10).size(), 10);
    line.send(pc::rateSwitch(0xB3));
    ASSERT_EQ(line.readCount(20).size(), 20);
    // The PC's end moves to 57600 only after the simulator has sent out all it had at the old
    // rate.
    ASSERT_TRUE(sim.waitUntilSent(10000));
    line.setBaud(57600);
    line.send(pc::fileHeaderRequest(0xB3, 17, 1));
    // Bytes 8 to 10 hold the size, high byte first: 00 05 14 is 1300.
    ASSERT_EQ(line.readCount(12).mid(8, 3), QByteArray::fromHex("000514"));
    QByteArray copy;
    for (int p = 1; p <= 3; ++p) {
        line.send(pc::filePacketRequest(0xB3, 17, 1, p));
        const QByteArray packet = line.readCount(527);
        ASSERT_EQ(packet.size(), 527);
        // The payload starts at byte 11. The last packet is still 527 bytes long, so only its
        // first 276 payload bytes are taken.
        copy += packet.mid(11, p < 3 ? 512 : 1300 - 1024);
    }
    EXPECT_EQ(copy, data);
}
