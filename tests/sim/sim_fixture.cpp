/*
 * Plays the PC's side of the serial protocol against a simulator in the same process. The
 * simulator has to be started first, then the connection exchange moves the line to 57600, and
 * file backups and loads follow at that rate. Each request goes out as one frame and is answered
 * by a reply of known length, and file data travels in 512-byte payloads numbered from 1.
 */
#include "sim_fixture.h"

void SimOnPty::startSimulator(roomsim::SimulatorOptions options)
{
    options.fast = true;
    sim = std::make_unique<roomsim::Simulator>(options);
    QString error;
    ASSERT_TRUE(sim->start(&error)) << error.toStdString();
    ASSERT_TRUE(line.open(sim->terminalPath(), options.powerUpBaud));
}

void SimOnPty::connectAndSwitch()
{
    const QByteArray reply = ask(pc::connectionRequest(), 10);
    ASSERT_EQ(reply.size(), 10);
    const QByteArray ack = ask(pc::rateSwitch(kModel), 20);
    ASSERT_EQ(ack.left(7), QByteArray::fromHex("FD1464B30301A5"));
    // The line may change rate only once the acknowledgement has gone out at the old one.
    ASSERT_TRUE(sim->waitUntilSent(kTimeoutMs));
    line.setBaud(57600);
}

QByteArray SimOnPty::ask(const QByteArray& request, int length)
{
    line.send(request);
    return line.readCount(length, kTimeoutMs);
}

QByteArray SimOnPty::backup(int fileNo, int index)
{
    const QByteArray header = ask(pc::fileHeaderRequest(kModel, fileNo, index), 12);
    EXPECT_EQ(header.left(8), QByteArray::fromHex("FD0C6FB30200") + char(fileNo) + char(index));
    // Bytes 8 to 10 hold the size, high byte first; without the casts a byte from 0x80 up could
    // turn negative and spoil the sum.
    const int size = ((static_cast<std::uint8_t>(header[8]) << 16) | (static_cast<std::uint8_t>(header[9]) << 8)
                      | static_cast<std::uint8_t>(header[10]));
    const int packets = (size + 511) / 512;
    QByteArray data;
    for (int p = 1; p <= packets; ++p) {
        const QByteArray packet = ask(pc::filePacketRequest(kModel, fileNo, index, p), 527);
        EXPECT_EQ(packet.size(), 527);
        if (packet.size() != 527)
            break;
        EXPECT_EQ(packet.left(4), QByteArray::fromHex("AAF2F1AA"));
        EXPECT_EQ(static_cast<std::uint8_t>(packet[7]), index);
        EXPECT_EQ(((static_cast<std::uint8_t>(packet[9]) << 8) | static_cast<std::uint8_t>(packet[10])), p);
        // A 1300-byte file takes three packets, the last with 276 useful bytes; for 1024 the
        // remainder is 0, so the last packet counts in full.
        const int length = p < packets || size % 512 == 0 ? 512 : size % 512;
        data += packet.mid(11, length);
    }
    return data;
}

void SimOnPty::load(int fileNo, int index, const QByteArray& data)
{
    const QByteArray reply = ask(pc::fileAnnouncement(kModel, fileNo, index, static_cast<int>(data.size())), 12);
    ASSERT_EQ(reply.left(8), QByteArray::fromHex("FD0C6FB30400") + char(fileNo) + char(index));
    // An empty file still needs one packet, with an empty payload.
    const int packets = std::max<int>(1, (static_cast<int>(data.size()) + 511) / 512);
    for (int p = 1; p <= packets; ++p) {
        const QByteArray payload = data.mid((p - 1) * 512, 512);
        const QByteArray ack = ask(pc::fileDataPacket(kModel, fileNo, index, p, payload), 12);
        ASSERT_EQ(ack.left(11), QByteArray::fromHex("FD0C6FB30300") + char(fileNo) + char(index) + char(0)
                                    + char(p >> 8) + char(p & 0xFF));
    }
}

bool SimOnPty::waitUntilIgnored(long long bytes)
{
    for (int i = 0; i < kTimeoutMs / 20; ++i) {
        if (sim->bytesIgnored() >= bytes)
            return true;
        line.readFor(20);
    }
    return false;
}
