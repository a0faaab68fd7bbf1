/*
 * Checks the byte layouts exchanged with the controller and the packet counts derived from file
 * sizes. Expected frames are written as hex, so a shifted field or swapped byte order shows
 * directly.
 */
#include "common/controller_protocol.h"
#include "common/gbk_text.h"
#include "vantor/link/field_table.h"
#include "vantor/transfer/transfer_job.h"
#include "vantor/transfer/transfer_frames.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldTable, BigAndLittleEndianFields)
{
    QByteArray bytes(6, '\0');
    writeField(bytes, Field{1, 3}, 0x123456);
    writeField(bytes, Field{4, 2, ByteOrder::Little}, 0xABCD);
    EXPECT_EQ(bytes.toHex().toStdString(), "00123456cdab");
    EXPECT_EQ(readField(bytes, Field{1, 3}), 0x123456u);
    EXPECT_EQ(readField(bytes, Field{4, 2, ByteOrder::Little}), 0xABCDu);
    // Byte 5 holds AB and the two bytes after it do not exist, which gives AB0000.
    EXPECT_EQ(readField(bytes, Field{5, 3}), 0xAB0000u) << "bytes past the end read as 0";
}

TEST(FileFrames, RequestsCarryFileIndexAndTwentyFourBitNumbers)
{
    EXPECT_EQ(fileHeaderRequest(0xB3, 17, 3).toHex().toStdString(), "fa0c6fb3020011030000003e");
    const QByteArray packetRequest = filePacketRequest(0xB3, 17, 3, 0x010203);
    EXPECT_EQ(packetRequest.mid(4, 7).toHex().toStdString(), "01001103010203");
    // 70000 is 0x011170, sent high byte first after file 33 (0x21) and index 10 (0x0a).
    const QByteArray announcement = fileAnnouncement(0xB5, 33, 10, 70000);
    EXPECT_EQ(announcement.mid(3, 8).toHex().toStdString(), "b50400210a011170");
    EXPECT_EQ(configPartHeaderRequest(0xB3, 6).toHex().toStdString(), "fa0a82b306000000003f");
    EXPECT_EQ(configPacketRequest(0xB3, 1, 300).mid(4, 3).toHex().toStdString(), "01012c");
}

TEST(ConfigPackets, ReceivedPacketIsRewrittenIntoItsStoredForm)
{
    // The filler 0x11 differs from the expected stored values, so bytes left unrewritten would be
    // noticed.
    QByteArray received(527, '\x11');
    received.replace(0, 4, QByteArray::fromHex("AAFF55AA"));
    const QByteArray stored = storedConfigPacket(received);
    EXPECT_EQ(stored.left(4).toHex().toStdString(), "aaffffaa");
    EXPECT_EQ(std::uint8_t(stored[6]), 0x80);
    EXPECT_EQ(std::uint8_t(stored[523]), controller_protocol::checksum(stored, 523));
    EXPECT_EQ(stored.mid(524).toHex().toStdString(), "ff8889");
    const QByteArray sent = configPacketToSend(stored, 0xB7);
    EXPECT_EQ(std::uint8_t(sent[7]), 0xB7);
    // The model code in byte 7 lies within the summed 523 bytes, so the sum must be renewed after
    // it is set.
    EXPECT_EQ(std::uint8_t(sent[523]), controller_protocol::checksum(sent, 523));
}

TEST(TransferJob, PacketArithmetic)
{
    struct Case {
        int size;
        int backupPackets;
        int loadPackets;
        int lastBytesOnLoad;
    };
    // An empty file needs no packet on backup but one packet of 0 bytes on load. The largest size,
    // 0xFFFFFF, is 32767 full packets plus 511 bytes.
    for (const Case& c : {Case{0, 0, 1, 0}, Case{1, 1, 1, 1}, Case{512, 1, 1, 512}, Case{513, 2, 2, 1},
                          Case{1024, 2, 2, 512}, Case{0xFFFFFF, 32768, 32768, 511}}) {
        TransferJob job;
        job.setFileSize(c.size);
        EXPECT_EQ(job.packetCount, c.backupPackets) << c.size;
        job.setLoadFileSize(c.size);
        EXPECT_EQ(job.packetCount, c.loadPackets) << c.size;
        EXPECT_EQ(job.lastPacketBytes, c.lastBytesOnLoad) << c.size;
        EXPECT_EQ(job.packetNo, 1);
    }
}

}  // namespace
